/*
 * Tells the window manager how windows should stack, through the transient hint and restack
 * requests, and reads back from its properties where they stand. Each call fetches the connection
 * anew and gives up quietly, with false, 0 or no action, when there is none. The hint is written
 * on the window directly, while a restack is only a request, so the result shows later in the
 * stacking list, which WatchStacking reports on.
 */
#include "lockdown/X11Stacking.h"

#include "lockdown/X11Properties.h"

#include <QGuiApplication>
#include <QObject>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

using namespace X11Properties;

} // namespace

bool X11Stacking::Available()
{
    return Connection() != nullptr;
}

// Both native windows must exist already, or nothing is written. The hint holds the parent's id as
// it is now, so it must be set again if either native window is made anew.
void X11Stacking::SetTransientFor(QWindow* window, QWindow* parent)
{
    xcb_connection_t* x = Connection();
    if (x == nullptr || window == nullptr || parent == nullptr)
        return;
    const xcb_window_t id = IdOf(window);
    const xcb_window_t parentId = IdOf(parent);
    if (id == XCB_WINDOW_NONE || parentId == XCB_WINDOW_NONE)
        return;
    xcb_change_property(
        x, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &parentId);
    // xcb buffers requests; without the flush the change could wait until something else is sent.
    xcb_flush(x);
}

void X11Stacking::ClearTransientFor(QWindow* window)
{
    xcb_connection_t* x = Connection();
    if (x == nullptr || IdOf(window) == XCB_WINDOW_NONE)
        return;
    xcb_delete_property(x, IdOf(window), XCB_ATOM_WM_TRANSIENT_FOR);
    xcb_flush(x);
}

bool X11Stacking::StackedAbove(QWindow* upper, QWindow* lower)
{
    xcb_connection_t* x = Connection();
    if (x == nullptr || upper == nullptr || lower == nullptr)
        return false;
    return StackedAbove(ReadList(x, Root(x), Atom(x, "_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW),
        IdOf(upper), IdOf(lower));
}

// The list runs from bottom to top, so a later position is higher. In {7, 9, 12}, 12 is above 7
// (position 2 against 0); a window is not above itself.
bool X11Stacking::StackedAbove(const std::vector<uint32_t>& stacking, uint32_t upper, uint32_t lower)
{
    const auto upperAt = std::find(stacking.cbegin(), stacking.cend(), upper);
    const auto lowerAt = std::find(stacking.cbegin(), stacking.cend(), lower);
    return upperAt != stacking.cend() && lowerAt != stacking.cend() && upperAt > lowerAt;
}

// True means the request was sent, not that the window has moved. The support list is read first
// because a client message gets no reply, so an ignored request could not be told from one carried
// out.
bool X11Stacking::RestackBelow(QWindow* window, QWindow* sibling)
{
    xcb_connection_t* x = Connection();
    if (x == nullptr || window == nullptr || sibling == nullptr)
        return false;
    const xcb_atom_t restack = Atom(x, "_NET_RESTACK_WINDOW");
    const std::vector<uint32_t> supported = ReadList(x, Root(x), Atom(x, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
    if (restack == XCB_ATOM_NONE
        || std::find(supported.cbegin(), supported.cend(), restack) == supported.cend())
        return false;
    constexpr uint32_t kFromPager = 2;
    SendToWindowManager(x, IdOf(window), restack, { kFromPager, IdOf(sibling), XCB_STACK_MODE_BELOW });
    return true;
}

void X11Stacking::WatchStacking(QObject* owner, std::function<void()> changed)
{
    xcb_connection_t* x = Connection();
    if (x == nullptr || owner == nullptr)
        return;
    // The root window's property changes reach the program as well as what it asked for there.
    WatchRootProperties(x);
    // Every change of the window manager's stacking list, as the X server reports it.
    WatchEvents(owner,
        [changed = std::move(changed), list = Atom(x, "_NET_CLIENT_LIST_STACKING")](
            const xcb_generic_event_t& event) {
            // The top bit marks an event another client sent, and is masked off: 0x9C and 0x1C
            // both count as a property notify (28). Only the atom is compared, not the window.
            if ((event.response_type & 0x7F) == XCB_PROPERTY_NOTIFY
                && reinterpret_cast<const xcb_property_notify_event_t&>(event).atom == list)
                changed();
        });
}

bool X11Stacking::WindowManagerRuns()
{
    xcb_connection_t* x = Connection();
    if (x == nullptr)
        return false;
    // The presence of the property is the whole test; the window it names is not looked at.
    return !ReadList(x, Root(x), Atom(x, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW).empty();
}

bool X11Stacking::ShownFullScreen(QWindow* window)
{
    xcb_connection_t* x = Connection();
    if (x == nullptr || window == nullptr)
        return false;
    const std::vector<uint32_t> states = ReadList(x, IdOf(window), Atom(x, "_NET_WM_STATE"), XCB_ATOM_ATOM);
    // A window without the property gives an empty list, and so false.
    return std::find(states.cbegin(), states.cend(), Atom(x, "_NET_WM_STATE_FULLSCREEN")) != states.cend();
}

unsigned long X11Stacking::TransientFor(QWindow* window)
{
    xcb_connection_t* x = Connection();
    if (x == nullptr || window == nullptr)
        return 0;
    const std::vector<uint32_t> parent
        = ReadList(x, IdOf(window), XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW);
    return parent.empty() ? 0 : parent.front();
}
