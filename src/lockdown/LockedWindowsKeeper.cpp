// The keeper's watch, its stacking of the windows in front of their shields and its keyboard. What
// it brings back of what the window manager hid or took away is in LockedWindowsKeeperBringBack.cpp.
#include "lockdown/LockedWindowsKeeper.h"

#include "lockdown/X11InputFocus.h"
#include "lockdown/X11KeyboardGrab.h"
#include "lockdown/X11Properties.h"
#include "lockdown/X11Stacking.h"
#include "lockdown/X11WindowStates.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <optional>
#include <utility>

namespace {

// Whether Qt itself tells the window manager which window this one is transient for (from its
// transient parent, as it maps it): dialogs, tool windows and the like, not ordinary windows.
bool transientByKind(const QWidget* window)
{
    switch (window->windowType()) {
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Tool:
    case Qt::SplashScreen:
    case Qt::ToolTip:
    case Qt::Drawer:
    case Qt::Popup:
        return true;
    default:
        return false;
    }
}

} // namespace

LockedWindowsKeeper::LockedWindowsKeeper(QObject* parent)
    : QObject(parent)
    , myKeyboard(new X11KeyboardGrab(this))
{
    qApp->installEventFilter(this);
    // A key the grab gets while the X input focus is on none of the program's windows goes where
    // the keyboard is put back.
    myKeyboard->SetWindowForTheKeys([this]() -> QWindow* {
        QWidget* window = myCaptured ? WindowForTheKeyboard() : nullptr;
        return window != nullptr ? window->windowHandle() : nullptr;
    });
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
        if (window == nullptr)
            return;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->windowHandle() != window)
                continue;
            if (!IsShield(widget))
                myLastActive = widget;
            else if (myCaptured)
                // A window manager that gave a shield the keyboard gives it back.
                FrontWindowsAboveShields();
        }
    });
    // The window manager restacked the windows (a window switcher, another program's window), or
    // took one in.
    X11Stacking::WatchStacking(this, [this] {
        QMetaObject::invokeMethod(
            this, [this] { ShieldsBelowTheirWindows(); }, Qt::QueuedConnection);
        LookForWhatTheWindowManagerHid();
    });
    // It minimised a window, showed the desktop, went to another workspace or changed a state.
    X11WindowStates::WatchWindowManager(this, [this](X11WindowStates::Change change) {
        if (change == X11WindowStates::Change::Workspace)
            myWorkspaceChanged = true;
        LookForWhatTheWindowManagerHid();
    });
    // The X input focus left a window of the program (another program or the window manager took
    // it, or the window closed).
    X11InputFocus::WatchFocusLeaving(this, [this] {
        if (!myCaptured || myFocusQueued)
            return;
        myFocusQueued = true;
        QMetaObject::invokeMethod(
            this, [this] { FocusBackToTheFrontWindow(); }, Qt::QueuedConnection);
    });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState now) {
        // Another program's window took the keyboard (a new window focused as it appears, a
        // window switcher): it stands under the shields, where the student cannot see it.
        if (now == Qt::ApplicationInactive && myCaptured)
            QMetaObject::invokeMethod(
                this, [this] { FrontWindowsAboveShields(); }, Qt::QueuedConnection);
    });
}

LockedWindowsKeeper::~LockedWindowsKeeper() = default;

int LockedWindowsKeeper::LookDelay(int look)
{
    return std::min(50 << std::clamp(look, 0, 8), 800);
}

void LockedWindowsKeeper::SetCaptured(bool captured)
{
    myCaptured = captured;
    if (captured) {
        myKeyboard->Hold();
        // The program's windows that were above the shields before stay above them.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (IsKept(window) && window->isVisible()) {
                KeepAboveShieldOnceShown(window, 40);
                window->raise();
            }
        }
        return;
    }
    myKeyboard->Release();
    LetGoOfEveryWindow();
    myShields.clear();
    myRestacks.Reset();
    myBringBacks.Reset();
    myFocusReturns.Reset();
    myLookQueued = false;
    myWorkspaceChanged = false;
    mySettling = false;
    mySettleLooks = 0;
    mySettledLooks = 0;
    myFillingScreen.clear();
}

void LockedWindowsKeeper::AddShield(QWidget* shield, QScreen* screen)
{
    myShields.removeIf([](const Shield& kept) { return kept.window.isNull(); });
    myShields.append({ shield, screen });
}

