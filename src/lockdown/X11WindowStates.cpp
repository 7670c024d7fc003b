#include "lockdown/X11WindowStates.h"

#include "lockdown/X11Properties.h"

#include <QObject>
#include <QVariant>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

using namespace X11Properties;

// ICCCM's WM_STATE states.
constexpr uint32_t kWithdrawnState = 0;
constexpr uint32_t kIconicState = 3;

// EWMH: a window on every workspace, the requests' actions and their source (a pager's).
constexpr uint32_t kEveryWorkspace = 0xFFFFFFFF;
constexpr uint32_t kRemoveState = 0;
constexpr uint32_t kAddState = 1;
constexpr uint32_t kFromPager = 2;

// The Motif hints: flags, functions, decorations, input mode, status.
constexpr uint32_t kMotifFunctionsGiven = 1;
constexpr uint32_t kMotifDecorationsGiven = 2;
constexpr uint32_t kMotifAllFunctions = 1;
constexpr uint32_t kMotifResize = 2;
constexpr uint32_t kMotifMove = 4;
constexpr uint32_t kMotifMinimise = 8;
constexpr uint32_t kMotifMaximise = 16;
constexpr uint32_t kMotifClose = 32;
constexpr int kMotifItems = 5;

// The hints as Qt wrote them, kept on the window while the program asks for others.
const char* const kQtsMotifHints = "pellidorQtsMotifHints";

std::vector<uint32_t> wmState(xcb_connection_t* x, xcb_window_t window)
{
    const xcb_atom_t state = Atom(x, "WM_STATE");
    return ReadList(x, window, state, state);
}

bool hasState(xcb_connection_t* x, xcb_window_t window, const char* name)
{
    const std::vector<uint32_t> states = ReadList(x, window, Atom(x, "_NET_WM_STATE"), XCB_ATOM_ATOM);
    const xcb_atom_t wanted = Atom(x, name);
    return wanted != XCB_ATOM_NONE && std::find(states.cbegin(), states.cend(), wanted) != states.cend();
}

// Whether the window manager has taken the window in (and not let it go).
bool managed(xcb_connection_t* x, xcb_window_t window)
{
    const std::vector<uint32_t> state = wmState(x, window);
    return !state.empty() && state.front() != kWithdrawnState;
}

uint32_t currentWorkspace(xcb_connection_t* x)
{
    const std::vector<uint32_t> current
        = ReadList(x, Root(x), Atom(x, "_NET_CURRENT_DESKTOP"), XCB_ATOM_CARDINAL);
    return current.empty() ? 0 : current.front();
}

// The window's state of that name, set or cleared: a managed window asks its window manager, one
// not shown has its property changed, which the window manager reads as it takes it in. One on its
// way in (shown, its window manager not done taking it in) is left alone: the window manager may be
// writing the property at that moment, and the state is asked for again once it has.
void setState(xcb_connection_t* x, xcb_window_t window, bool onItsWay, const char* name, bool on)
{
    const xcb_atom_t states = Atom(x, "_NET_WM_STATE");
    const xcb_atom_t state = Atom(x, name, true);
    if (managed(x, window)) {
        SendToWindowManager(x, window, states, { on ? kAddState : kRemoveState, state, 0, kFromPager });
        return;
    }
    if (onItsWay)
        return;
    std::vector<uint32_t> list = ReadList(x, window, states, XCB_ATOM_ATOM);
    const bool has = std::find(list.cbegin(), list.cend(), state) != list.cend();
    if (has == on)
        return;
    if (on)
        list.push_back(state);
    else
        list.erase(std::remove(list.begin(), list.end(), state), list.end());
    xcb_change_property(x, XCB_PROP_MODE_REPLACE, window, states, XCB_ATOM_ATOM, 32,
        static_cast<uint32_t>(list.size()), list.data());
    xcb_flush(x);
}

void setWorkspace(xcb_connection_t* x, xcb_window_t window, bool onItsWay, uint32_t workspace)
{
    const xcb_atom_t desktop = Atom(x, "_NET_WM_DESKTOP", true);
    if (managed(x, window)) {
        SendToWindowManager(x, window, desktop, { workspace, kFromPager });
        return;
    }
    if (onItsWay)
        return;
    xcb_change_property(x, XCB_PROP_MODE_REPLACE, window, desktop, XCB_ATOM_CARDINAL, 32, 1, &workspace);
    xcb_flush(x);
}

