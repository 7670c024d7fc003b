#include "ui/WindowActivation.h"

#include "lockdown/X11InputFocus.h"
#include "lockdown/X11Properties.h"
#include "lockdown/X11Stacking.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <algorithm>

namespace WindowActivation {

namespace {

// The looks at the window asked for: the wait before each (the first is look 0), short at first
// and twice as long each time up to most of a second, so that a quick window system is seen done
// soon and a slow one on a busy machine is looked at again for seconds; and how many at most.
int lookDelay(int look)
{
    return std::min(50 << std::clamp(look, 0, 8), 800);
}
constexpr int kLooks = 16;

// The modal window that blocks the window (a box over the program, a sheet over the window); null
// when none does.
QWindow* blockedBy(const QWindow* window)
{
    QWindow* modal = QGuiApplication::modalWindow();
    if (modal == nullptr || modal == window || !modal->isVisible())
        return nullptr;
    if (modal->modality() == Qt::ApplicationModal)
        return modal;
    for (const QWindow* over = modal->transientParent(); over != nullptr; over = over->transientParent()) {
        if (over == window)
            return modal;
    }
    return nullptr;
}

class Follower : public QObject
{
public:
    explicit Follower(QObject* parent)
        : QObject(parent)
    {
        myLookTimer.setSingleShot(true);
        connect(&myLookTimer, &QTimer::timeout, this, &Follower::Look);
    }

    void LookNow()
    {
        if (!myLookTimer.isActive())
            return;
        myLookTimer.stop();
        Look();
    }

    void Follow(QWindow* window)
    {
        if (myWindow)
            myWindow->removeEventFilter(this);
        myWindow = window;
        myFocusBefore = QGuiApplication::focusWindow();
        myLooks = 0;
        myLookTimer.stop();
        // A window the window system has not shown yet is asked for once it has: Qt would keep the
        // request until then and make it however many other windows were asked for meanwhile. A
        // window manager takes such a late request to raise the window too: the start window that
        // came back as the teacher's connection was lost, asked for as it showed, stood over the
        // test window's notice shown right after it, which had been asked for in its place.
        if (window != nullptr && window->isVisible() && !window->isExposed()) {
            window->installEventFilter(this);
            return;
        }
        if (Ask(false))
            myLookTimer.start(lookDelay(0));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && watched == myWindow && myWindow->isExposed()) {
            myWindow->removeEventFilter(this);
            // After Qt's own handling of the event, which the window is exposed for.
            QTimer::singleShot(0, this, [this, shown = myWindow] {
                if (shown == myWindow && Ask(false))
                    myLookTimer.start(lookDelay(0));
            });
        }
        return false;
    }

private:
    void Look()
    {
        if (Ask(true) && ++myLooks < kLooks)
            myLookTimer.start(lookDelay(myLooks));
    }

    // Asks for the keyboard for the window (or the box over it) unless it has it, the first time
    // or again; false when there is nothing more to ask for: it has it, or the window went.
    bool Ask(bool again)
    {
        QWindow* window = myWindow;
        if (window == nullptr || !window->isVisible())
            return false;
        QWindow* wanted = window;
        if (QWindow* box = blockedBy(window))
            wanted = box;
        // On X11 the X server's input focus says where keys go; Qt's focus window follows what the
        // X server told it, which it may have read late, after the focus had moved on, and what Qt
        // asked a window manager for, which the window manager may not have done (yet).
        const QWindow* focus = QGuiApplication::focusWindow();
        const bool hasIt = X11Properties::HasInputFocus(wanted);
        if (focus == wanted && (hasIt || X11Properties::Connection() == nullptr)) {
            if (again)
                return false;
            // Asked for anew while Qt takes it for the active window already: the request for the
            // window asked for before may still be on its way (the window system delivers it late on
            // a busy machine), and only a later request stands over it.
            wanted->requestActivate();
            return true;
        }
        // Another window of the program took the keyboard since the window was asked for.
        if (again && focus != nullptr && focus != wanted && focus != myFocusBefore && focus->isVisible())
            return true;
        if (hasIt) {
            // It has the keyboard, and Qt never heard: the X server would say no more.
            X11InputFocus::TellQtOfTheFocus(wanted);
        } else if (!again) {
            // Qt's own request, as every other of the program's: the X server takes the requests in
            // the order made, the latest standing.
            wanted->requestActivate();
        } else if (X11Stacking::WindowManagerRuns() || !X11InputFocus::WithAnotherProgram()) {
            // Asked again, past whatever kept Qt's request from standing: a window manager decides
            // where the keyboard goes (it may park it on a window of its own meanwhile); without one
            // another program's window that took it since keeps it.
            X11InputFocus::Activate(wanted);
        }
        return true;
    }

    QPointer<QWindow> myWindow;
    // The program's window that had the keyboard when the window was asked for: it still may
    // (its request went astray); another that has it since was chosen.
    QPointer<QWindow> myFocusBefore;
    QTimer myLookTimer;
    int myLooks = 0;
};

QPointer<Follower>& theFollower()
{
    static QPointer<Follower> follower;
    return follower;
}

} // namespace

void Activate(QWindow* window)
{
    QPointer<Follower>& follower = theFollower();
    if (window == nullptr || qApp == nullptr)
        return;
    if (follower == nullptr)
        follower = new Follower(qApp);
    follower->Follow(window);
}

void LookNowForTesting()
{
    if (Follower* follower = theFollower())
        follower->LookNow();
}

} // namespace WindowActivation