void LockedWindowsKeeper::Keep(QWidget* window)
{
    myKept.removeIf([](const QPointer<QWidget>& kept) { return kept.isNull(); });
    if (!myKept.contains(window))
        myKept.append(window);
    // The full-screen state asked for before the keeper knew the window.
    if (!window->property(kWantsFullScreenProperty).isValid())
        window->setProperty(kWantsFullScreenProperty, bool(window->windowState() & Qt::WindowFullScreen));
    KeepAboveShieldOnceShown(window, 40);
}

void LockedWindowsKeeper::Showing(QWidget* window)
{
    if (!myCaptured)
        return;
    // The window system writes the window's own hints as it maps it, after this.
    DialogAboveItsWindow(window);
    myPlacesToConfirm.removeIf([](const QPointer<QWidget>& shown) { return shown.isNull(); });
    if (!myPlacesToConfirm.contains(window))
        myPlacesToConfirm.append(window);
}

void LockedWindowsKeeper::LetGo(QWidget* window)
{
    myKept.removeAll(window);
    myPlacesToConfirm.removeAll(window);
    if (myAboveShields.removeAll(window))
        X11Stacking::ClearTransientFor(window->windowHandle());
    BackOnOneWorkspace(window);
}

bool LockedWindowsKeeper::eventFilter(QObject* watched, QEvent* event)
{
    // The event's kind first: an object being destroyed is asked nothing.
    if ((event->type() != QEvent::WindowStateChange && event->type() != QEvent::MouseButtonPress
            && event->type() != QEvent::Move && event->type() != QEvent::Hide)
        || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::Hide) {
        // A window of the program closed (a pop-up of the quiz's page, a box, a notice): the
        // keyboard goes back to the window in front. Qt's own pop-ups (lists, menus) never had it.
        if (myCaptured && widget->isWindow() && widget->windowType() != Qt::Popup
            && widget->windowType() != Qt::ToolTip && !IsShield(widget) && !myKeyboardQueued) {
            myKeyboardQueued = true;
            QMetaObject::invokeMethod(
                this, [this] { KeyboardToTheFrontWindow(); }, Qt::QueuedConnection);
        }
    } else if (event->type() == QEvent::Move) {
        // A window manager that moves a locked full-screen window (fluxbox, now and then, into its
        // frame below the title bar, long after it showed it full screen) has it looked at again.
        if (event->spontaneous() && myCaptured && widget->isWindow() && IsKept(widget)
            && (widget->windowState() & Qt::WindowFullScreen))
            FillScreenOnceShown(widget);
        // The window manager's first report of where it put a window shown (the window system's
        // move, not the program's own).
        if (event->spontaneous() && widget->isWindow() && myPlacesToConfirm.removeAll(widget) > 0) {
            QPointer<QWidget> moved(widget);
            QMetaObject::invokeMethod(
                this,
                [this, moved] {
                    if (moved)
                        ConfirmPlace(moved);
                },
                Qt::QueuedConnection);
        }
    } else if (event->type() == QEvent::WindowStateChange && widget->isWindow()) {
        // The program's own change says what it wants; the window manager's (spontaneous) may have
        // taken the full-screen state away.
        if (!event->spontaneous())
            widget->setProperty(kWantsFullScreenProperty, bool(widget->windowState() & Qt::WindowFullScreen));
        else if (myCaptured)
            LookForWhatTheWindowManagerHid();
    } else if (event->type() == QEvent::MouseButtonPress && myCaptured && IsShield(widget)) {
        // The shield stood in front of the program's windows after all: they come back.
        FrontWindowsAboveShields();
    }
    return false;
}

bool LockedWindowsKeeper::IsShield(const QWidget* window) const
{
    return std::any_of(myShields.cbegin(), myShields.cend(),
        [window](const Shield& shield) { return shield.window == window; });
}

bool LockedWindowsKeeper::IsKept(const QWidget* window) const
{
    return std::any_of(
        myKept.cbegin(), myKept.cend(), [window](const QPointer<QWidget>& kept) { return kept == window; });
}

// The shield of the window's screen, else one over another screen.
QWidget* LockedWindowsKeeper::ShieldOf(const QWidget* window) const
{
    QWidget* other = nullptr;
    for (const Shield& shield : myShields) {
        if (shield.window.isNull() || shield.screen.isNull())
            continue;
        if (shield.screen == window->screen())
            return shield.window;
        if (other == nullptr)
            other = shield.window;
    }
    return other;
}

QList<QWidget*> LockedWindowsKeeper::Shields() const
{
    QList<QWidget*> shields;
    for (const Shield& shield : myShields)
        if (shield.window)
            shields.append(shield.window);
    return shields;
}

