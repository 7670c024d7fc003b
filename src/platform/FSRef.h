#pragma once

#include "platform/MemoryBlock.h"

#include <QString>

class FolderItem;
class FSSpec;

// The opaque file reference (80 bytes). It names an existing item; a record of zero bytes names
// nothing. In this stand-in the bytes hold a number from the services' table of paths.
class FSRef : public MemoryBlock
{
public:
    static constexpr int kSize = 80;

    FSRef();
    // The reference of f, made folder by folder from the root; a nil f stands for the folder that
    // holds the program. Every failure stays inside: the record then keeps its zero bytes (an item
    // that does not exist has no reference).
    explicit FSRef(const FolderItem& f);
    // The reference of the item fileSpec names; a nil fileSpec stands for an empty file record. Raises
    // MacOSException ("FSpMakeFSRef") for a failed call; a service that cannot be found leaves the
    // zero bytes.
    explicit FSRef(const FSSpec* fileSpec);

    // The item's path, or "" when it cannot be made.
    QString Path() const;
    // The file item the reference names, or nil.
    explicit operator FolderItem() const;
    // Whether the reference names an existing item.
    bool IsValid() const;
    // The item's name, or "".
    QString Name() const;
    // Remakes this reference for f by way of its parent folder's file record. A nil or missing f
    // leaves the record as it was; every other failure stays inside.
    void AlternateConstructor(const FolderItem& f);
};
