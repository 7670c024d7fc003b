/*
 * Talks to the X server over the connection Qt itself uses: looks up atoms, reads window
 * properties, size, focus and map state, and sends client messages. A read sends its request and
 * waits for the reply at once, so it costs a round trip; the reply is heap memory that is freed
 * before the function returns. A failed request gives a null reply, which becomes a zero size,
 * XCB_WINDOW_NONE, false or an empty list. Callers fetch the connection from Connection() first
 * and pass it on to the other calls.
 */
#include "lockdown/X11Properties.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// Hands each event of the program's connection to a function, for as long as its owner lives.
class EventWatch : public QObject, public QAbstractNativeEventFilter
{
public:
    // The owner becomes the QObject parent, so Qt deletes the watch with it and nobody else has to
    // keep a pointer to it.
    EventWatch(QObject* owner, std::function<void(const xcb_generic_event_t&)> each)
        : QObject(owner)
        , myEach(std::move(each))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~EventWatch() override
    {
        // An owner may outlive the application object; there is then no filter list left to take
        // this one out of.
        if (QCoreApplication::instance() != nullptr)
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        // The message pointer has a different type on each platform, so the cast holds only for
        // this event type.
        if (eventType == "xcb_generic_event_t")
            myEach(*static_cast<const xcb_generic_event_t*>(message));
        // True would stop the event here and Qt would never handle it.
        return false;
    }

private:
    std::function<void(const xcb_generic_event_t&)> myEach;
};

} // namespace

// The platform name is checked first, so on Wayland or offscreen the X11 interface is not even
// asked for.
xcb_connection_t* X11Properties::Connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

// Read from the setup data the server sent as the connection opened, so it needs no round trip. It
// is the first screen listed there.
xcb_window_t X11Properties::Root(xcb_connection_t* x)
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    return screen != nullptr ? screen->root : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
}

// Asks the server each time, because the size in the setup data stays as it was when the
// connection opened. Without a reply the result stays 0 by 0.
X11Properties::RootSize X11Properties::SizeOfRoot(xcb_connection_t* x)
{
    RootSize size;
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(x, xcb_get_geometry(x, Root(x)), nullptr);
    if (geometry != nullptr) {
        size.width = geometry->width;
        size.height = geometry->height;
    }
    free(geometry);
    return size;
}

xcb_window_t X11Properties::InputFocus(xcb_connection_t* x)
{
    xcb_get_input_focus_reply_t* focus = xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr);
    const xcb_window_t window = focus != nullptr ? focus->focus : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
    free(focus);
    return window;
}

xcb_window_t X11Properties::IdOf(QWindow* window)
{
    // Only a window made already: winId() would make the native window of one that is not.
    return window != nullptr && window->handle() != nullptr ? static_cast<xcb_window_t>(window->winId())
                                                            : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
}

// The ids must be equal: focus on a child X window of this one does not count. The test for
// XCB_WINDOW_NONE matters, since a window not made yet has that id and would otherwise match when
// nothing has the focus.
bool X11Properties::HasInputFocus(QWindow* window)
{
    xcb_connection_t* x = Connection();
    const xcb_window_t id = IdOf(window);
    return x != nullptr && id != XCB_WINDOW_NONE && InputFocus(x) == id;
}

namespace {

// The atoms interned so far, by name, and the connection they are the atoms of.
struct InternedAtoms
{
    xcb_connection_t* connection = nullptr;
    QHash<QByteArray, xcb_atom_t> byName;
};

// One cache for the whole process, made at first use. No lock guards it, so calls to Atom belong
// on one thread.
InternedAtoms& internedAtoms()
{
    static InternedAtoms atoms;
    return atoms;
}

} // namespace

bool X11Properties::Viewable(xcb_connection_t* x, xcb_window_t window)
{
    xcb_get_window_attributes_reply_t* attributes
        = xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, window), nullptr);
    // A window that is mapped inside an unmapped parent has the state unviewable, and so gives
    // false, as does a window that is gone.
    const bool viewable = attributes != nullptr && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    free(attributes);
    return viewable;
}

// Without an owner nothing is installed, since nothing would ever end the watch.
void X11Properties::WatchEvents(QObject* owner, std::function<void(const xcb_generic_event_t&)> each)
{
    if (owner != nullptr && QCoreApplication::instance() != nullptr)
        new EventWatch(owner, std::move(each));
}

