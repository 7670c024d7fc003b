#pragma once

#include "platform/MacFileServices.h"

#include <QString>

class FSCatalogInfo;
struct stat;

// The Linux calls behind the file stand-ins: a file's metadata as a catalog record and back, the
// atomic exchange of two files, and an errno as the Mac result code that means the same.
namespace LinuxFileCalls {

OSErr FromErrno(int error);
// The folder a path lies in ("/" for a path directly under the root); empty for "/" itself.
QString ParentPath(const QString& path);
// lstat on the path's local encoding; false with errno set when it fails.
bool Lstat(const QString& path, struct stat* info);

// The selected parts of the catalog record of the item at path (not following a link).
OSErr FillCatalogInfo(const QString& path, quint32 whichInfo, FSCatalogInfo* info);
// Writes the settable parts of the record that whichInfo selects; paramErr for any other part.
OSErr ApplyCatalogInfo(const QString& path, quint32 whichInfo, const FSCatalogInfo& info);

// Both exchange services: the two entries trade places in one atomic step, then each name gets
// back the information that belongs to it.
OSErr ExchangeContents(const QString& a, const QString& b);
// Whether the file system at path offers the atomic exchange of two entries.
bool FileSystemExchanges(const QString& path);

} // namespace LinuxFileCalls
