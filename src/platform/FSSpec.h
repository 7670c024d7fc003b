#pragma once

#include "platform/MemoryBlock.h"

#include <QString>

class FolderItem;
class FSRef;

// The older file record (FSSpec) (70 bytes): a volume number, the number of the folder that holds the
// item and the item's name as a length byte and up to 63 bytes in the system's encoding. It can
// name an item that does not exist yet.
class FSSpec : public MemoryBlock
{
public:
    static constexpr int kSize = 70;
    static constexpr int kVRefNum = 0; // Int16
    static constexpr int kParID = 2; // Int32
    static constexpr int kName = 6; // length byte, then up to 63 bytes
    static constexpr int kMaxNameLength = 63;

    FSSpec();
    // The file record of f; a nil f stands for the folder that holds the program. Raises
    // MacOSException ("FSMakeFSSpec") for a result other than 0 and -43 (item not found: the
    // record then names an item that does not exist yet); a service that cannot be found leaves
    // the zero bytes.
    explicit FSSpec(const FolderItem& f);
    // The file record of the item r names; a nil r gives the default folder. Raises
    // MacOSException ("FSMakeFSSpec" or "FSGetCatalogInfo") for a failed call.
    explicit FSSpec(const FSRef* r);

    // The file item the record names, or nil.
    explicit operator FolderItem() const;

    qint32 vRefNum() const;
    qint32 parID() const;
    // The name: exactly the bytes counted by the length byte (at most 63), in the system's encoding.
    QString Name() const;
};
