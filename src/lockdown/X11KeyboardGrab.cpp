#include "lockdown/X11KeyboardGrab.h"

#include "lockdown/X11InputFocus.h"
#include "lockdown/X11Properties.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>
#include <xcb/xinput.h>

namespace {

// The master keyboards of the display (one, unless the desktop pairs more pointers with keyboards
// of their own); none where the X server has no version 2 of the X Input extension. The X server
// answers the extension's version 2 requests once the connection said it speaks it, which Qt did
// as it connected where the server has it; where it did not, the query finds none.
QList<uint16_t> masterKeyboards(xcb_connection_t* x, uint8_t* opcode)
{
    QList<uint16_t> keyboards;
    const xcb_query_extension_reply_t* input = xcb_get_extension_data(x, &xcb_input_id);
    if (input == nullptr || !input->present)
        return keyboards;
    xcb_input_xi_query_device_reply_t* devices = xcb_input_xi_query_device_reply(
        x, xcb_input_xi_query_device(x, XCB_INPUT_DEVICE_ALL_MASTER), nullptr);
    if (devices == nullptr)
        return keyboards;
    for (xcb_input_xi_device_info_iterator_t it = xcb_input_xi_query_device_infos_iterator(devices);
         it.rem > 0; xcb_input_xi_device_info_next(&it))
        if (it.data->type == XCB_INPUT_DEVICE_TYPE_MASTER_KEYBOARD)
            keyboards.append(it.data->deviceid);
    free(devices);
    *opcode = input->major_opcode;
    return keyboards;
}

// Has the X server report the changes of its device hierarchy (a master keyboard added or removed)
// to the program's connection. A selection on the root window replaces what the connection selected
// there before for the same devices (Qt selects some of the extension's events there itself): those
// are kept.
void watchHierarchy(xcb_connection_t* x, xcb_window_t root)
{
    // The selection as the request carries it: a word of the device and the mask's length in words,
    // then the mask.
    std::vector<uint32_t> selection { 0 };
    xcb_input_xi_get_selected_events_reply_t* reply
        = xcb_input_xi_get_selected_events_reply(x, xcb_input_xi_get_selected_events(x, root), nullptr);
    if (reply != nullptr) {
        for (xcb_input_event_mask_iterator_t it = xcb_input_xi_get_selected_events_masks_iterator(reply);
             it.rem > 0; xcb_input_event_mask_next(&it))
            if (it.data->deviceid == XCB_INPUT_DEVICE_ALL)
                selection.insert(selection.end(), xcb_input_event_mask_mask(it.data),
                    xcb_input_event_mask_mask(it.data) + it.data->mask_len);
    }
    free(reply);
    if (selection.size() < 2)
        selection.push_back(0);
    selection[1] |= XCB_INPUT_XI_EVENT_MASK_HIERARCHY;
    const xcb_input_event_mask_t head { XCB_INPUT_DEVICE_ALL, static_cast<uint16_t>(selection.size() - 1) };
    static_assert(sizeof head == sizeof selection[0]);
    std::memcpy(selection.data(), &head, sizeof head);
    xcb_input_xi_select_events(x, root, 1, reinterpret_cast<const xcb_input_event_mask_t*>(selection.data()));
    xcb_flush(x);
}

} // namespace

X11KeyboardGrab::X11KeyboardGrab(QObject* owner)
    : QObject(owner)
{
    myRetry.setSingleShot(true);
    // The X server answers a take at once: a few dozen tries a second cost nothing, and another
    // client's grab ending leaves the keyboard free for no longer than the wait.
    myRetry.setInterval(20);
    connect(&myRetry, &QTimer::timeout, this, &X11KeyboardGrab::Take);
    xcb_connection_t* x = X11Properties::Connection();
    if (x == nullptr)
        return;
    myKeyboards = masterKeyboards(x, &myInputOpcode);
    if (myInputOpcode != 0)
        watchHierarchy(x, X11Properties::Root(x));
    QCoreApplication::instance()->installNativeEventFilter(this);
    // A pop-up of the program's closing lets go of a core grab as it hides.
    qApp->installEventFilter(this);
    // The keyboard back with the program after another program's window had it.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState now) {
        if (now == Qt::ApplicationActive)
            TakeSoon();
    });
}

