// What the keeper brings back of what a window manager hid or took away from the locked windows.
#include "lockdown/LockedWindowsKeeper.h"
#include "lockdown/X11Properties.h"
#include "lockdown/X11Stacking.h"
#include "lockdown/X11WindowStates.h"

#include <QGuiApplication>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>
#include <optional>
#include <utility>

namespace {

// The states a window manager may take away from a locked window, which are given back: those it
// was seen with during the lock-down (full screen too only while the program wants it so).
constexpr unsigned kKeptStates
    = X11WindowStates::FullScreen | X11WindowStates::Above | X11WindowStates::Sticky;
// And those it may give a locked window, which are taken away: rolled up, below the others.
constexpr unsigned kRefusedStates = X11WindowStates::Shaded | X11WindowStates::Below;
// The kept states a window was seen with during the lock-down.
const char* const kSeenStatesProperty = "pellidorSeenStates";

} // namespace

void LockedWindowsKeeper::LookForWhatTheWindowManagerHid()
{
    if (!myCaptured || myLookQueued)
        return;
    myLookQueued = true;
    QTimer::singleShot(0, this, [this] { BringBackWhatTheWindowManagerHid(); });
}

// A window manager answers a burst of requests over a while (a pager's, the program's own), and
// may take the keyboard from every window or stack a shield on top as it goes, telling the program
// nothing: the keeper looks again, then less and less often, until two looks in a row found it
// done, a few seconds at most, so that one slow on a busy machine is looked at again rather
// than once after a fixed while.
void LockedWindowsKeeper::LookOnceSettled()
{
    // The first after a fifth of a second: a window manager is seldom done sooner, and more asks
    // meanwhile would only add to its burst.
    QTimer::singleShot(LookDelay(mySettleLooks + 2), this, [this] {
        mySettling = true;
        LookForWhatTheWindowManagerHid();
    });
}

// A window manager hides windows of its own: it minimises one (its minimise key or menu, a
// panel's button; openbox minimises the shield with the window transient for it), shows the
// desktop, or shows another workspace, and nothing brings them back, for the stacking of what
// shows does not change; and it takes states away (a pager's requests, its menus). While the
// displays are captured, the shields and the program's windows above them are on every workspace
// and offer no minimise, where the window manager takes that ask; what it hides all the same is
// shown again at once, shields first, the desktop it shows instead is left, the states are put
// right, and the program's window in front has the keyboard back, as after a change of workspace.
// A window manager that would hide them again and again gets a few tries a second, not a loop.
void LockedWindowsKeeper::BringBackWhatTheWindowManagerHid()
{
    myLookQueued = false;
    if (!myCaptured)
        return;
    const bool workspaceChanged = std::exchange(myWorkspaceChanged, false);
    const QList<QWidget*> windows = LockedWindows();
    bool hidden = X11WindowStates::ShowingDesktop();
    QList<std::pair<QWidget*, unsigned>> wrongStates;
    for (QWidget* window : windows) {
        QWindow* handle = window->windowHandle();
        if (!X11WindowStates::OnEveryWorkspace(handle))
            X11WindowStates::SetOnEveryWorkspace(handle, true);
        X11WindowStates::AskNoMinimise(handle);
        X11WindowStates::AskAbovePanels(handle, true);
        hidden = hidden || X11WindowStates::Hidden(handle);
        if (const unsigned wrong = StatesToPutRight(window))
            wrongStates.append({ window, wrong });
    }
    const bool settling = std::exchange(mySettling, false);
    if (!hidden && !workspaceChanged && wrongStates.isEmpty()) {
        // The window manager is done with what it was asked: the program's window in front has
        // the keyboard, and the shields are below their windows.
        if (settling) {
            const bool keyboard = KeyboardWithTheProgram(windows);
            if (!keyboard)
                FrontWindowsAboveShields();
            const bool below = ShieldsBelowTheirWindows();
            // A window manager still busy with the requests may refuse the keyboard or restack a
            // while longer: more looks, until two in a row found it done.
            mySettledLooks = keyboard && below ? mySettledLooks + 1 : 0;
            if (mySettledLooks < 2 && ++mySettleLooks < kLooks) {
                LookOnceSettled();
            } else {
                mySettleLooks = 0;
                mySettledLooks = 0;
            }
        }
        return;
    }
    if (!myBringBacks.Take()) {
        // Once more when the second is over.
        myWorkspaceChanged = myWorkspaceChanged || workspaceChanged;
        myLookQueued = true;
        myBringBacks.PutOff(this, [this] { BringBackWhatTheWindowManagerHid(); });
        return;
    }
    if (X11WindowStates::ShowingDesktop())
        X11WindowStates::StopShowingDesktop();
    for (QWidget* window : windows) {
        QWindow* handle = window->windowHandle();
        if (!X11WindowStates::Hidden(handle))
            continue;
        X11WindowStates::ShowAgain(handle);
        // Named on every workspace, and hidden all the same: out of sight where it stood.
        if (X11WindowStates::OnEveryWorkspace(handle))
            X11WindowStates::SetOnEveryWorkspace(handle, true, true);
    }
    for (const auto& [window, wrong] : std::as_const(wrongStates))
        PutStatesRight(window, wrong);
    FrontWindowsAboveShields();
    mySettleLooks = 0;
    mySettledLooks = 0;
    LookOnceSettled();
}

