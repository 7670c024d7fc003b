#pragma once

class QMenu;

// A menu of a menu bar opened by Alt and its mnemonic (Alt+E for Edit) stays open when the press
// of that same Alt key reaches it after it opened.
//
// With a screen reader on the desktop's accessibility bus, Qt's bridge holds every key press and
// release the program receives until the bus's registry has shown it to the reader, and then
// delivers it again through its window, to whatever has the keyboard at that moment. The mnemonic
// itself is matched as its key comes in, before the bridge sees it: the menu opens, and the held
// press of Alt arrives at the open menu, which closes on Alt as a press of Alt is meant to close
// it. Under Orca, Alt+E opened the Edit menu and closed it at once in about half the presses (with
// a faster reader, in every one), and Up and Return then acted on the window.
//
// While the Alt key that was held as the menu opened is not released, a press of Alt the menu
// receives is that key's own press arriving late: the menu does not take it. A later press of Alt
// (after the release) still closes the menu.
namespace LateAltPress {

// Watches the menu for as long as it lives.
void Guard(QMenu* menu);

} // namespace LateAltPress
