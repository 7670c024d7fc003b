// The keeper of the lock-down under an X11 window manager: it keeps the program's lifted windows in
// front of the shields and with the keyboard whatever the window manager does to them (the
// lock-down in front of its shield, in docs/architecture.md).
#include "platform/gui/MacKioskServicesShared.h"
#include "platform/gui/X11KeyboardGrab.h"
#include "platform/gui/X11Properties.h"
#include "platform/gui/X11Stacking.h"
#include "platform/gui/X11WindowStates.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <utility>

namespace MacKioskServicesShared {

namespace {

void keepAboveShield(QWidget* window);
void frontWindowsAboveShields();
bool shieldsBelowTheirWindows();
void dialogAboveItsWindow(QWidget* dialog);
void lookForWhatTheWindowManagerHid();

// The states a window manager may take away from a locked window, which are given back: those it
// was seen with during the lock-down (full screen too only while the program wants it so).
constexpr unsigned kKeptStates
    = X11WindowStates::FullScreen | X11WindowStates::Above | X11WindowStates::Sticky;
// And those it may give a locked window, which are taken away: rolled up, below the others.
constexpr unsigned kRefusedStates = X11WindowStates::Shaded | X11WindowStates::Below;
const char* const kSeenStatesProperty = "pellidorSeenStates";

// Watches the application while the stand-ins are in use: windows that appear are put above the
// shields when their level says so, and screens that come and go while the displays are captured
// get or lose their shield.
class ShieldKeeper : public QObject
{
public:
    // The keyboard, held while the displays are captured.
    X11KeyboardGrab* keyboard = new X11KeyboardGrab(this);

    ShieldKeeper()
    {
        qApp->installEventFilter(this);
        connect(qApp, &QGuiApplication::screenAdded, this, [](QScreen* screen) {
            if (state().captured)
                addShield(screen);
            coverRootWindowGaps();
        });
        connect(qApp, &QGuiApplication::screenRemoved, this, [](QScreen* screen) {
            if (QPointer<QWidget> shield = state().shields.take(screen))
                delete shield.data();
            // Once Qt has let the screen go.
            QTimer::singleShot(0, qApp, &coverRootWindowGaps);
        });
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [](QWindow* window) {
            if (window == nullptr)
                return;
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget->windowHandle() != window)
                    continue;
                if (!isShield(widget))
                    state().lastActive = widget;
                else if (state().captured)
                    // A window manager that gave a shield the keyboard gives it back.
                    frontWindowsAboveShields();
            }
        });
        // The window manager restacked the windows (a window switcher, another program's window),
        // or took one in.
        X11Stacking::WatchStacking(this, [this] {
            QMetaObject::invokeMethod(
                this, [] { shieldsBelowTheirWindows(); }, Qt::QueuedConnection);
            lookForWhatTheWindowManagerHid();
        });
        // It minimised a window, showed the desktop, or went to another workspace.
        X11WindowStates::WatchWindowManager(this, [](X11WindowStates::Change change) {
            if (change == X11WindowStates::Change::Workspace)
                state().workspaceChanged = true;
            lookForWhatTheWindowManagerHid();
        });
        connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState now) {
            // Another program's window took the keyboard (a new window focused as it appears, a
            // window switcher): it stands under the shields, where the student cannot see it.
            if (now == Qt::ApplicationInactive && state().captured)
                QMetaObject::invokeMethod(this, &frontWindowsAboveShields, Qt::QueuedConnection);
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            // Before it is mapped: a window whose level reaches the shields appears above them.
            if (widget->isWindow() && !isShield(widget)) {
                const bool above = KioskServices::WindowLevel(widget) >= KioskServices::kShieldingWindowLevel;
                if (above || widget->property(kLiftedProperty).toBool())
                    lift(widget, above);
                // The window system writes the window's own hints as it maps it, after this.
                if (above && state().captured)
                    dialogAboveItsWindow(widget);
            }
        } else if (event->type() == QEvent::WindowStateChange && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->isWindow()) {
            auto* window = static_cast<QWidget*>(watched);
            // The program's own change says what it wants; the window manager's (spontaneous) may
            // have taken the full-screen state away.
            if (!event->spontaneous())
                window->setProperty(
                    kWantsFullScreenProperty, bool(window->windowState() & Qt::WindowFullScreen));
            else if (state().captured)
                lookForWhatTheWindowManagerHid();
        } else if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()
            && isShield(static_cast<QWidget*>(watched)) && state().captured) {
            // The shield stood in front of the program's windows after all: they come back.
            frontWindowsAboveShields();
        }
        return false;
    }
};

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