// The windows the lock-down keeps shown, shields first.
QList<QWidget*> LockedWindowsKeeper::LockedWindows() const
{
    QList<QWidget*> windows = Shields();
    for (QWidget* window : QApplication::topLevelWidgets())
        if (IsKept(window) && window->isVisible() && window->windowHandle() != nullptr)
            windows.append(window);
    return windows;
}

// The program's window that stands in front during the lock-down: the one that last had the
// keyboard, else the first ordinary window shown above a shield.
QWidget* LockedWindowsKeeper::FrontWindow() const
{
    if (myLastActive && myLastActive->isVisible() && IsKept(myLastActive))
        return myLastActive;
    for (const QPointer<QWidget>& window : myAboveShields)
        if (window && window->isVisible())
            return window;
    return nullptr;
}

// Once the window manager shows the window as the program asked: a window locked down asks for the
// full-screen state as the lock-down lifts it, and a window manager may refuse the full-screen
// state to a window that is transient for another (xfwm4 does), but keeps it on a window that
// became transient after. A window manager that never answers gets the hint after a while.
void LockedWindowsKeeper::KeepAboveShieldOnceShown(QWidget* window, int triesLeft)
{
    QPointer<QWidget> lifted(window);
    QTimer::singleShot(triesLeft == 40 ? 0 : 50, this, [this, lifted, triesLeft] {
        if (!lifted || !myCaptured)
            return;
        const bool waitingForFullScreen = lifted->isVisible()
            && (lifted->windowState() & Qt::WindowFullScreen)
            && !X11Stacking::ShownFullScreen(lifted->windowHandle()) && X11Stacking::WindowManagerRuns();
        if (waitingForFullScreen && triesLeft > 0) {
            KeepAboveShieldOnceShown(lifted, triesLeft - 1);
            return;
        }
        KeepAboveShield(lifted);
        FillScreenOnceShown(lifted);
    });
}

// Stays-on-top alone leaves the stacking among the windows that stay on top to the window
// manager, which raises the shield above the program's windows when a window switcher or a click
// picks it. An ordinary window of the program is made transient for its screen's shield instead,
// which window managers keep in front of the shield as they raise or lower either.
void LockedWindowsKeeper::KeepAboveShield(QWidget* window)
{
    if (!myCaptured || IsShield(window) || transientByKind(window) || !window->isVisible() || !IsKept(window))
        return;
    QWidget* shield = ShieldOf(window);
    if (shield == nullptr || window->windowHandle() == nullptr || shield->windowHandle() == nullptr)
        return;
    X11Stacking::SetTransientFor(window->windowHandle(), shield->windowHandle());
    X11WindowStates::AskAbovePanels(window->windowHandle(), true);
    window->raise();
    if (myAboveShields.contains(window))
        return;
    myAboveShields.append(window);
    QMetaObject::invokeMethod(
        this, [this] { ShieldsBelowTheirWindows(); }, Qt::QueuedConnection);
}

// A window manager may show a window full screen where it stood in its frame, below the frame's
// title bar (fluxbox does, now and then, for a window that had a frame: the bar's height lower, its
// bottom off the screen, the shield showing above it). Asking for the screen's geometry again
// would be taken as leaving the full-screen state; a window placed so is shown full screen anew
// without a frame, which puts it where its screen is. The keeper looks until the window manager
// has shown the window full screen at its screen's corner: soon, then less and less often, a few
// seconds at most, so that one slow to place it on a busy machine is looked at again rather than
// once. A place off the corner is acted on once two looks in a row found the window there (a
// window manager may pass through such a place as it puts the window where it goes), and looked
// at again after. A window manager that moves the window later has the looks made again (the
// keeper's event filter); without a window manager the geometry is put right by the program.
void LockedWindowsKeeper::FillScreenOnceShown(QWidget* window, int look, QRect offBefore)
{
    if (look == 0) {
        myFillingScreen.removeIf([](const QPointer<QWidget>& looked) { return looked.isNull(); });
        if (myFillingScreen.contains(window))
            return;
        myFillingScreen.append(window);
    }
    QPointer<QWidget> shown(window);
    QTimer::singleShot(LookDelay(look), this, [this, shown, look, offBefore] {
        if (!shown)
            return;
        const auto done = [&] { myFillingScreen.removeAll(shown); };
        if (!myCaptured || !shown->isVisible() || !(shown->windowState() & Qt::WindowFullScreen)
            || shown->screen() == nullptr) {
            done();
            return;
        }
        const QRect screen = shown->screen()->geometry();
        // Where the X server has it: Qt's word may be a window manager's report from before.
        const std::optional<QPoint> place = X11WindowStates::PlaceOnScreen(shown->windowHandle());
        const QRect at(place.value_or(shown->geometry().topLeft()), shown->geometry().size());
        QRect off;
        if (X11Stacking::ShownFullScreen(shown->windowHandle()) && at.size() == screen.size()) {
            if (at.topLeft() == screen.topLeft()) {
                done();
                return;
            }
            off = at;
            if (off == offBefore) {
                // Without a window manager the geometry is all there is.
                if (X11Stacking::WindowManagerRuns())
                    X11WindowStates::ShowFullScreenUndecorated(shown->windowHandle());
                else
                    shown->setGeometry(screen);
                off = QRect();
            }
        }
        if (look + 1 >= kLooks) {
            done();
            return;
        }
        FillScreenOnceShown(shown, look + 1, off);
    });
}

