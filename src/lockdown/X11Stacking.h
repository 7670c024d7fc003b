#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class QObject;
class QWindow;

// What an X11 desktop's window manager is told about a window's place in the stacking that Qt has
// no call for. A window manager keeps a window that is transient for another (WM_TRANSIENT_FOR)
// above that one, whatever else it raises or lowers: raising the other (a window switcher, a
// click) raises the transient with it, and lowering the transient lowers the other under it. Qt
// writes the hint only for dialogs and tool windows, and only as they are mapped; these calls
// write it for a window of any kind, mapped or not. Qt writes the window's own hints again each
// time it maps the window, so the caller sets it again after that.
//
// Not every window manager holds to the hint the same way: some restack nothing as a window
// becomes transient, or when the window loses the keyboard, but every one stacks a window it maps
// below the windows transient for it. The window manager's own list of the stacking tells where
// the windows stand.
//
// Elsewhere (Wayland, the offscreen platform) they do nothing: there the compositor alone stacks
// the windows.
namespace X11Stacking {

// Whether the program runs on an X11 display, where these calls act.
bool Available();

// Tells the window manager that window is transient for parent.
void SetTransientFor(QWindow* window, QWindow* parent);

// Tells the window manager that window is transient for no window.
void ClearTransientFor(QWindow* window);

// Whether the window manager's stacking (_NET_CLIENT_LIST_STACKING, read to its end however many
// windows the desktop has) has upper above lower; false when either is not in it, or no window
// manager keeps one.
bool StackedAbove(QWindow* upper, QWindow* lower);

// Whether the stacking list (bottom first, as the window manager keeps it) has the window upper
// above the window lower; false when either is not in it.
bool StackedAbove(const std::vector<uint32_t>& stacking, uint32_t upper, uint32_t lower);

// Asks the window manager to stack window right below sibling, as a pager asks
// (_NET_RESTACK_WINDOW); false when it takes no such request (it does not name it among those it
// supports), and nothing was asked.
bool RestackBelow(QWindow* window, QWindow* sibling);

// Calls changed whenever the window manager's stacking changes, until owner is destroyed.
void WatchStacking(QObject* owner, std::function<void()> changed);

// Whether a window manager runs on the display (one that manages it names itself on the root
// window).
bool WindowManagerRuns();

// Whether the window manager shows the window full screen (its _NET_WM_STATE says so).
bool ShownFullScreen(QWindow* window);

// The window the window manager is told window is transient for (its native handle); 0 for none.
// For tests.
unsigned long TransientFor(QWindow* window);

} // namespace X11Stacking