// Writes the window's Motif hints without minimise among its functions, and without decorations if
// asked, the rest as Qt wrote them; what Qt wrote is kept on the window to be given back. Qt
// writes its hints again whenever it maps the window or its flags change: what it wrote last is
// what goes back.
void askHints(QWindow* window, bool undecorated)
{
    xcb_connection_t* x = Connection();
    const xcb_window_t id = IdOf(window);
    if (x == nullptr || id == XCB_WINDOW_NONE)
        return;
    const xcb_atom_t hints = Atom(x, "_MOTIF_WM_HINTS", true);
    const std::vector<uint32_t> now = ReadList(x, id, hints, hints);
    std::vector<uint32_t> wanted = now;
    wanted.resize(kMotifItems, 0);
    if (!(wanted[0] & kMotifFunctionsGiven))
        wanted[1] = kMotifResize | kMotifMove | kMotifMaximise | kMotifClose;
    else if (wanted[1] & kMotifAllFunctions)
        wanted[1] |= kMotifMinimise; // all but those listed
    else
        wanted[1] &= ~kMotifMinimise;
    wanted[0] |= kMotifFunctionsGiven;
    if (undecorated) {
        wanted[0] |= kMotifDecorationsGiven;
        wanted[2] = 0;
    }
    if (wanted == now)
        return;
    if (!window->property(kQtsMotifHints).isValid() || X11WindowStates::MinimiseOffered(window))
        window->setProperty(kQtsMotifHints,
            QByteArray(reinterpret_cast<const char*>(now.data()), static_cast<qsizetype>(now.size() * 4)));
    xcb_change_property(x, XCB_PROP_MODE_REPLACE, id, hints, hints, 32, kMotifItems, wanted.data());
    xcb_flush(x);
}

} // namespace

bool X11WindowStates::Hidden(QWindow* window)
{
    xcb_connection_t* x = Connection();
    const xcb_window_t id = IdOf(window);
    if (x == nullptr || id == XCB_WINDOW_NONE)
        return false;
    const std::vector<uint32_t> state = wmState(x, id);
    if (state.empty() || state.front() == kWithdrawnState)
        return false;
    return state.front() == kIconicState || hasState(x, id, "_NET_WM_STATE_HIDDEN") || !Viewable(x, id);
}

void X11WindowStates::ShowAgain(QWindow* window)
{
    xcb_connection_t* x = Connection();
    const xcb_window_t id = IdOf(window);
    if (x == nullptr || id == XCB_WINDOW_NONE)
        return;
    xcb_map_window(x, id);
    xcb_flush(x);
}