X11KeyboardGrab::~X11KeyboardGrab()
{
    Release();
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

void X11KeyboardGrab::SetWindowForTheKeys(std::function<QWindow*()> window)
{
    myWindowForTheKeys = std::move(window);
}

void X11KeyboardGrab::Hold()
{
    // The master keyboards as they are now: the desktop may have added or removed some since the
    // last lock-down.
    if (xcb_connection_t* x = X11Properties::Connection(); x != nullptr && myInputOpcode != 0)
        myKeyboards = masterKeyboards(x, &myInputOpcode);
    myWanted = true;
    Take();
}

void X11KeyboardGrab::Release()
{
    const bool wanted = std::exchange(myWanted, false);
    myRetry.stop();
    const bool held = std::exchange(myHeld, false);
    // With more than one keyboard a take may have had some of them: each is let go (letting go of
    // a grab the program does not hold does nothing).
    if (myKeyboards.isEmpty() ? !held : !wanted)
        return;
    xcb_connection_t* x = X11Properties::Connection();
    if (x == nullptr)
        return;
    if (myKeyboards.isEmpty())
        xcb_ungrab_keyboard(x, XCB_CURRENT_TIME);
    for (const uint16_t keyboard : std::as_const(myKeyboards))
        xcb_input_xi_ungrab_device(x, XCB_CURRENT_TIME, keyboard);
    xcb_flush(x);
}

bool X11KeyboardGrab::eventFilter(QObject* watched, QEvent* event)
{
    if (!myWanted)
        return false;
    // The event's kind first, and the object only when needed: a window of the web engine's, or
    // an object being destroyed, is asked nothing.
    if (event->type() == QEvent::FocusIn) {
        // With the core grab: as the last pop-up closes, Qt asks the X server to let go of the
        // keyboard and gives the focus back to the active window's control (the pop-up's reason),
        // and the take made now reaches the X server soon behind the letting go. With the
        // extension's grab Qt's letting go did nothing, and the take finds the keyboard held.
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason)
            Take();
    } else if (event->type() == QEvent::Hide && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->windowType() == Qt::Popup) {
        // A pop-up closed without a window in front to give the focus back to.
        Take();
    }
    return false;
}

bool X11KeyboardGrab::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (!myWanted || eventType != "xcb_generic_event_t")
        return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    if (KeyToTheFocusWindow(message))
        return false;
    if (HierarchyChanged(message))
        return false;
    switch (event->response_type & 0x7F) {
    case XCB_FOCUS_OUT:
        // The program's own grab taken: the window with the input focus keeps it, and the keys
        // come to it as before. Qt, told, took the window for one without the keyboard: no
        // window of the program was active while the quiz was locked, and no move of the
        // keyboard in it reached a screen reader.
        if (myHeld && reinterpret_cast<const xcb_focus_out_event_t*>(event)->mode == XCB_NOTIFY_MODE_GRAB)
            return true;
        break;
    case XCB_FOCUS_IN:
        // A grab ended (Qt's own, as a pop-up closed; the program's core grab, let go by Qt): the
        // window with the input focus is told so.
        if (reinterpret_cast<const xcb_focus_in_event_t*>(event)->mode == XCB_NOTIFY_MODE_UNGRAB)
            TakeSoon();
        break;
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE: {
        // A key reported to the grab's window: the input focus is elsewhere (a window manager may
        // keep it on a window of its own after it showed a window again, while the program still
        // takes itself for the active one). The key goes to the program's window that is to have
        // the keyboard, as the student means it.
        auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
        xcb_connection_t* x = X11Properties::Connection();
        if (myHeld && x != nullptr && key->event == X11Properties::Root(x))
            if (const xcb_window_t window = WindowForAKey(); window != XCB_WINDOW_NONE)
                key->event = window;
        break;
    }
    default:
        break;
    }
    return false;
}

void X11KeyboardGrab::TakeSoon()
{
    if (!myWanted || myTakeQueued)
        return;
    myTakeQueued = true;
    QTimer::singleShot(0, this, [this] {
        myTakeQueued = false;
        Take();
    });
}