xcb_atom_t X11Properties::Atom(xcb_connection_t* x, const char* name, bool make)
{
    // An atom's name stands for it as long as the connection lasts: each is asked of the X server
    // once. A name nobody has made yet is asked again, for a window manager may make it later.
    InternedAtoms& atoms = internedAtoms();
    // Atom numbers mean something only to the server that gave them, so another connection empties
    // the cache.
    if (atoms.connection != x) {
        atoms.connection = x;
        atoms.byName.clear();
    }
    const QByteArray key(name);
    if (const auto found = atoms.byName.constFind(key); found != atoms.byName.constEnd())
        return *found;
    // The second argument is only-if-exists: with 1 the server answers XCB_ATOM_NONE for an
    // unknown name and does not create it.
    const xcb_intern_atom_cookie_t cookie
        = xcb_intern_atom(x, make ? 0 : 1, static_cast<uint16_t>(key.size()), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(x, cookie, nullptr);
    const xcb_atom_t found = reply != nullptr ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    free(reply);
    if (found != XCB_ATOM_NONE)
        atoms.byName.insert(key, found);
    return found;
}

void X11Properties::WatchRootProperties(xcb_connection_t* x)
{
    const xcb_window_t root = Root(x);
    xcb_get_window_attributes_reply_t* attributes
        = xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, root), nullptr);
    // The server keeps one event mask per client and window, and setting it replaces the old one.
    // The bits already chosen on this connection, Qt's among them, are therefore read and kept:
    // 0x20000 (structure notify) becomes 0x420000 with property change added.
    const uint32_t mask
        = (attributes != nullptr ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_PROPERTY_CHANGE;
    free(attributes);
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x);
}

// The number of items read so far is the next offset. With 2500 items and pieces of 1024, the
// reads start at 0, 1024 and 2048 and bring 1024, 1024 and 452 items, with 5904, 1808 and 0 bytes
// left after them.
std::vector<uint32_t> X11Properties::ReadWholeList(const PieceReader& read, uint32_t piece)
{
    std::vector<uint32_t> items;
    if (piece == 0)
        return items;
    for (;;) {
        const Piece got = read(static_cast<uint32_t>(items.size()), piece);
        if (!got.found)
            return items;
        items.insert(items.end(), got.items.cbegin(), got.items.cend());
        // The server says how much is left; a piece that brings nothing cannot reach it.
        if (got.bytesAfter == 0 || got.items.empty())
            return items;
    }
}

std::vector<uint32_t> X11Properties::ReadList(
    xcb_connection_t* x, xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    if (x == nullptr || window == XCB_WINDOW_NONE || name == XCB_ATOM_NONE)
        return {};
    return ReadWholeList([&](uint32_t offset, uint32_t length) {
        Piece piece;
        // Offset and length count 32-bit units in the protocol, so they equal item counts here.
        // The 0 leaves the property in place after the read.
        const xcb_get_property_cookie_t cookie = xcb_get_property(x, 0, window, name, type, offset, length);
        xcb_get_property_reply_t* reply = xcb_get_property_reply(x, cookie, nullptr);
        // When the type differs, the server answers with the real type and no value, so such a
        // reply counts as not found.
        if (reply != nullptr && reply->type == type && reply->format == 32) {
            const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply));
            piece.found = true;
            // The value length is in bytes, four to an item. The items are copied out because the
            // values lie inside the reply, freed below.
            piece.items.assign(values, values + xcb_get_property_value_length(reply) / 4);
            piece.bytesAfter = reply->bytes_after;
        }
        free(reply);
        return piece;
    });
}

void X11Properties::SendToWindowManager(
    xcb_connection_t* x, xcb_window_t window, xcb_atom_t type, const std::vector<uint32_t>& items)
{
    if (x == nullptr || window == XCB_WINDOW_NONE || type == XCB_ATOM_NONE)
        return;
    xcb_client_message_event_t message;
    // Items the caller does not give go out as zero.
    memset(&message, 0, sizeof(message));
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    for (size_t i = 0; i < items.size() && i < 5; ++i)
        message.data.data32[i] = items[i];
    // The event goes to the root window, while its window field names the window it is about. The
    // two masks deliver it to clients that selected them there, as a window manager does. No
    // answer comes back.
    xcb_send_event(x, 0, Root(x), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char*>(&message));
    xcb_flush(x);
}
