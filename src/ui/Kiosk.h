#pragma once

class QWidget;

// The lock-down of the desktop while a quiz that asks for it is taken: the system's menu bar and
// Dock hidden with the Apple menu, switching programs, Force Quit and logging out disabled, the
// Hide command's shortcut removed, every display captured behind a shield and the program's
// windows lifted above it. The test window enters it from its full-screen layout and the Internet
// quiz window when its page asks for it (passing itself); both leave it when they close, and so
// do the unhandled-error handler's Quit and the application's quit.
//
// The operating-system services come from the stand-ins of platform/gui/MacKioskServices.h,
// looked up by name at every use; on Linux they shield every screen with a window of their own
// and keep the program's windows above it (see there for what a Linux session cannot block).
//
// The module keeps no state: whether the desktop is locked down is asked of the services
// (DesktopLockedDown), and every call runs all of its steps (entering twice repeats them; leaving
// without having entered is harmless). Main thread only. Nothing is shown to the user.
namespace Kiosk {

// Sets the all-hidden user-interface mode with the four options, removes the Hide item's shortcut,
// captures every display and lifts the sixteen window groups to the shielding level; given a
// window, lifts that window's own level too. A missing menu service raises
// FunctionNotFoundException and ends the call there; every other failure is swallowed.
void EnterKioskMode(QWidget* window = nullptr);

// Sets the normal mode, gives the Hide item Ctrl+H (Command-H) back, releases the displays and
// sets the sixteen window groups back to level 0. Every step runs even when one before it fails;
// the first failure (a missing menu service) is raised at the end, so the displays are never left
// captured because of it.
void ExitKioskMode();

// Whether the desktop is locked down now: the system's user-interface mode is not the normal one,
// or the displays are captured (which alone answers when the mode cannot be asked).
bool DesktopLockedDown();

// What the application's quit runs: leaves kiosk mode when the system's user-interface mode or
// its captured displays say the desktop is still locked down, and swallows every failure.
// EnterKioskMode connects it to the application's quit.
void ExitKioskModeAtQuit();

// The steps, in the order the two calls above run them. Each is a public routine so the order can
// be read here; the program calls only the two above.
void SetSystemUIMode(int mode, int options);
void DisableHideMenu();
void EnableHideMenu();
void CaptureAllDisplays();
void ReleaseAllDisplays();
void FixCocoaWindowLevel(QWidget* window);

} // namespace Kiosk
