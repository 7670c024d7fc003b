#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>

class QWidget;

// Keeps a box from taking a key that was held down before it came up. A held key repeats: the
// window system sends it again and again (on X11 a release and a press each time, forty times a
// second) to whichever window has the keyboard, so a box that comes up under a held Return or
// Escape would take the first repeat for the student's answer and go before anyone read it. A key
// left down on the X server (a keyboard's stuck key, a release that went to a window already gone)
// would take down every box that followed. In the guarded window a repeat counts only once the
// window has had the key's own first press. A repeat is a press the platform marks as one, or a
// press with the time of the release just before it: X11 sends the two together, with one time,
// and Qt, which looks for the press behind each release, does not always find it in time.
class HeldKeyGuard : public QObject
{
public:
    // Guards the window from now on, for as long as it lives: made before the window shows, it
    // sees the releases of a key the student holds as the window comes up.
    static void Install(QWidget* window);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit HeldKeyGuard(QWidget* window);

    // Whether the event's receiver is the guarded window or a control in it.
    bool IsInWindow(QObject* receiver) const;

    QPointer<QWidget> myWindow;
    // By key: the time of its last release, wherever it went.
    QHash<quint32, quint64> myLastRelease;
    // The keys whose first press the window had: their repeats are the student's.
    QSet<quint32> myPressedHere;
};
