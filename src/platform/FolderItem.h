#pragma once

#include <QString>
#include <memory>

class FileType;
class QFile;

// The program's file item: a small value naming one entry of the file system by its absolute,
// cleaned path. The entry need not exist (a file about to be written is named before it is made).
// A default-made item is nil, the "no file" that callers test for with IsNil.
//
// A path wrapper rather than QFileInfo: the file code needs operations QFileInfo does not have (a
// move that never replaces an existing entry, the volume and folder numbers the file-system records
// use, the error code of the last operation), and an item must not cache what it once read about
// the disk. Nothing is resolved: a symbolic link is an entry like any other (Exists and the moves
// act on the link itself); Directory alone follows a link, so a linked folder still holds files.
class FolderItem
{
public:
    FolderItem() = default;
    // A relative path is taken against the current folder; an empty path gives a nil item.
    explicit FolderItem(const QString& path);

    // The folder that holds the running program.
    static FolderItem ApplicationFolder();

    // The mounted volumes, by index from 0; index 0 is the root of the file system.
    static int VolumeCount();
    static FolderItem Volume(int index);

    bool IsNil() const { return myPath.isEmpty(); }
    QString AbsolutePath() const { return myPath; }
    // The last part of the path; empty for the root and for nil.
    QString Name() const;

    // Whether an entry of that name exists (a dangling link exists).
    bool Exists() const;
    // Whether the item is a folder, following a link.
    bool Directory() const;

    // The folder that holds the item; nil for the root and for nil.
    FolderItem Parent() const;
    // The entry of that name inside this item; nil when the name is empty, ".", "..", holds a
    // "/" or a zero byte, or when this item is nil. Links are not followed.
    FolderItem Child(const QString& name) const;
    FolderItem TrueChild(const QString& name) const { return Child(name); }

    // The volume reference number: a negative number standing for the device that holds the item
    // (for an item that does not exist yet, the device of its nearest existing folder).
    qint16 MacVRefNum() const;
    // The number of the folder that holds the item; 1 for the root (which has no folder above it).
    qint32 MacDirID() const;

    // Moves the entry to the destination's path. It never replaces an existing entry: when the
    // destination exists the move fails. Across devices a regular file is copied (with its
    // permissions and dates) and the source removed only once the copy is complete.
    // LastErrorCode is 0 on success, else the system's error number.
    void MoveFileTo(const FolderItem& destination);
    // Removes the entry (an empty folder or anything else); LastErrorCode as for MoveFileTo.
    void Delete();
    int LastErrorCode() const { return myLastErrorCode; }

    // Opens the existing file as a binary stream, for reading and writing or for reading only.
    // Null when it cannot be opened, a folder included; LastErrorCode then holds the system's
    // error number. Recorded as "OpenAsBinaryFile" and open to failure injection (the injected
    // number becomes LastErrorCode).
    std::shared_ptr<QFile> OpenAsBinaryFile(bool readWrite);
    // Creates the file as a binary file of the type and opens it for reading and writing. Only a
    // name that is free is taken (an existing entry or a dangling link is never opened or
    // replaced); the new file gets the permission bits `mode`, less the process's umask, and the
    // type's Mac codes (see SetMacType). Null on failure, with LastErrorCode. Recorded as
    // "CreateAsBinaryFile" and open to failure injection.
    std::shared_ptr<QFile> CreateAsBinaryFile(const FileType& type, unsigned mode);

    // The Mac file type and creator codes ("RSLT", "vKmo"). A Linux file has nowhere to keep them
    // (what tells a file's kind here is its name's extension, which the file-type registry lists),
    // so setting them changes nothing on disk; each call is recorded ("MacType", "MacCreator",
    // with the path and the code) so callers can be checked.
    void SetMacType(const QString& code);
    void SetMacCreator(const QString& code);

    bool operator==(const FolderItem& other) const { return myPath == other.myPath; }
    bool operator!=(const FolderItem& other) const { return myPath != other.myPath; }

private:
    QString myPath;
    int myLastErrorCode = 0;
};
