#pragma once

#include "platform/MemoryBlock.h"

// The catalog information of one file or folder, in the published 144-byte layout. The safe
// exchange reads and writes it whole; the conversion of a file reference back to a file item reads
// `volume` and `parentDirID`. The stand-in services fill it from the Linux file's metadata.
class FSCatalogInfo : public MemoryBlock
{
public:
    static constexpr int kSize = 144;

    // Field positions.
    static constexpr int kNodeFlags = 0; // UInt16
    static constexpr int kVolume = 2; // Int16
    static constexpr int kParentDirID = 4; // UInt32
    static constexpr int kNodeID = 8; // UInt32
    static constexpr int kCreateDate = 16; // each date: UInt16 high seconds, UInt32 low
    static constexpr int kContentModDate = 24; // seconds since 1904-01-01 UTC, UInt16 fraction
    static constexpr int kAttributeModDate = 32; //
    static constexpr int kAccessDate = 40; //
    static constexpr int kBackupDate = 48; //
    static constexpr int kUserID = 56; // UInt32
    static constexpr int kGroupID = 60; // UInt32
    static constexpr int kUserAccess = 65; // UInt8
    static constexpr int kMode = 66; // UInt16, the file-type and permission bits
    static constexpr int kFinderInfo = 72; // 16 bytes; the first 8 are file type and creator
    static constexpr int kExtFinderInfo = 88; // 16 bytes
    static constexpr int kDataLogicalSize = 104; // UInt64
    static constexpr int kDataPhysicalSize = 112; // UInt64
    static constexpr int kValence = 136; // UInt32, entries of a folder
    static constexpr int kTextEncodingHint = 140; // UInt32

    // Selection bits: which fields a catalog call reads or writes.
    static constexpr quint32 kFSCatInfoTextEncoding = 0x0001;
    static constexpr quint32 kFSCatInfoNodeFlags = 0x0002;
    static constexpr quint32 kFSCatInfoVolume = 0x0004;
    static constexpr quint32 kFSCatInfoParentDirID = 0x0008;
    static constexpr quint32 kFSCatInfoNodeID = 0x0010;
    static constexpr quint32 kFSCatInfoCreateDate = 0x0020;
    static constexpr quint32 kFSCatInfoContentMod = 0x0040;
    static constexpr quint32 kFSCatInfoAttrMod = 0x0080;
    static constexpr quint32 kFSCatInfoAccessDate = 0x0100;
    static constexpr quint32 kFSCatInfoBackupDate = 0x0200;
    static constexpr quint32 kFSCatInfoPermissions = 0x0400;
    static constexpr quint32 kFSCatInfoFinderInfo = 0x0800;
    static constexpr quint32 kFSCatInfoFinderXInfo = 0x1000;
    static constexpr quint32 kFSCatInfoSettableInfo = 0x1FE3;

    // The node flag of a folder.
    static constexpr quint16 kFSNodeIsDirectoryMask = 0x0010;

    FSCatalogInfo();

    qint16 volume() const;
    quint32 parentDirID() const;
};
