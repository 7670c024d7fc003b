#pragma once

#include <QString>
#include <QStringList>

// The program's one private folder for temporary files (movies written out for playback,
// attachments opened from memory): made on first use inside the system's temporary folder,
// readable only by the user (0700), and removed with whatever is left in it when the program
// ends. Nothing outside it is ever created or deleted on behalf of a temporary file.
//
// A run that is killed cannot remove its folder. So that the next run can tell such a folder
// from one a running copy of the program still uses, a run holds a lock on its folder for as long
// as it lives (the system lets it go with the process, however that ends) and marks the folder as
// a run's once it holds the lock.
namespace TemporaryFolder {

// Absolute path of the folder, made on first use. Raises NilObjectException when it cannot be
// made: there is no fallback into the user's folders.
QString Path();

// A name that came from outside (an attachment's file name from a quiz) reduced to a safe base
// name and extension: the last path component only, letters, digits and " ._-()" kept and
// everything else made "_", no leading dot, at most 200 bytes; "file" when nothing is left.
QString SafeName(const QString& name);

// Whether path names an entry directly inside the folder (false before the folder exists).
bool Contains(const QString& path);

// Removes the folder with whatever is left in it (the program's end); the next Path() makes a new
// one. Nothing happens when it was never made.
void Remove();

// Removes what runs of the program that were killed left in the system's temporary folder: a
// folder named as the program names its folders, a folder itself (not a link), the user's own,
// readable by the user alone (0700), carrying a run's mark, and locked by no running copy of the
// program. Anything else is left alone, whatever its name. Returns the paths removed.
QStringList RemoveLeftBehind();

} // namespace TemporaryFolder
