#pragma once

// Where the keyboard goes when a box or another modal window that had it goes (a message box, a
// sheet, the loading or the sending window): back to the program's window that had it before, as
// it stands (its control with the keyboard included), or, when none of those shows, to the
// program's front window (the test window, shown while its loading window had the keyboard). A
// window manager does this for a window under a box; on a desktop without one (or for a box of
// the program's own, without a parent) the keyboard would stay nowhere, and a screen reader would
// say nothing once a box, the sending window or the loading window closed. A modal window counts
// as having the keyboard from the moment it shows, for Qt gives it the keyboard then: one that goes
// at once (a loading window over a short page) may go before Qt has heard that it had it. The
// window is asked for until it has the keyboard (WindowActivation). Windows that take no keyboard
// (the lock-down's shields) and pop-ups (menus, lists) are not returned to; a window the student
// works in is closed by the program, which shows what follows itself (and the window it shows
// takes the keyboard).
namespace KeyboardReturn {

// Starts watching the application's windows, once; the program's windows call it as they are
// made.
void Install();

} // namespace KeyboardReturn