void X11KeyboardGrab::Take()
{
    xcb_connection_t* x = X11Properties::Connection();
    if (!myWanted || x == nullptr)
        return;
    const xcb_window_t root = X11Properties::Root(x);
    bool held = true;
    if (myKeyboards.isEmpty()) {
        // The core grab moves to Qt's pop-up while one is open, which hands the keys on to it; the
        // pop-up's closing has it taken again.
        if (QApplication::activePopupWidget() != nullptr)
            return;
        xcb_grab_keyboard_reply_t* reply = xcb_grab_keyboard_reply(x,
            xcb_grab_keyboard(x, 1, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
            nullptr);
        held = reply != nullptr && reply->status == XCB_GRAB_STATUS_SUCCESS;
        free(reply);
    } else {
        // The keys the X server does not report to a window of the program come to the grab, as
        // the extension's events.
        const uint32_t keys = XCB_INPUT_XI_EVENT_MASK_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_KEY_RELEASE;
        QList<xcb_input_xi_grab_device_cookie_t> takes;
        for (const uint16_t keyboard : std::as_const(myKeyboards))
            takes.append(xcb_input_xi_grab_device(x, root, XCB_CURRENT_TIME, XCB_CURSOR_NONE, keyboard,
                XCB_INPUT_GRAB_MODE_22_ASYNC, XCB_INPUT_GRAB_MODE_22_ASYNC, XCB_INPUT_GRAB_OWNER_OWNER, 1,
                &keys));
        for (const xcb_input_xi_grab_device_cookie_t take : std::as_const(takes)) {
            xcb_input_xi_grab_device_reply_t* reply = xcb_input_xi_grab_device_reply(x, take, nullptr);
            held = held && reply != nullptr && reply->status == XCB_GRAB_STATUS_SUCCESS;
            free(reply);
        }
    }
    myHeld = held;
    // Another client holds it (or the X server refused the take for a moment: a frozen keyboard, a
    // time it took for stale): tried again in a while, however many events asked for a take
    // meanwhile.
    if (!myHeld)
        myRetry.start();
}

bool X11KeyboardGrab::HierarchyChanged(const void* message)
{
    const auto* event = static_cast<const xcb_ge_generic_event_t*>(message);
    if (myInputOpcode == 0 || (event->response_type & 0x7F) != XCB_GE_GENERIC
        || event->extension != myInputOpcode || event->event_type != XCB_INPUT_HIERARCHY)
        return false;
    const auto* change = static_cast<const xcb_input_hierarchy_event_t*>(message);
    constexpr uint32_t kMasters
        = XCB_INPUT_HIERARCHY_MASK_MASTER_ADDED | XCB_INPUT_HIERARCHY_MASK_MASTER_REMOVED;
    xcb_connection_t* x = X11Properties::Connection();
    if ((change->flags & kMasters) == 0 || x == nullptr)
        return true;
    // A keyboard removed is gone with its grab, and is let go of no more; one added is taken at
    // once, with the others, which the program holds already (a take of a keyboard it holds
    // changes nothing).
    myKeyboards = masterKeyboards(x, &myInputOpcode);
    Take();
    return true;
}

bool X11KeyboardGrab::KeyToTheFocusWindow(void* message)
{
    auto* event = static_cast<xcb_ge_generic_event_t*>(message);
    if (myInputOpcode == 0 || (event->response_type & 0x7F) != XCB_GE_GENERIC
        || event->extension != myInputOpcode
        || (event->event_type != XCB_INPUT_KEY_PRESS && event->event_type != XCB_INPUT_KEY_RELEASE))
        return false;
    const auto* key = static_cast<const xcb_input_key_press_event_t*>(message);
    xcb_key_press_event_t core;
    std::memset(&core, 0, sizeof core);
    core.response_type = key->event_type == XCB_INPUT_KEY_PRESS ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
    core.detail = static_cast<xcb_keycode_t>(key->detail);
    core.sequence = key->sequence;
    core.time = key->time;
    core.root = key->root;
    core.event = key->event;
    core.child = key->child;
    // Whole pixels, from the extension's 16.16 fixed point.
    core.root_x = static_cast<int16_t>(key->root_x >> 16);
    core.root_y = static_cast<int16_t>(key->root_y >> 16);
    core.event_x = static_cast<int16_t>(key->event_x >> 16);
    core.event_y = static_cast<int16_t>(key->event_y >> 16);
    // The core state: the modifiers in force, and the keyboard group in bits 13 and 14.
    core.state = static_cast<uint16_t>((key->mods.effective & 0xFF) | ((key->group.effective & 0x3) << 13));
    core.same_screen = 1;
    if (myHeld)
        if (const xcb_window_t window = WindowForAKey(); window != XCB_WINDOW_NONE)
            core.event = window;
    // The event read as the core one from here on: an extension event is longer, never shorter.
    std::memcpy(message, &core, sizeof core);
    return true;
}

uint32_t X11KeyboardGrab::WindowForAKey()
{
    QWindow* window = myWindowForTheKeys ? myWindowForTheKeys() : nullptr;
    if (window == nullptr)
        return X11Properties::IdOf(QGuiApplication::focusWindow());
    // The key reaches the window whatever Qt takes for the active one (it goes to the window's
    // focus widget); the quiz's own keys act only in the active window. Qt's word comes through
    // the X server, after this key: a key that acts in the window alone (Ctrl+.) acts from the
    // next on.
    if (QGuiApplication::focusWindow() != window)
        X11InputFocus::TellQtOfTheFocus(window);
    return X11Properties::IdOf(window);
}
