#pragma once

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>

class QWindow;

// The keyboard held by the program while a lock-down is on, on an X11 display: an active grab of
// the keyboard, so that no other client's binding acts on a key (a window manager's keys to kill,
// shade, leave full screen, run a program, switch windows or workspaces; its window switcher and
// menus, which grab the keyboard themselves, cannot). The grab is the root window's with the
// program's own events reported as ever: a key typed in a window of the program goes to that
// window; one the X server reports to the root window (the input focus is on a window that is not
// the program's, as a window manager may leave it, or on the root window itself) is handed to the
// program's window with the keyboard. The root window is always viewable, so the grab does not end as a
// window of the program is hidden or unmapped by the window manager.
//
// The grab is the X Input extension's (version 2) grab of the keyboard device, not the core
// protocol's. Qt takes the keyboard for its own pop-ups (menus, combo box lists, the web views'
// selection lists) with a core grab and lets it go as the last one closes, on the program's own
// connection: a core grab of the program's would move to the pop-up and be let go with it, and
// the keyboard was free from Qt's letting go until the program took it again, which on a busy
// machine another client trying all the while did take (a window manager's kill key pressed then
// killed the quiz), and free for as long as a pop-up stayed open when Qt's grab for it failed
// (Qt lets the keyboard go when it cannot have the pointer too). The X server lets a core grab
// neither take over nor end a grab of the other kind: Qt's grab for a pop-up fails while the
// program holds the keyboard, Qt then hands the keys to the pop-up itself (they come to the
// program's window with the keyboard, as ever), and its letting go lets go of nothing. So the
// keyboard is held at every moment, a pop-up open or not, however many come and go. Where the X
// server has no such extension the grab is the core one, taken back as each pop-up closes.
//
// A key the X server reports to the grab itself (the input focus is on no window of the program)
// comes as the extension's event; it is handed to the program's window that is to have the
// keyboard (the holder names it: the window in front, or a box open over it) as the core event Qt
// reads. Not to the window Qt takes for the active one: another program that took the input focus
// has Qt take none within a moment, long before the program may put the focus back (a few times a
// second at most, so that it trades no loop with a program that takes it again and again), and
// every key typed meanwhile went nowhere. Qt is told that the window is the active one again, so
// that the quiz's own keys (Ctrl+.) act and a screen reader follows it.
//
// Every master keyboard of the display is held (a desktop may pair keyboards of their own with
// more pointers, each with its own focus): those there as the grab is taken, and one added while it
// is held, taken as the X server tells of it, for the program follows the server's device
// hierarchy meanwhile. One removed is gone with its grab and forgotten; the others stay held.
//
// Nothing else makes the program let go, so a take that succeeds is never repeated in a loop. A
// grab another client holds (a window manager's menu open as the lock-down begins) makes the take
// fail: it is tried again at once, many times a second, until it succeeds or the program lets go.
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

    // The window a key the X server reports to the grab itself goes to while the keyboard is held;
    // where it names none, the one Qt takes for the active window.
    void SetWindowForTheKeys(std::function<QWindow*()> window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    // Takes the keyboard again once the event loop turns, unless that is on its way.
    void TakeSoon();
    void Take();
    // A key the X server reported to the grab as the extension's event, made the core event of the
    // program's window that is to have the keyboard; false when it is no such key.
    bool KeyToTheFocusWindow(void* message);
    // The window that is to have a key reported to the grab itself, the X server's id of it
    // (XCB_WINDOW_NONE for none); Qt is told that it is the active window where it takes another
    // or none.
    uint32_t WindowForAKey();
    // A change of the X server's device hierarchy, followed while the program holds the keyboard;
    // false when the event is no such change.
    bool HierarchyChanged(const void* message);

    std::function<QWindow*()> myWindowForTheKeys;
    bool myWanted = false;
    bool myHeld = false;
    bool myTakeQueued = false;
    // The X Input extension's major opcode and the master keyboards it grabs, as the device
    // hierarchy has them now while the keyboard is held; none where the server has no version 2 of
    // it.
    uint8_t myInputOpcode = 0;
    QList<uint16_t> myKeyboards;
    // While another client holds the keyboard: the failed takes, many a second.
    QTimer myRetry;
};
