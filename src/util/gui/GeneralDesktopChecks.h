#pragma once

#include <QString>
#include <QStringList>

// The checks of the utility module around a test that locks the desktop down: nothing leaves
// the test through the clipboard, and screenshots saved on the desktop during the test are
// deleted afterwards. Every decision goes to the program's log (category
// "pellidor.desktopchecks", informational lines); nothing is shown to the user. Main thread only.
namespace General {

// The desktop folder the checks look at: PELLIDOR_DESKTOP_FOLDER or the settings key
// "Desktop/Folder" when set, else the user's desktop folder. Tests point it at a folder of
// their own.
QString DesktopFolder();

// Before the test: empties the clipboard's text and returns the names of the desktop's items
// (files, folders and links alike, sorted by name), after logging them as "Before the test,
// starting files are " followed by the names joined with " $$$ ". A missing desktop folder gives
// no names.
QStringList SecurityPreTest();

// After the test, given what SecurityPreTest returned: empties the clipboard's text, logs
// "After the test, starting files are " with the starting names, then examines every regular
// file directly on the desktop (folders and links are passed over without a word) and deletes
// those that were not there at the start, whose names begin with "Picture " followed by a number
// or with "Screen shot ", and whose extension is pdf, png or tiff, all without regard to case;
// each decision is logged. The files are deleted once the whole desktop has been examined,
// through the folder as it was opened (a file replaced meanwhile by a folder or a link is not
// deleted), and a file that cannot be deleted stays. Nothing is deleted when the desktop folder
// is missing or is the home folder itself.
void SecurityPostTest(const QStringList& startingNames);

} // namespace General
