#include "lockdown/X11InputFocus.h"

#include "lockdown/X11Properties.h"
#include "lockdown/X11Stacking.h"

#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// Whether the X input focus, as read, is on no window: nowhere, on the root window, or "wherever the
// pointer is" (PointerRoot), where keys reach whichever window the pointer happens to be over.
bool OnNoWindow(xcb_connection_t* x, xcb_window_t focus)
{
    constexpr xcb_window_t kPointerRoot = 1;
    return focus == XCB_WINDOW_NONE || focus == kPointerRoot || focus == X11Properties::Root(x);
}

} // namespace

void X11InputFocus::Activate(QWindow* window)
{
    if (window == nullptr)
        return;
    window->requestActivate();
    xcb_connection_t* x = X11Properties::Connection();
    const xcb_window_t id = X11Properties::IdOf(window);
    if (x == nullptr || id == XCB_WINDOW_NONE)
        return;
    // A window manager decides where the keyboard goes, unless it is on no window at all: the
    // manager's own move of it can come to nothing. A window that had it went (the loading window),
    // the X server put it on "wherever the pointer is" as the window went, and the manager's move
    // to the window below, made at the time of the last event it had read, was older than that and
    // ignored; the manager takes that window for the active one and does nothing more when asked.
    if (X11Stacking::WindowManagerRuns() && !OnNoWindow(x, X11Properties::InputFocus(x)))
        return;
    // Qt sets the input focus itself without a window manager, at the time of the last event it
    // read, which the X server ignores when the focus moved later than that; the window is given it
    // at the server's own time. Only a window shown (viewable) can have it: another is Qt's to give
    // it as it shows it.
    TakeBack(window);
}

void X11InputFocus::TakeBack(QWindow* window)
{
    xcb_connection_t* x = X11Properties::Connection();
    const xcb_window_t id = X11Properties::IdOf(window);
    if (x == nullptr || id == XCB_WINDOW_NONE || !X11Properties::Viewable(x, id))
        return;
    // At the server's own time: the other program's move was made later than the last event the
    // program read, and a move timed before it would be ignored.
    xcb_set_input_focus(x, XCB_INPUT_FOCUS_PARENT, id, XCB_CURRENT_TIME);
    xcb_flush(x);
}

void X11InputFocus::TellQtOfTheFocus(QWindow* window)
{
    xcb_connection_t* x = X11Properties::Connection();
    const xcb_window_t id = X11Properties::IdOf(window);
    if (x == nullptr || id == XCB_WINDOW_NONE)
        return;
    // The X server's word, sent to the window by the program itself, as it would have come with a
    // move of the focus from elsewhere.
    xcb_focus_in_event_t told {};
    told.response_type = XCB_FOCUS_IN;
    told.detail = XCB_NOTIFY_DETAIL_NONLINEAR;
    told.event = id;
    told.mode = XCB_NOTIFY_MODE_NORMAL;
    // An event sent is 32 bytes long, whatever its kind's own length.
    std::array<char, 32> sent {};
    static_assert(sizeof told <= sizeof sent);
    std::memcpy(sent.data(), &told, sizeof told);
    xcb_send_event(x, 0, id, XCB_EVENT_MASK_FOCUS_CHANGE, sent.data());
    xcb_flush(x);
}

bool X11InputFocus::WithAnotherProgram()
{
    xcb_connection_t* x = X11Properties::Connection();
    if (x == nullptr)
        return false;
    const xcb_window_t focus = X11Properties::InputFocus(x);
    if (OnNoWindow(x, focus))
        return false;
    const QList<QWindow*> windows = QGuiApplication::allWindows();
    return std::none_of(windows.cbegin(), windows.cend(),
        [focus](QWindow* window) { return X11Properties::IdOf(window) == focus; });
}

bool X11InputFocus::WithTheProgram()
{
    xcb_connection_t* x = X11Properties::Connection();
    if (x == nullptr)
        return true;
    const xcb_window_t focus = X11Properties::InputFocus(x);
    if (OnNoWindow(x, focus))
        return false;
    // The ids of the windows a connection makes share the bits the X server gave it as it
    // connected: those of Qt's own windows, and of any other the program made on its connection.
    const xcb_setup_t* setup = xcb_get_setup(x);
    return (focus & ~setup->resource_id_mask) == setup->resource_id_base;
}

void X11InputFocus::WatchFocusLeaving(QObject* owner, std::function<void()> left)
{
    if (X11Properties::Connection() == nullptr)
        return;
    X11Properties::WatchEvents(owner, [left = std::move(left)](const xcb_generic_event_t& event) {
        if ((event.response_type & 0x7F) != XCB_FOCUS_OUT)
            return;
        const auto& out = reinterpret_cast<const xcb_focus_out_event_t&>(event);
        // A grab taken or let go leaves the focus where it is; so does a move to a window inside
        // this one, and the pointer's leaving a window the focus follows it into.
        if (out.mode == XCB_NOTIFY_MODE_GRAB || out.mode == XCB_NOTIFY_MODE_UNGRAB
            || out.detail == XCB_NOTIFY_DETAIL_INFERIOR || out.detail == XCB_NOTIFY_DETAIL_POINTER)
            return;
        left();
    });
}
