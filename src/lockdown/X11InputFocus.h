#pragma once

#include <functional>

class QObject;
class QWindow;

// The keyboard given to a window of the program on an X11 display. A window manager moves the X
// input focus as it activates a window, which Qt asks it to do; without one (a bare X session, as
// kiosk machines often run) nothing moves it but the program, and when the window that had it
// closes the X server leaves it on the root window, where keys reach no window of the program
// (a shortcut asks nothing). Nothing here on Wayland or the offscreen platform.
namespace X11InputFocus {

// Makes the window the active one: Qt asks the window manager for it, and where none runs
// (X11Stacking::WindowManagerRuns), or the X input focus is on no window at all (a window
// manager's move of it came to nothing), the X input focus is put on the window here and now. A
// window not shown yet gets it from Qt as it is shown.
void Activate(QWindow* window);

// Tells Qt that the window has the X input focus, as the X server told it when the focus came: Qt
// missed that word (it read it while a box it took for blocking the window was going, or it
// dropped it), and the X server says nothing more while the focus stays where it is, however
// often it is asked to put it there. Keys reached the window, and Qt took no window for the active
// one: no reader heard it. Only where the window has the focus (X11Properties::HasInputFocus), or
// where, while a quiz is locked, the keys the program's grab gets go to it until the focus is put
// back on it (X11KeyboardGrab).
void TellQtOfTheFocus(QWindow* window);

// Whether the X input focus is on another program's window (a window manager's among them): not
// on one of this program's, the root window or nowhere. The program then leaves it where it is.
bool WithAnotherProgram();

// Whether the X input focus is on a window of the program (one its own connection made): not on
// another program's, the root window or nowhere.
bool WithTheProgram();

// Puts the X input focus on the window here and now, at the X server's own time, a window manager
// or not: while a quiz is locked, another program (or the window manager) that took it gives it
// back. Only a window shown (viewable) can have it.
void TakeBack(QWindow* window);

// Calls left whenever the X server tells a window of the program that the input focus moved away
// from it to no window inside it (another program's window, the window manager's, the root window
// or nowhere, or another window of the program), until owner is destroyed: where it went is the
// caller's to read. Not when a grab taken or let go is all that happened.
void WatchFocusLeaving(QObject* owner, std::function<void()> left);

} // namespace X11InputFocus
