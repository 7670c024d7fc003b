#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QTimer>

// The keyboard held by the program while a lock-down is on, on an X11 display: an active grab of
// the keyboard, so that no other client's binding acts on a key (a window manager's keys to kill,
// shade, leave full screen, run a program, switch windows or workspaces; its window switcher and
// menus, which grab the keyboard themselves, cannot). The grab is the root window's with the
// program's own events reported as ever: a key typed in a window of the program goes to that
// window; one the X server reports to the root window (the input focus is on a window that is not
// the program's, as a window manager may leave it) is handed to the program's window with the
// keyboard. The root window is always viewable, so the grab does not end as a window of the
// program is hidden or unmapped by the window manager.
//
// Qt takes the keyboard for its own pop-ups (menus, combo box lists, the web views' selection
// lists), which moves the program's grab to the pop-up, and lets it go as the last one closes: the
// program takes it back there and then, before Qt's letting go reaches the X server, so that no
// other client can have it in between, however many pop-ups come and go. Nothing else makes the
// program let go, so a take that succeeds is never repeated in a loop. A grab another client holds
// (a window manager's menu open as the lock-down begins) makes the take fail: it is tried again a
// few times a second until it succeeds or the program lets go.
//
// Taking the grab, the X server tells the window with the input focus that it lost it to the
// grab, though it keeps it and the keys still come to it; told, Qt took no window for the active
// one, and no move of the keyboard in the locked quiz reached a screen reader. That word is kept
// from Qt.
//
// What no client can hold stays: the X server's own keys (virtual terminals with Ctrl+Alt+F-keys,
// the server's kill key where enabled). The X server lets go of the grab when the program's
// connection ends, whatever ends the process. On Wayland and the offscreen platform nothing is
// grabbed: there the compositor alone decides where keys go.
class X11KeyboardGrab : public QObject, public QAbstractNativeEventFilter
{
public:
    explicit X11KeyboardGrab(QObject* owner);
    ~X11KeyboardGrab() override;

    // Takes the keyboard now, and again whenever it is lost, until Release.
    void Hold();
    // Lets it go.
    void Release();

    // Whether the program holds the keyboard now, as far as it knows.
    bool Held() const { return myHeld; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    // Takes the keyboard again once the event loop turns, unless that is on its way.
    void TakeSoon();
    void Take();

    bool myWanted = false;
    bool myHeld = false;
    bool myTakeQueued = false;
    // While another client holds the keyboard: the failed takes, a few a second.
    QTimer myRetry;
};
