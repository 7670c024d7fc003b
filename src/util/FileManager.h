#pragma once

#include "platform/FolderItem.h"

#include <functional>

// Makes two existing files trade their contents while each keeps its own name, place and the
// information bound to its name (permissions, access date, and on the Mac its file type and
// creator). A save writes the new document into a fresh temporary file beside the target, then
// exchanges the two and deletes the temporary file, which then holds the old contents.
//
// Exchange picks the strongest means the volume offers: the object exchange, else the older file
// exchange, else a swap by three moves through a temporary name. Every failure arrives as an
// exception, and none leaves the caller believing a job was done that was not:
// - a service that cannot be found moves the exchange on to the next means instead of returning
//   as if the contents had been exchanged;
// - a swap that fails at any step puts both files back under their own names before it raises.
class FileManager
{
public:
    // Exchanges the contents of f and g, which must both exist. Raises InvalidParameterException
    // ("FileManager.Exchange: f cannot be nil." and the like), MacOSException for a failed service,
    // RuntimeException for a failed move or when no temporary name is free.
    static void Exchange(const FolderItem& f, const FolderItem& g);

    // Whether the volume holding f offers the object exchange / the older file exchange. A failing
    // volume query answers false. A nil f raises NilObjectException.
    static bool VolumeSupportsFSExchangeObjects(const FolderItem& f);
    static bool VolumeSupportsFSpExchangeFiles(const FolderItem& f);

    // Exchange through FSExchangeObjects / FSpExchangeFiles. They return false, having changed
    // nothing, when the service cannot be found; a failed call raises MacOSException.
    static bool ExchangeObjects(const FolderItem& f, const FolderItem& g);
    static bool ExchangeFiles(const FolderItem& f, const FolderItem& g);

    // Exchange by three moves (f to a temporary name, g to f, the temporary name to g), after which
    // each name gets its own catalog information back. On any failure the completed moves are undone
    // and the catalog information put back before the failure is raised.
    static void Swap(const FolderItem& f, const FolderItem& g);

    // An item with a fresh name "Temp" and twelve decimal digits in folder, or nil when folder is
    // nil or not a folder. The file is not created and the name may be taken.
    static FolderItem GetTempFile(const FolderItem& folder);

    // Like GetTempFile, but the file is created, empty, with permissions 0600, and only if no entry
    // of that name exists (up to ten names are tried), so nothing present is ever overwritten. A file
    // written there and moved to a new name keeps 0600; exchanged with an existing file, the name
    // keeps that file's permissions. Nil when no file could be made.
    static FolderItem CreateTempFile(const FolderItem& folder);
    // The same with other permission bits, less the process's umask (0666 gives a new file the
    // permissions any new document of the user gets).
    static FolderItem CreateTempFile(const FolderItem& folder, unsigned mode);

    // Where the twelve digits come from (for tests; an empty function restores the random draws).
    // The numbers are taken modulo 10^12.
    static void SetTempNumberSource(std::function<quint64()> source);
};