QWidget* shieldOf(const QWidget* window)
{
    QWidget* shield = state().shields.value(window->screen());
    for (auto it = state().shields.cbegin(); shield == nullptr && it != state().shields.cend(); ++it)
        shield = it->data();
    return shield;
}

// Stays-on-top alone leaves the stacking among the windows that stay on top to the window
// manager, which raises the shield above the program's windows when a window switcher or a click
// picks it. An ordinary window of the program is made transient for its screen's shield instead,
// which window managers keep in front of the shield as they raise or lower either.
void keepAboveShield(QWidget* window)
{
    if (!state().captured || isShield(window) || transientByKind(window) || !window->isVisible()
        || !window->property(kLiftedProperty).toBool())
        return;
    QWidget* shield = shieldOf(window);
    if (shield == nullptr || window->windowHandle() == nullptr || shield->windowHandle() == nullptr)
        return;
    X11Stacking::SetTransientFor(window->windowHandle(), shield->windowHandle());
    X11WindowStates::AskAbovePanels(window->windowHandle(), true);
    window->raise();
    if (state().aboveShields.contains(window))
        return;
    state().aboveShields.append(window);
    QMetaObject::invokeMethod(
        qApp, [] { shieldsBelowTheirWindows(); }, Qt::QueuedConnection);
}

// A window manager may show a window full screen where it stood in its frame, below the frame's
// title bar (fluxbox does, now and then, for a window that had a frame: the bar's height lower, its
// bottom off the screen, the shield showing above it). Asking for the screen's geometry again
// would be taken as leaving the full-screen state; a window placed so is shown full screen anew
// without a frame, which puts it where its screen is. Once the window manager has had the time to
// place it: one that has not placed the window yet has not given it the screen's size either.
void fillScreenOnceShown(QWidget* window)
{
    QPointer<QWidget> shown(window);
    QTimer::singleShot(500, qApp, [shown] {
        if (!shown || !state().captured || !shown->isVisible()
            || !(shown->windowState() & Qt::WindowFullScreen) || shown->screen() == nullptr
            || !X11Stacking::ShownFullScreen(shown->windowHandle()))
            return;
        const QRect screen = shown->screen()->geometry();
        if (shown->geometry().size() == screen.size() && shown->geometry().topLeft() != screen.topLeft())
            X11WindowStates::ShowFullScreenUndecorated(shown->windowHandle());
    });
}

// Not every window manager restacks a window as it becomes transient, nor after it lost the
// keyboard, nor takes a program's own raise (xfwm4 does none of these), and one maps a window above
// the windows transient for it (fluxbox). A shield the window manager's
// stacking shows above a window of the program is put below it: by the window manager, as a
// pager asks it to restack (openbox and fluxbox take that), else by mapping the shield again,
// which a window manager without it (xfwm4) stacks below the windows transient for it; that
// window fills the screen in front of it, so nothing shows meanwhile. A window manager that would
// keep it above all the same gets a few tries a second, not a loop.
bool shieldsBelowTheirWindows()
{
    if (!state().captured)
        return true;
    QElapsedTimer& since = state().remapsSince;
    if (!since.isValid() || since.elapsed() > 1000) {
        since.start();
        state().remaps = 0;
    }
    QSet<QWidget*> remapped;
    bool below = true;
    for (const QPointer<QWidget>& window : std::as_const(state().aboveShields)) {
        QWidget* shield = window ? shieldOf(window) : nullptr;
        if (shield == nullptr || remapped.contains(shield) || !window->isVisible() || !shield->isVisible()
            || !X11Stacking::StackedAbove(shield->windowHandle(), window->windowHandle()))
            continue;
        below = false;
        if (state().remaps >= 3) {
            // Once more when the second is over.
            QTimer::singleShot(1000 - static_cast<int>(std::min<qint64>(since.elapsed(), 1000)), qApp,
                [] { shieldsBelowTheirWindows(); });
            return false;
        }
        ++state().remaps;
        remapped.insert(shield);
        if (X11Stacking::RestackBelow(shield->windowHandle(), window->windowHandle()))
            continue;
        shield->hide();
        shield->show();
    }
    return below;
}

