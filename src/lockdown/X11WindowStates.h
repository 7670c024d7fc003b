#pragma once

#include <QPoint>
#include <functional>
#include <optional>

class QObject;
class QWindow;

// What an X11 desktop's window manager does to a window besides stacking it, and what it is asked
// about that Qt has no call for: hiding a window (minimising it, showing the desktop, leaving it on
// another workspace), showing it again, keeping it on every workspace and offering no minimise for
// it. The lock-down answers with these what a window manager does to a locked window on its own.
//
// A window manager iconifies a window by unmapping it and marking it (ICCCM's WM_STATE Iconic,
// EWMH's _NET_WM_STATE_HIDDEN); a client maps it again to have it back, ICCCM's way out of the
// iconic state. Showing the desktop (_NET_SHOWING_DESKTOP) and changing
// the workspace (_NET_CURRENT_DESKTOP) are the root window's; a window on every workspace
// (_NET_WM_DESKTOP 0xFFFFFFFF, the sticky state) is never left behind by a change. Whether a
// window manager offers minimise is its own choice; the Motif hints ask it not to, which some
// honour.
//
// Elsewhere (Wayland, the offscreen platform) they do nothing and answer false: there the
// compositor alone decides.
namespace X11WindowStates {

// Whether the window manager has hidden the window it manages: iconified, marked hidden, or left
// unmapped or under an unmapped frame (another workspace, the desktop shown). A window it does not
// manage (not shown yet, or no window manager) is not hidden by it.
bool Hidden(QWindow* window);

// Maps the window again, which brings an iconified window back.
void ShowAgain(QWindow* window);

// Puts the window on every workspace (or back on the current one alone), before or after it is
// mapped. What the window had before is not kept: a window of the program is on one workspace.
// throughThisWorkspace brings it to the current workspace first, whatever workspace it names: a
// window manager may keep a window made sticky out of sight where it stood (fluxbox, for a window
// sent to another workspace as it was made sticky again), and name it on every workspace.
void SetOnEveryWorkspace(QWindow* window, bool every, bool throughThisWorkspace = false);
bool OnEveryWorkspace(QWindow* window);

// Asks the window manager not to offer minimising the window (the Motif hints' functions without
// minimise; the rest as Qt wrote them).
void AskNoMinimise(QWindow* window);
// Whether the window's hints leave minimising it to the window manager.
bool MinimiseOffered(QWindow* window);

// Asks the window manager to show the window full screen anew, without a frame: one that showed it
// full screen below where the frame's title bar was (fluxbox, for a window that had a frame) puts
// it right.
void ShowFullScreenUndecorated(QWindow* window);

// The states of a window its window manager keeps (EWMH's _NET_WM_STATE) that a lock-down asks for
// or has taken away: full screen, in the layer above the others or below them, rolled up to its
// title bar, on every workspace.
enum State : unsigned
{
    FullScreen = 1,
    Above = 2,
    Below = 4,
    Shaded = 8,
    Sticky = 16,
};
// The window's states as its window manager shows them, or nothing for a window it does not manage
// (not shown yet, or no window manager): what such a window's property holds is the program's own
// ask, not yet the window manager's answer.
std::optional<unsigned> StatesOf(QWindow* window);
// Asks the window manager to give the window the state, or to take it away.
void AskState(QWindow* window, State state, bool on);

// Asks a window manager that keeps GNOME's window layers (it names _WIN_LAYER among its
// _WIN_PROTOCOLS: icewm) to keep the window in the layer above its panels, or in the normal one
// again from any layer above it (icewm keeps the stays-on-top state as a layer of its own, and
// takes the state away only with the layer: not for a window that is to stay on top). Such a
// window manager puts a full-screen window above its panels only while that window has the
// keyboard, and shows its taskbar over it while a box of the window has it.
void AskAbovePanels(QWindow* window, bool above);

// Gives the window the Motif hints Qt wrote for it back, after the asks above.
void GiveBackQtsHints(QWindow* window);

// Where the X server has the window: its top-left corner in the root window's coordinates, or
// nothing for a window not made yet. Qt keeps the place its window manager last reported (a
// synthetic ConfigureNotify); this asks the server.
std::optional<QPoint> PlaceOnScreen(QWindow* window);

// Whether the window manager shows the desktop instead of the windows.
bool ShowingDesktop();
// Asks the window manager to show the windows again.
void StopShowingDesktop();

// What a window manager did that the watch reports.
enum class Change
{
    // The workspace shown changed.
    Workspace,
    // The desktop is shown instead of the windows, or no longer.
    ShowingDesktop,
    // A window of the program was marked (iconic, hidden, any other state) or unmarked, put on
    // another workspace, mapped or unmapped.
    Window,
};

// Calls changed for every such change, as the X server reports it to the program's connection,
// until owner is destroyed.
void WatchWindowManager(QObject* owner, std::function<void(Change)> changed);

} // namespace X11WindowStates
