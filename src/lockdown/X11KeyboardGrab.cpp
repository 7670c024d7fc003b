#include "lockdown/X11KeyboardGrab.h"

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

X11KeyboardGrab::X11KeyboardGrab(QObject* owner)
    : QObject(owner)
{
    myRetry.setSingleShot(true);
    myRetry.setInterval(200);
    connect(&myRetry, &QTimer::timeout, this, &X11KeyboardGrab::Take);
    if (X11Properties::Connection() == nullptr)
        return;
    QCoreApplication::instance()->installNativeEventFilter(this);
    // A pop-up of the program's closing lets go of the keyboard as it hides.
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

void X11KeyboardGrab::Hold()
{
    myWanted = true;
    Take();
}

void X11KeyboardGrab::Release()
{
    myWanted = false;
    myRetry.stop();
    if (!myHeld)
        return;
    myHeld = false;
    xcb_connection_t* x = X11Properties::Connection();
    if (x == nullptr)
        return;
    xcb_ungrab_keyboard(x, XCB_CURRENT_TIME);
    xcb_flush(x);
}

bool X11KeyboardGrab::eventFilter(QObject* watched, QEvent* event)
{
    if (!myWanted)
        return false;
    // The event's kind first, and the object only when needed: a window of the web engine's, or
    // an object being destroyed, is asked nothing.
    if (event->type() == QEvent::FocusIn) {
        // As the last pop-up closes, Qt asks the X server to let go of the keyboard and, before
        // that request leaves the program, gives the focus back to the active window's control
        // (the pop-up's reason): the take made now reaches the X server right behind the letting
        // go, with no moment between them for another client. One pop-up closing while another
        // stays open passes the focus too, and Qt's grab with it: Take leaves that one alone.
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
        // A grab ended (Qt's own, as a pop-up closed; the program's, let go by Qt): the window with
        // the input focus is told so.
        if (reinterpret_cast<const xcb_focus_in_event_t*>(event)->mode == XCB_NOTIFY_MODE_UNGRAB)
            TakeSoon();
        break;
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE: {
        // A key reported to the grab's window: the input focus is elsewhere (a window manager may
        // keep it on a window of its own after it showed a window again, while the program still
        // takes itself for the active one). The key goes to the program's window with the
        // keyboard, as the student means it.
        auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
        xcb_connection_t* x = X11Properties::Connection();
        if (myHeld && x != nullptr && key->event == X11Properties::Root(x))
            if (const xcb_window_t focus = X11Properties::IdOf(QGuiApplication::focusWindow());
                focus != XCB_WINDOW_NONE)
                key->event = focus;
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
    // Qt holds it for its pop-up meanwhile, which hands the keys on to the pop-up; the pop-up's
    // closing has it taken again.
    if (QApplication::activePopupWidget() != nullptr)
        return;
    xcb_grab_keyboard_reply_t* reply = xcb_grab_keyboard_reply(x,
        xcb_grab_keyboard(
            x, 1, X11Properties::Root(x), XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
        nullptr);
    myHeld = reply != nullptr && reply->status == XCB_GRAB_STATUS_SUCCESS;
    free(reply);
    // Another client holds it: tried again in a while, however many events asked for a take
    // meanwhile.
    if (!myHeld)
        myRetry.start();
}