// What the window manager took from the window or gave it of the states above; 0 for nothing, or a
// window it does not manage.
unsigned LockedWindowsKeeper::StatesToPutRight(QWidget* window)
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
void LockedWindowsKeeper::PutStatesRight(QWidget* window, unsigned states)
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
        FillScreenOnceShown(window);
    }
}

// What the lock-down asked the window manager for a window of the program (every workspace, no
// minimise, above the panels), taken back.
void LockedWindowsKeeper::BackOnOneWorkspace(QWidget* window)
{
    QWindow* handle = window->windowHandle();
    if (handle == nullptr)
        return;
    handle->setProperty(kSeenStatesProperty, QVariant());
    if (X11WindowStates::OnEveryWorkspace(handle))
        X11WindowStates::SetOnEveryWorkspace(handle, false);
    if (!(window->windowFlags() & Qt::WindowStaysOnTopHint))
        X11WindowStates::AskAbovePanels(handle, false);
    X11WindowStates::GiveBackQtsHints(handle);
    myGivingBack.removeIf([](const QPointer<QWidget>& looked) { return looked.isNull(); });
    if (!myGivingBack.contains(window)) {
        myGivingBack.append(window);
        GiveBackOnceTakenIn(window, 0);
    }
}

// A window let go as the window manager takes it in keeps what the window manager read as it did:
// the start window shown again as a quiz ended, while its lock-down was still on, was shown in the
// layer above the others by icewm, which the stays-on-top hint's taking back had not reached. The
// keeper looks at a window let go until the window manager shows it without anything the lock-down
// asked for, asking again for what is left: soon, then less and less often, a few seconds at most.
// A window hidden meanwhile is the window manager's no longer, and what it carries was taken back
// as it was let go; one lifted above the shields again is the lock-down's.
void LockedWindowsKeeper::GiveBackOnceTakenIn(QWidget* window, int look)
{
    QPointer<QWidget> letGo(window);
    QTimer::singleShot(LookDelay(look), this, [this, letGo, look] {
        if (!letGo)
            return;
        if (!letGo->isVisible() || (myCaptured && IsKept(letGo)) || GivenBack(letGo) || look + 1 >= kLooks) {
            myGivingBack.removeAll(letGo);
            return;
        }
        GiveBackOnceTakenIn(letGo, look + 1);
    });
}

// Whether the window manager shows the window without what the lock-down asked for it: the layer
// above the others (unless the window stays on top itself) and every workspace. What is left is
// asked again, the layer both ways: icewm keeps the state as a layer of its own, and takes it away
// only with the layer. False too for a window the window manager has not taken in yet.
bool LockedWindowsKeeper::GivenBack(QWidget* window)
{
    QWindow* handle = window->windowHandle();
    const std::optional<unsigned> states
        = handle != nullptr ? X11WindowStates::StatesOf(handle) : std::nullopt;
    if (!states)
        return X11Properties::Connection() == nullptr || !X11Stacking::WindowManagerRuns();
    bool given = true;
    if ((*states & X11WindowStates::Above) && !(window->windowFlags() & Qt::WindowStaysOnTopHint)) {
        X11WindowStates::AskState(handle, X11WindowStates::Above, false);
        X11WindowStates::AskAbovePanels(handle, false);
        given = false;
    }
    if (X11WindowStates::OnEveryWorkspace(handle)) {
        X11WindowStates::SetOnEveryWorkspace(handle, false);
        given = false;
    }
    return given;
}