// Not every window manager restacks a window as it becomes transient, nor after it lost the
// keyboard, nor takes a program's own raise (xfwm4 does none of these), and one maps a window above
// the windows transient for it (fluxbox). A shield the window manager's stacking shows above a
// window of the program is put below it: by the window manager, as a pager asks it to restack
// (openbox and fluxbox take that), else by mapping the shield again, which a window manager without
// it (xfwm4) stacks below the windows transient for it; that window fills the screen in front of
// it, so nothing shows meanwhile. A window manager that would keep it above all the same gets a few
// tries a second, not a loop. True when every shield stands below its windows.
bool LockedWindowsKeeper::ShieldsBelowTheirWindows()
{
    if (!myCaptured)
        return true;
    QSet<QWidget*> remapped;
    bool below = true;
    for (const QPointer<QWidget>& window : std::as_const(myAboveShields)) {
        QWidget* shield = window ? ShieldOf(window) : nullptr;
        if (shield == nullptr || remapped.contains(shield) || !window->isVisible() || !shield->isVisible()
            || !X11Stacking::StackedAbove(shield->windowHandle(), window->windowHandle()))
            continue;
        below = false;
        if (!myRestacks.Take()) {
            myRestacks.PutOff(this, [this] { ShieldsBelowTheirWindows(); });
            return false;
        }
        remapped.insert(shield);
        if (X11Stacking::RestackBelow(shield->windowHandle(), window->windowHandle()))
            continue;
        shield->hide();
        shield->show();
    }
    return below;
}

// A dialog or a floating window the program shows without a window of its own during the
// lock-down (a message box of the locked-down window, a pop-up the quiz's page opened, a link's
// browser window) belongs to the window in front: the window manager keeps it above that window,
// which a click on the window would raise over a window of the application's alone (Qt names the
// application's leader window as the one such a window stands for), and which the keeper raises
// as it brings the program's windows back. A floating window is what the student just opened: it
// has the keyboard, and keeps it as the keeper brings the windows back.
void LockedWindowsKeeper::DialogAboveItsWindow(QWidget* dialog)
{
    const bool floating = dialog->windowType() == Qt::Tool;
    if (dialog->windowType() != Qt::Dialog && dialog->windowType() != Qt::Sheet && !floating)
        return;
    QWindow* handle = dialog->windowHandle();
    QWidget* front = FrontWindow();
    if (handle == nullptr || handle->transientParent() != nullptr || front == nullptr || front == dialog)
        return;
    handle->setTransientParent(front->windowHandle());
    if (floating && !dialog->testAttribute(Qt::WA_ShowWithoutActivating)) {
        myLastActive = dialog;
        QPointer<QWidget> shown(dialog);
        QTimer::singleShot(0, this, [shown] {
            if (shown && shown->isVisible())
                shown->activateWindow();
        });
    }
}

// A window manager may report a place the window is not at: icewm, for a window it maps in the
// layer above the others, reports one off by its frame (19 px below the window, its title bar's
// height), and reports again only when it next moves the window. Qt believes the report, and the
// window's own pop-ups (a page's lists and menus) would open off by as much. Asking for the place
// the window is at moves nothing and has the window manager report it anew. A window shown full
// screen or maximised is left alone: asking for a place takes those states away.
void LockedWindowsKeeper::ConfirmPlace(QWidget* window)
{
    QWindow* handle = window->windowHandle();
    if (!myCaptured || handle == nullptr || !window->isVisible()
        || window->windowState() != Qt::WindowNoState)
        return;
    const std::optional<QPoint> place = X11WindowStates::PlaceOnScreen(handle);
    if (place && *place != handle->geometry().topLeft())
        handle->setPosition(*place);
}

