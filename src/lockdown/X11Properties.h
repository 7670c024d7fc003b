#pragma once

#include <cstdint>
#include <functional>
#include <vector>
#include <xcb/xcb.h>

class QObject;
class QWindow;

// The X11 connection as the lock-down's X11 calls use it (X11Stacking, X11WindowStates): the
// program's own connection to the display, names of atoms, window properties read whole, and the
// client messages a window manager takes requests by. Nothing here on Wayland or the offscreen
// platform: Connection() is null there, and every call with a null connection does nothing.
namespace X11Properties {

// The program's connection to its X11 display; null elsewhere.
xcb_connection_t* Connection();

// The root window of the program's screen.
xcb_window_t Root(xcb_connection_t* x);

// The root window's size now, in its pixels (the server's first answer may have changed since).
struct RootSize
{
    int width = 0;
    int height = 0;
};
RootSize SizeOfRoot(xcb_connection_t* x);

// The window with the input focus now (XCB_WINDOW_NONE, or the root window for wherever the
// pointer is).
xcb_window_t InputFocus(xcb_connection_t* x);

// The window's X11 id; 0 for a null window, or one whose native window is not made yet (asking
// makes none).
xcb_window_t IdOf(QWindow* window);

// Whether the input focus is in the window's native window as it is now. Qt makes a window's X
// window anew as it shows it after its stays-on-top hint changed (a pop-up lifted above the
// shields), while the widget's own id still names the first one.
bool HasInputFocus(QWindow* window);

// Whether the window is viewable: mapped, with every window it stands in mapped too.
bool Viewable(xcb_connection_t* x, xcb_window_t window);

// Calls each with every event the X server sends the program's connection, as Qt reads it, until
// owner is destroyed; Qt goes on to handle the event as before.
void WatchEvents(QObject* owner, std::function<void(const xcb_generic_event_t&)> each);

// The atom of the name; XCB_ATOM_NONE when the display has none of that name (nobody uses it),
// unless asked to make it. Each name is asked of the X server once for the connection, and kept.
xcb_atom_t Atom(xcb_connection_t* x, const char* name, bool make = false);

// Has the root window's property changes reported to the program's connection, with what it was
// told of the root window before.
void WatchRootProperties(xcb_connection_t* x);

// One piece of a property of 32-bit items, as the X server answers a read of length items from
// offset items on: its items, and how many bytes of the property follow them. found is false when
// the window has no such property of that type, or the window is gone.
struct Piece
{
    bool found = false;
    std::vector<uint32_t> items;
    uint32_t bytesAfter = 0;
};
using PieceReader = std::function<Piece(uint32_t offset, uint32_t length)>;

// The whole property, read a piece of at most `piece` items at a time from where the last piece
// ended until nothing is left: a list longer than one piece (the window manager's stacking of a
// busy desktop) is read to its end. A piece that brings nothing while more is said to follow ends
// the read there, as does a property gone meanwhile (what was read so far is kept).
std::vector<uint32_t> ReadWholeList(const PieceReader& read, uint32_t piece = 1024);

// The window's property of 32-bit items (atoms, windows, cardinals), read whole; empty when it is
// missing or of another type.
std::vector<uint32_t> ReadList(xcb_connection_t* x, xcb_window_t window, xcb_atom_t name, xcb_atom_t type);

// Sends a request to the window manager about window: a client message of the type with up to five
// items, to the root window, as EWMH asks (_NET_ACTIVE_WINDOW, _NET_WM_STATE, _NET_WM_DESKTOP...).
void SendToWindowManager(
    xcb_connection_t* x, xcb_window_t window, xcb_atom_t type, const std::vector<uint32_t>& items);

} // namespace X11Properties
