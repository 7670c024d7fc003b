/*
 * Talks to the X server directly, over Qt's own xcb connection, about how the window manager
 * stacks and shows the program's windows. The public functions fetch that connection first, and
 * without one they do nothing or answer false or 0. Questions are answered by reading window
 * properties through atom() and property(), each a round trip to the server. WatchStacking instead
 * selects property events on the root window and leaves a StackingWatch to pick them out of Qt's
 * native event stream.
 */
#include "platform/gui/X11Stacking.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QObject>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <xcb/xcb.h>

namespace {

// Null on any platform but xcb, Wayland for example. The connection belongs to Qt and must not be
// closed here.
xcb_connection_t* connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* x, const char* name)
{
    // The 1 asks only for an atom that already exists: a name nobody has interned gives
    // XCB_ATOM_NONE, which property() answers with an empty list.
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(x, 1, static_cast<uint16_t>(strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(x, cookie, nullptr);
    const xcb_atom_t found = reply != nullptr ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    free(reply);
    return found;
}

// The property's values as 32-bit items (atoms, windows); empty when it is missing.
std::vector<uint32_t> property(xcb_connection_t* x, xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    std::vector<uint32_t> values;
    if (name == XCB_ATOM_NONE)
        return values;
    // The length counts 32-bit units, so at most 64 values come back.
    const xcb_get_property_cookie_t cookie = xcb_get_property(x, 0, window, name, type, 0, 64);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(x, cookie, nullptr);
    // When the property has another type, the server reports that type and sends no value; format
    // 32 must hold before the bytes may be read as uint32_t.
    if (reply != nullptr && reply->type == type && reply->format == 32) {
        const auto* items = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        // The value length is in bytes: 12 bytes make 3 items.
        values.assign(items, items + xcb_get_property_value_length(reply) / 4);
    }
    // xcb allocates replies with malloc and leaves them to the caller; a null reply is fine for
    // free.
    free(reply);
    return values;
}

xcb_window_t rootOf(xcb_connection_t* x)
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    return screen != nullptr ? screen->root : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
}

// Tells its owner of every change of the window manager's stacking list, as the X server reports
// it to the program's connection.
class StackingWatch : public QObject, public QAbstractNativeEventFilter
{
public:
    // As a child of its owner the watch is deleted with it, and its destructor takes the filter
    // out again.
    StackingWatch(QObject* owner, std::function<void()> changed, xcb_atom_t list)
        : QObject(owner)
        , myChanged(std::move(changed))
        , myList(list)
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~StackingWatch() override
    {
        if (QCoreApplication::instance() != nullptr)
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit marks an event sent by another client, so it is masked off: 0x9C and 0x1C
        // both count as XCB_PROPERTY_NOTIFY (28).
        if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY
            && reinterpret_cast<const xcb_property_notify_event_t*>(event)->atom == myList)
            myChanged();
        // False lets Qt handle the event as well, even one that was reported.
        return false;
    }

private:
    std::function<void()> myChanged;
    xcb_atom_t myList;
};

} // namespace

bool X11Stacking::Available()
{
    return connection() != nullptr;
}

void X11Stacking::SetTransientFor(QWindow* window, QWindow* parent)
{
    xcb_connection_t* x = connection();
    if (x == nullptr || window == nullptr || parent == nullptr)
        return;
    const auto parentId = static_cast<xcb_window_t>(parent->winId());
    // winId() creates the native window if there is none yet, so both ids exist before the window
    // is shown.
    xcb_change_property(x, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()),
        XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &parentId);
    // xcb only queues requests; without the flush this one could wait until something else is
    // sent.
    xcb_flush(x);
}

void X11Stacking::ClearTransientFor(QWindow* window)
{
    xcb_connection_t* x = connection();
    if (x == nullptr || window == nullptr)
        return;
    xcb_delete_property(x, static_cast<xcb_window_t>(window->winId()), XCB_ATOM_WM_TRANSIENT_FOR);
    xcb_flush(x);
}

bool X11Stacking::StackedAbove(QWindow* upper, QWindow* lower)
{
    xcb_connection_t* x = connection();
    if (x == nullptr || upper == nullptr || lower == nullptr)
        return false;
    // The window manager lists its windows from bottom to top, so the later position is the higher
    // window: in {A, B, C}, C at 2 is above A at 0. A window missing from the list makes the
    // answer false.
    const std::vector<uint32_t> stacking
        = property(x, rootOf(x), atom(x, "_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW);
    const auto upperAt = std::find(stacking.cbegin(), stacking.cend(), static_cast<uint32_t>(upper->winId()));
    const auto lowerAt = std::find(stacking.cbegin(), stacking.cend(), static_cast<uint32_t>(lower->winId()));
    return upperAt != stacking.cend() && lowerAt != stacking.cend() && upperAt > lowerAt;
}

void X11Stacking::WatchStacking(QObject* owner, std::function<void()> changed)
{
    xcb_connection_t* x = connection();
    if (x == nullptr || owner == nullptr)
        return;
    // The root window's property changes reach the program as well as what it asked for there.
    const xcb_window_t root = rootOf(x);
    xcb_get_window_attributes_reply_t* attributes
        = xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, root), nullptr);
    // An event mask is kept per client and each change replaces it whole. Qt shares this
    // connection, so its present mask is read and kept; setting the property bit alone would cut
    // off Qt's own root window events.
    const uint32_t mask
        = (attributes != nullptr ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_PROPERTY_CHANGE;
    free(attributes);
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x);
    new StackingWatch(owner, std::move(changed), atom(x, "_NET_CLIENT_LIST_STACKING"));
}

bool X11Stacking::WindowManagerRuns()
{
    xcb_connection_t* x = connection();
    if (x == nullptr)
        return false;
    return !property(x, rootOf(x), atom(x, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW).empty();
}

bool X11Stacking::ShownFullScreen(QWindow* window)
{
    xcb_connection_t* x = connection();
    if (x == nullptr || window == nullptr)
        return false;
    const std::vector<uint32_t> states
        = property(x, static_cast<xcb_window_t>(window->winId()), atom(x, "_NET_WM_STATE"), XCB_ATOM_ATOM);
    // Reads the state set on the server, which can differ from what the program asked of Qt.
    return std::find(states.cbegin(), states.cend(), atom(x, "_NET_WM_STATE_FULLSCREEN")) != states.cend();
}

unsigned long X11Stacking::TransientFor(QWindow* window)
{
    xcb_connection_t* x = connection();
    if (x == nullptr || window == nullptr)
        return 0;
    const std::vector<uint32_t> parent
        = property(x, static_cast<xcb_window_t>(window->winId()), XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW);
    return parent.empty() ? 0 : parent.front();
}