// Brings the program's windows back in front of the shields, and the keyboard to the window that
// last had it.
void LockedWindowsKeeper::FrontWindowsAboveShields()
{
    if (!myCaptured)
        return;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (IsKept(window) && window->isVisible()) {
            KeepAboveShield(window);
            window->raise();
        }
    }
    if (QWidget* front = QApplication::activeModalWidget())
        front->activateWindow();
    else if ((front = FrontWindow()) != nullptr)
        front->activateWindow();
}

// After a window of the program closed, the keyboard with the window in front, unless it is with
// a window of the program still (another the student opened, a window manager's choice). A window
// manager gives the keyboard to a window as the one that had it closes, and is asked to give it to
// the one in front; without one the X server leaves it on the root window, where keys reach no
// window of the program and the quiz's keys ask nothing, and the program puts it on the window in
// front itself.
void LockedWindowsKeeper::KeyboardToTheFrontWindow()
{
    myKeyboardQueued = false;
    if (!myCaptured)
        return;
    QWidget* front = WindowForTheKeyboard();
    if (front == nullptr)
        return;
    QList<QWidget*> shown;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowHandle() != nullptr && !IsShield(window))
            shown.append(window);
    if (KeyboardWithTheProgram(shown))
        return;
    X11InputFocus::Activate(front->windowHandle());
}

// The window the keyboard goes back to: an open modal box first, else the window in front; null
// where that has no shown window.
QWidget* LockedWindowsKeeper::WindowForTheKeyboard() const
{
    QWidget* front = QApplication::activeModalWidget();
    if (front == nullptr)
        front = FrontWindow();
    if (front == nullptr || !front->isVisible() || front->windowHandle() == nullptr)
        return nullptr;
    return front;
}

// The X input focus left a window of the program while the quiz is locked. Unless it went to
// another window of the program, it is put back on the window in front at once, a window manager
// or not: any client may set the focus on a window of its own, and without a window manager
// nothing but the program moves it back. Put back at the X server's own time: asking Qt, or the
// window manager, comes to nothing where the other program's move was later than the last event
// the program read, or where the window manager chooses to leave it. The program's windows are
// raised over another program's window and the window manager asked to activate the one in front,
// as when the program hears it lost the keyboard. A few times a second at most: a client that
// takes it again and again gets no loop. Until it is back, the keys still come to the program's
// grab, which hands them to this same window (X11KeyboardGrab), and Qt is told at once that the
// window is the active one still: told that the focus left, Qt takes no window for the active one
// a moment later, and the quiz's own keys (Ctrl+.) asked nothing while the focus was away.
void LockedWindowsKeeper::FocusBackToTheFrontWindow()
{
    myFocusQueued = false;
    if (!myCaptured || X11InputFocus::WithTheProgram())
        return;
    QWidget* front = WindowForTheKeyboard();
    if (front == nullptr)
        return;
    X11InputFocus::TellQtOfTheFocus(front->windowHandle());
    if (!myFocusReturns.Take()) {
        myFocusReturns.PutOff(this, [this] { FocusBackToTheFrontWindow(); });
        return;
    }
    if (X11InputFocus::WithAnotherProgram())
        FrontWindowsAboveShields();
    X11InputFocus::TakeBack(front->windowHandle());
}

// What the keeper asked of the window manager for every window, taken back as the displays are
// released.
void LockedWindowsKeeper::LetGoOfEveryWindow()
{
    myPlacesToConfirm.clear();
    const auto above = std::exchange(myAboveShields, {});
    for (const QPointer<QWidget>& window : above)
        if (window)
            X11Stacking::ClearTransientFor(window->windowHandle());
    for (QWidget* window : QApplication::topLevelWidgets())
        if (IsKept(window))
            BackOnOneWorkspace(window);
}

// Whether one of the program's locked windows has the input focus. The window manager may have
// taken it to a window of its own without the program hearing of it (xfwm4 did, as a pager's
// requests came in): the program would take itself for the active application while its keys
// went nowhere.
bool LockedWindowsKeeper::KeyboardWithTheProgram(const QList<QWidget*>& windows) const
{
    if (QGuiApplication::applicationState() != Qt::ApplicationActive)
        return false;
    if (X11Properties::Connection() == nullptr)
        return true;
    return std::any_of(windows.cbegin(), windows.cend(),
        [](const QWidget* window) { return X11Properties::HasInputFocus(window->windowHandle()); });
}
