/*
 * Reads the volume and parent folder ID out of the raw catalog record.
 */
#include "platform/FSCatalogInfo.h"

FSCatalogInfo::FSCatalogInfo()
    : MemoryBlock(kSize)
{ }

qint16 FSCatalogInfo::volume() const
{
    return Int16Value(kVolume);
}

quint32 FSCatalogInfo::parentDirID() const
{
    return UInt32Value(kParentDirID);
}