void letGoOfShield(QWidget* window)
{
    if (!state().aboveShields.removeAll(window))
        return;
    X11Stacking::ClearTransientFor(window->windowHandle());
}

// What the lock-down asked the window manager for a window of the program (every workspace, no
// minimise), taken back.
void backOnOneWorkspace(QWidget* window)
{
    QWindow* handle = window->windowHandle();
    if (handle != nullptr)
        handle->setProperty(kSeenStatesProperty, QVariant());
    if (X11WindowStates::OnEveryWorkspace(handle))
        X11WindowStates::SetOnEveryWorkspace(handle, false);
    X11WindowStates::AskAbovePanels(handle, false);
    X11WindowStates::GiveBackQtsHints(handle);
}

// The program's window that stands in front during the lock-down: the one that last had the
// keyboard, else the first lifted ordinary window shown.
QWidget* frontWindow()
{
    QWidget* last = state().lastActive;
    if (last != nullptr && last->isVisible() && last->property(kLiftedProperty).toBool())
        return last;
    for (const QPointer<QWidget>& window : std::as_const(state().aboveShields))
        if (window && window->isVisible())
            return window;
    return nullptr;
}

// A dialog or a floating window the program shows without a window of its own during the
// lock-down (a message box of the locked-down window, a pop-up the quiz's page opened, a link's
// browser window) belongs to the window in front: the window manager keeps it above that window,
// which a click on the window would raise over a window of the application's alone (Qt names the
// application's leader window as the one such a window stands for), and which the keeper raises
// as it brings the program's windows back. A floating window is what the student just opened: it
// has the keyboard, and keeps it as the keeper brings the windows back.
void dialogAboveItsWindow(QWidget* dialog)
{
    const bool floating = dialog->windowType() == Qt::Tool;
    if (dialog->windowType() != Qt::Dialog && dialog->windowType() != Qt::Sheet && !floating)
        return;
    QWindow* handle = dialog->windowHandle();
    QWidget* front = frontWindow();
    if (handle == nullptr || handle->transientParent() != nullptr || front == nullptr || front == dialog)
        return;
    handle->setTransientParent(front->windowHandle());
    if (floating && !dialog->testAttribute(Qt::WA_ShowWithoutActivating)) {
        state().lastActive = dialog;
        QPointer<QWidget> shown(dialog);
        QTimer::singleShot(0, qApp, [shown] {
            if (shown && shown->isVisible())
                shown->activateWindow();
        });
    }
}

// Brings the program's windows back in front of the shields, and the keyboard to the window that
// last had it.
void frontWindowsAboveShields()
{
    if (!state().captured)
        return;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (!isShield(window) && window->isVisible() && window->property(kLiftedProperty).toBool()) {
            keepAboveShield(window);
            window->raise();
        }
    }
    if (QWidget* front = QApplication::activeModalWidget())
        front->activateWindow();
    else if ((front = frontWindow()) != nullptr)
        front->activateWindow();
}

// The windows the lock-down keeps shown, shields first.
QList<QWidget*> lockedWindows()
{
    QList<QWidget*> windows = KioskServices::ShieldWindows();
    for (QWidget* window : QApplication::topLevelWidgets())
        if (!isShield(window) && window->isVisible() && window->property(kLiftedProperty).toBool()
            && window->windowHandle() != nullptr)
            windows.append(window);
    return windows;
}