void X11WindowStates::SetOnEveryWorkspace(QWindow* window, bool every, bool throughThisWorkspace)
{
    xcb_connection_t* x = Connection();
    const xcb_window_t id = IdOf(window);
    if (x == nullptr || id == XCB_WINDOW_NONE)
        return;
    // Without a window manager nobody takes a window in, and its properties stay the program's.
    const bool onItsWay = window->isVisible()
        && !ReadList(x, Root(x), Atom(x, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW).empty();
    const uint32_t current = currentWorkspace(x);
    // A window left on another workspace comes to this one first: a window manager may make it
    // sticky where it stands, out of sight (fluxbox does).
    const std::vector<uint32_t> desktop = ReadList(x, id, Atom(x, "_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL);
    if (every && managed(x, id) && !desktop.empty()
        && (throughThisWorkspace || (desktop.front() != kEveryWorkspace && desktop.front() != current)))
        setWorkspace(x, id, onItsWay, current);
    setWorkspace(x, id, onItsWay, every ? kEveryWorkspace : current);
    setState(x, id, onItsWay, "_NET_WM_STATE_STICKY", every);
}

bool X11WindowStates::OnEveryWorkspace(QWindow* window)
{
    xcb_connection_t* x = Connection();
    const xcb_window_t id = IdOf(window);
    if (x == nullptr || id == XCB_WINDOW_NONE)
        return false;
    // A window manager that keeps the workspace of its windows says every workspace; one that
    // keeps none may still say the window is sticky.
    const std::vector<uint32_t> desktop = ReadList(x, id, Atom(x, "_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL);
    if (!desktop.empty())
        return desktop.front() == kEveryWorkspace;
    return hasState(x, id, "_NET_WM_STATE_STICKY");
}

void X11WindowStates::AskNoMinimise(QWindow* window)
{
    askHints(window, false);
}

void X11WindowStates::ShowFullScreenUndecorated(QWindow* window)
{
    xcb_connection_t* x = Connection();
    const xcb_window_t id = IdOf(window);
    if (x == nullptr || id == XCB_WINDOW_NONE || !managed(x, id))
        return;
    askHints(window, true);
    setState(x, id, true, "_NET_WM_STATE_FULLSCREEN", false);
    setState(x, id, true, "_NET_WM_STATE_FULLSCREEN", true);
}

void X11WindowStates::GiveBackQtsHints(QWindow* window)
{
    xcb_connection_t* x = Connection();
    const xcb_window_t id = IdOf(window);
    const QVariant kept = window != nullptr ? window->property(kQtsMotifHints) : QVariant();
    if (x == nullptr || id == XCB_WINDOW_NONE || !kept.isValid())
        return;
    window->setProperty(kQtsMotifHints, QVariant());
    const xcb_atom_t hints = Atom(x, "_MOTIF_WM_HINTS", true);
    const QByteArray qts = kept.toByteArray();
    if (qts.isEmpty())
        xcb_delete_property(x, id, hints);
    else
        xcb_change_property(x, XCB_PROP_MODE_REPLACE, id, hints, hints, 32,
            static_cast<uint32_t>(qts.size() / 4), qts.constData());
    xcb_flush(x);
}

namespace {

const struct
{
    X11WindowStates::State state;
    const char* name;
} kStateNames[] = {
    { X11WindowStates::FullScreen, "_NET_WM_STATE_FULLSCREEN" },
    { X11WindowStates::Above, "_NET_WM_STATE_ABOVE" },
    { X11WindowStates::Below, "_NET_WM_STATE_BELOW" },
    { X11WindowStates::Shaded, "_NET_WM_STATE_SHADED" },
    { X11WindowStates::Sticky, "_NET_WM_STATE_STICKY" },
};

} // namespace

std::optional<unsigned> X11WindowStates::StatesOf(QWindow* window)
{
    xcb_connection_t* x = Connection();
    const xcb_window_t id = IdOf(window);
    if (x == nullptr || id == XCB_WINDOW_NONE || !managed(x, id))
        return std::nullopt;
    const std::vector<uint32_t> states = ReadList(x, id, Atom(x, "_NET_WM_STATE"), XCB_ATOM_ATOM);
    unsigned found = 0;
    for (const auto& known : kStateNames) {
        const xcb_atom_t atom = Atom(x, known.name);
        if (atom != XCB_ATOM_NONE && std::find(states.cbegin(), states.cend(), atom) != states.cend())
            found |= known.state;
    }
    return found;
}

std::optional<QPoint> X11WindowStates::PlaceOnScreen(QWindow* window)
{
    xcb_connection_t* x = Connection();
    const xcb_window_t id = IdOf(window);
    if (x == nullptr || id == XCB_WINDOW_NONE)
        return std::nullopt;
    xcb_translate_coordinates_reply_t* place
        = xcb_translate_coordinates_reply(x, xcb_translate_coordinates(x, id, Root(x), 0, 0), nullptr);
    if (place == nullptr)
        return std::nullopt;
    const QPoint corner(place->dst_x, place->dst_y);
    free(place);
    return corner;
}

void X11WindowStates::AskState(QWindow* window, State state, bool on)
{
    xcb_connection_t* x = Connection();
    const xcb_window_t id = IdOf(window);
    if (x == nullptr || id == XCB_WINDOW_NONE)
        return;
    for (const auto& known : kStateNames)
        if (known.state == state)
            setState(x, id, true, known.name, on);
}

void X11WindowStates::AskAbovePanels(QWindow* window, bool above)
{
    // GNOME's layers: the normal one, and the one above the panels ("docks").
    constexpr uint32_t kNormalLayer = 4;
    constexpr uint32_t kAboveDocksLayer = 10;
    xcb_connection_t* x = Connection();
    const xcb_window_t id = IdOf(window);
    if (x == nullptr || id == XCB_WINDOW_NONE)
        return;
    const xcb_atom_t layer = Atom(x, "_WIN_LAYER");
    const std::vector<uint32_t> protocols = ReadList(x, Root(x), Atom(x, "_WIN_PROTOCOLS"), XCB_ATOM_ATOM);
    if (layer == XCB_ATOM_NONE || std::find(protocols.cbegin(), protocols.cend(), layer) == protocols.cend())
        return;
    const uint32_t wanted = above ? kAboveDocksLayer : kNormalLayer;
    const std::vector<uint32_t> now = ReadList(x, id, layer, XCB_ATOM_CARDINAL);
    // Back to the normal layer from any above it: the one above the panels the lock-down asked
    // for, or the one above the others the window manager keeps for the stays-on-top state.
    if (above ? (!now.empty() && now.front() == kAboveDocksLayer)
              : (now.empty() || now.front() <= kNormalLayer))
        return;
    if (managed(x, id)) {
        SendToWindowManager(x, id, layer, { wanted, XCB_CURRENT_TIME });
        return;
    }
    xcb_change_property(x, XCB_PROP_MODE_REPLACE, id, layer, XCB_ATOM_CARDINAL, 32, 1, &wanted);
    xcb_flush(x);
}

bool X11WindowStates::MinimiseOffered(QWindow* window)
{
    xcb_connection_t* x = Connection();
    const xcb_window_t id = IdOf(window);
    if (x == nullptr || id == XCB_WINDOW_NONE)
        return false;
    const xcb_atom_t hints = Atom(x, "_MOTIF_WM_HINTS");
    const std::vector<uint32_t> now = ReadList(x, id, hints, hints);
    if (now.size() < 2 || !(now[0] & kMotifFunctionsGiven))
        return true;
    const bool listed = now[1] & kMotifMinimise;
    return (now[1] & kMotifAllFunctions) ? !listed : listed;
}

bool X11WindowStates::ShowingDesktop()
{
    xcb_connection_t* x = Connection();
    if (x == nullptr)
        return false;
    const std::vector<uint32_t> showing
        = ReadList(x, Root(x), Atom(x, "_NET_SHOWING_DESKTOP"), XCB_ATOM_CARDINAL);
    return !showing.empty() && showing.front() != 0;
}

void X11WindowStates::StopShowingDesktop()
{
    xcb_connection_t* x = Connection();
    if (x == nullptr)
        return;
    SendToWindowManager(x, Root(x), Atom(x, "_NET_SHOWING_DESKTOP"), { 0 });
}

void X11WindowStates::WatchWindowManager(QObject* owner, std::function<void(Change)> changed)
{
    xcb_connection_t* x = Connection();
    if (x == nullptr || owner == nullptr)
        return;
    WatchRootProperties(x);
    // What the window manager did to the workspaces, the desktop and the program's windows, as the
    // X server reports it: the root window's properties, and the properties and mapping of the
    // program's own windows, whose changes Qt selects.
    WatchEvents(owner,
        [changed = std::move(changed), root = Root(x), workspace = Atom(x, "_NET_CURRENT_DESKTOP", true),
            showingDesktop = Atom(x, "_NET_SHOWING_DESKTOP", true), wmState = Atom(x, "WM_STATE", true),
            netWmState = Atom(x, "_NET_WM_STATE", true),
            netWmDesktop = Atom(x, "_NET_WM_DESKTOP", true)](const xcb_generic_event_t& event) {
            switch (event.response_type & 0x7F) {
            case XCB_PROPERTY_NOTIFY: {
                const auto& property = reinterpret_cast<const xcb_property_notify_event_t&>(event);
                if (property.window == root && property.atom == workspace)
                    changed(Change::Workspace);
                else if (property.window == root && property.atom == showingDesktop)
                    changed(Change::ShowingDesktop);
                else if (property.window != root
                    && (property.atom == wmState || property.atom == netWmState
                        || property.atom == netWmDesktop))
                    changed(Change::Window);
                break;
            }
            case XCB_UNMAP_NOTIFY:
            case XCB_MAP_NOTIFY:
                changed(Change::Window);
                break;
            default:
                break;
            }
        });
}
