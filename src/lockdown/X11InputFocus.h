#pragma once

class QWindow;

// The keyboard given to a window of the program on an X11 display. A window manager moves the X
// input focus as it activates a window, which Qt asks it to do; without one (a bare X session, as
// kiosk machines often run) nothing moves it but the program, and when the window that had it
// closes the X server leaves it on the root window, where keys reach no window of the program
// (a shortcut asks nothing). Nothing here on Wayland or the offscreen platform.
namespace X11InputFocus {

// Makes the window the active one: Qt asks the window manager for it, and where none runs
// (X11Stacking::WindowManagerRuns) the X input focus is put on the window here and now. A window
// not shown yet gets it from Qt as it is shown.
void Activate(QWindow* window);

} // namespace X11InputFocus