// What the window manager took from the window or gave it of the states above; 0 for nothing, or a
// window it does not manage.
unsigned statesToPutRight(QWidget* window)
{
    QWindow* handle = window->windowHandle();
    const std::optional<unsigned> states = X11WindowStates::StatesOf(handle);
    if (!states)
        return 0;
    unsigned seen = handle->property(kSeenStatesProperty).toUInt() | (*states & kKeptStates);
    if (!window->property(kWantsFullScreenProperty).toBool())
        seen &= ~X11WindowStates::FullScreen;
    handle->setProperty(kSeenStatesProperty, seen);
    return (seen & ~*states) | (*states & kRefusedStates);
}

// Full screen last: a window manager that puts a full-screen window with the keyboard above its
// panels decides that as the state is given (icewm), and the layer above the others would put it
// back below them.
void putStatesRight(QWidget* window, unsigned states)
{
    QWindow* handle = window->windowHandle();
    for (const X11WindowStates::State refused : { X11WindowStates::Shaded, X11WindowStates::Below })
        if (states & refused)
            X11WindowStates::AskState(handle, refused, false);
    if (states & X11WindowStates::Above)
        X11WindowStates::AskState(handle, X11WindowStates::Above, true);
    if (states & X11WindowStates::Sticky)
        X11WindowStates::SetOnEveryWorkspace(handle, true);
    if (states & X11WindowStates::FullScreen) {
        if (!(window->windowState() & Qt::WindowFullScreen))
            window->setWindowState(window->windowState() | Qt::WindowFullScreen);
        else
            X11WindowStates::AskState(handle, X11WindowStates::FullScreen, true);
        fillScreenOnceShown(window);
    }
}

// A window manager answers a burst of requests over a while (a pager's, the program's own), and
// may take the keyboard from every window or stack a shield on top as it goes: a look once it has
// had the time sees to both.
void lookOnceSettled()
{
    QTimer::singleShot(250, qApp, [] {
        state().settling = true;
        lookForWhatTheWindowManagerHid();
    });
}

// Whether one of the program's locked windows has the input focus. The window manager may have
// taken it to a window of its own without the program hearing of it (xfwm4 did, as a pager's
// requests came in): the program would take itself for the active application while its keys
// went nowhere.
bool keyboardWithTheProgram(const QList<QWidget*>& windows)
{
    if (QGuiApplication::applicationState() != Qt::ApplicationActive)
        return false;
    xcb_connection_t* x = X11Properties::Connection();
    if (x == nullptr)
        return true;
    const xcb_window_t focus = X11Properties::InputFocus(x);
    for (QWidget* window : windows)
        if (window->internalWinId() == focus)
            return true;
    return false;
}

// A window manager hides windows of its own: it minimises one (its minimise key or menu, a
// panel's button; openbox minimises the shield with the window transient for it), shows the
// desktop, or shows another workspace, and nothing brings them back, for the stacking of what
// shows does not change. While the displays are captured, the shields and the program's windows
// above them are on every workspace and offer no minimise, where the window manager takes that
// ask; what it hides all the same is shown again at once, shields first, the desktop it shows
// instead is left, and the program's window in front has the keyboard back, as after a change of
// workspace. A window manager that would hide them again and again gets a few tries a second, not
// a loop.
void bringBackWhatTheWindowManagerHid()
{
    KioskState& s = state();
    s.lookQueued = false;
    if (!s.captured)
        return;
    const bool workspaceChanged = std::exchange(s.workspaceChanged, false);
    const QList<QWidget*> windows = lockedWindows();
    bool hidden = X11WindowStates::ShowingDesktop();
    QList<std::pair<QWidget*, unsigned>> wrongStates;
    for (QWidget* window : windows) {
        QWindow* handle = window->windowHandle();
        if (!X11WindowStates::OnEveryWorkspace(handle))
            X11WindowStates::SetOnEveryWorkspace(handle, true);
        X11WindowStates::AskNoMinimise(handle);
        X11WindowStates::AskAbovePanels(handle, true);
        hidden = hidden || X11WindowStates::Hidden(handle);
        if (const unsigned wrong = statesToPutRight(window))
            wrongStates.append({ window, wrong });
    }
    const bool settling = std::exchange(s.settling, false);
    if (!hidden && !workspaceChanged && wrongStates.isEmpty()) {
        // The window manager is done with what it was asked: the program's window in front has
        // the keyboard, and the shields are below their windows.
        if (settling) {
            const bool keyboard = keyboardWithTheProgram(windows);
            if (!keyboard)
                frontWindowsAboveShields();
            const bool below = shieldsBelowTheirWindows();
            // A window manager still busy with the requests may refuse the keyboard or restack a
            // while longer: a few more looks.
            if (keyboard && below)
                s.settleLooks = 0;
            else if (++s.settleLooks < 8)
                lookOnceSettled();
        }
        return;
    }
    QElapsedTimer& since = s.bringBacksSince;
    if (!since.isValid() || since.elapsed() > 1000) {
        since.start();
        s.bringBacks = 0;
    }
    if (s.bringBacks >= 5) {
        // Once more when the second is over.
        s.workspaceChanged = s.workspaceChanged || workspaceChanged;
        s.lookQueued = true;
        QTimer::singleShot(1000 - static_cast<int>(std::min<qint64>(since.elapsed(), 1000)), qApp,
            &bringBackWhatTheWindowManagerHid);
        return;
    }
    ++s.bringBacks;
    if (X11WindowStates::ShowingDesktop())
        X11WindowStates::StopShowingDesktop();
    for (QWidget* window : windows)
        if (X11WindowStates::Hidden(window->windowHandle()))
            X11WindowStates::ShowAgain(window->windowHandle());
    for (const auto& [window, wrong] : std::as_const(wrongStates))
        putStatesRight(window, wrong);
    frontWindowsAboveShields();
    s.settleLooks = 0;
    lookOnceSettled();
}

void lookForWhatTheWindowManagerHid()
{
    if (!state().captured || state().lookQueued)
        return;
    state().lookQueued = true;
    QTimer::singleShot(0, qApp, &bringBackWhatTheWindowManagerHid);
}

} // namespace

void holdTheKeyboard(bool hold)
{
    auto* keeper = static_cast<ShieldKeeper*>(state().keeper);
    if (keeper == nullptr)
        return;
    if (hold)
        keeper->keyboard->Hold();
    else
        keeper->keyboard->Release();
}

void ensureKeeper()
{
    if (state().keeper == nullptr && qApp != nullptr) {
        state().keeper = new ShieldKeeper;
        state().keeper->setParent(qApp);
        QObject::connect(state().keeper, &QObject::destroyed, [] { state().keeper = nullptr; });
    }
}

// Once the window manager shows the window as the program asked: a window locked down asks for the
// full-screen state as the lock-down lifts it, and a window manager may refuse the full-screen
// state to a window that is transient for another (xfwm4 does), but keeps it on a window that
// became transient after. A window manager that never answers gets the hint after a while.
void keepAboveShieldOnceShown(QWidget* window, int triesLeft)
{
    QPointer<QWidget> lifted(window);
    QTimer::singleShot(triesLeft == 40 ? 0 : 50, qApp, [lifted, triesLeft] {
        if (!lifted || !state().captured)
            return;
        const bool waitingForFullScreen = lifted->isVisible()
            && (lifted->windowState() & Qt::WindowFullScreen)
            && !X11Stacking::ShownFullScreen(lifted->windowHandle()) && X11Stacking::WindowManagerRuns();
        if (waitingForFullScreen && triesLeft > 0) {
            keepAboveShieldOnceShown(lifted, triesLeft - 1);
            return;
        }
        keepAboveShield(lifted);
        fillScreenOnceShown(lifted);
    });
}

void letGo(QWidget* window)
{
    letGoOfShield(window);
    backOnOneWorkspace(window);
}

void letGoOfEveryWindow()
{
    const auto above = std::exchange(state().aboveShields, {});
    for (const QPointer<QWidget>& window : above)
        if (window)
            X11Stacking::ClearTransientFor(window->windowHandle());
    for (QWidget* window : QApplication::topLevelWidgets())
        if (!isShield(window) && window->property(kLiftedProperty).toBool())
            backOnOneWorkspace(window);
}

} // namespace MacKioskServicesShared
