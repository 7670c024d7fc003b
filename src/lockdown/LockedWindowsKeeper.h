#pragma once

#include "util/RateLimit.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>

class QScreen;
class QWidget;
class X11KeyboardGrab;

// Keeps the windows of a locked-down desktop as the lock-down wants them under an X11 window
// manager, whatever the window manager does to them: the shields on every workspace, and the
// program's windows lifted above them in front of them, shown, in the states they were shown in,
// with the keyboard, which the program holds meanwhile (X11KeyboardGrab). The lock-down in front of
// its shield, in docs/architecture.md, tells what it does and why.
//
// The kiosk stand-ins (MacKioskServices) tell it what to keep, and decide which and when: the
// shields they put up, the windows they lift above them and let go, and whether the displays are
// captured. It keeps what it was told itself, and nothing of theirs. On Wayland and the offscreen
// platform its X11 calls do nothing. Main thread only.
class LockedWindowsKeeper : public QObject
{
public:
    explicit LockedWindowsKeeper(QObject* parent);
    ~LockedWindowsKeeper() override;

    // The displays are captured: the windows are kept and the keyboard is held; or released: the
    // keyboard and every window are let go.
    void SetCaptured(bool captured);

    // A shield put up over a screen, or over a part of the root window no screen covers (screen
    // null). It is kept until it is gone.
    void AddShield(QWidget* shield, QScreen* screen);

    // A window of the program lifted above the shields (shown or not yet): kept in front of its
    // screen's shield once the window manager shows it as asked, while the displays are captured.
    void Keep(QWidget* window);
    // The kept window is being shown: a box or a floating window without a window of its own
    // belongs to the window in front.
    void Showing(QWidget* window);
    // A window let go: what was asked of the window manager for it is taken back.
    void LetGo(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The full-screen state the program last asked for a window, whatever the window manager did
    // since: the program's own changes of the window's state say it, not the window manager's.
    static constexpr const char* kWantsFullScreenProperty = "pellidorWantsFullScreen";

    // The looks at what a window manager may still be busy with, each made again while it finds
    // the window manager not done: the wait before each (the first is look 0), short at first and
    // twice as long each time up to most of a second, so that a fast window manager is seen done
    // soon and a slow one on a busy machine is looked at again for seconds; and how many at most.
    static int LookDelay(int look);
    static constexpr int kLooks = 10;

    bool IsShield(const QWidget* window) const;
    bool IsKept(const QWidget* window) const;
    QWidget* ShieldOf(const QWidget* window) const;
    QList<QWidget*> Shields() const;
    QList<QWidget*> LockedWindows() const;
    QWidget* FrontWindow() const;

    // Stacking and the keyboard (LockedWindowsKeeper.cpp).
    void KeepAboveShieldOnceShown(QWidget* window, int triesLeft);
    void KeepAboveShield(QWidget* window);
    void FillScreenOnceShown(QWidget* window, int look = 0, QRect offBefore = QRect());
    bool ShieldsBelowTheirWindows();
    void DialogAboveItsWindow(QWidget* dialog);
    void ConfirmPlace(QWidget* window);
    void FrontWindowsAboveShields();
    void LetGoOfEveryWindow();
    bool KeyboardWithTheProgram(const QList<QWidget*>& windows) const;
    void KeyboardToTheFrontWindow();
    void FocusBackToTheFrontWindow();
    QWidget* WindowForTheKeyboard() const;

    // What the window manager hid or took away (LockedWindowsKeeperBringBack.cpp).
    void LookForWhatTheWindowManagerHid();
    void LookOnceSettled();
    void BringBackWhatTheWindowManagerHid();
    unsigned StatesToPutRight(QWidget* window);
    void PutStatesRight(QWidget* window, unsigned states);
    void BackOnOneWorkspace(QWidget* window);
    void GiveBackOnceTakenIn(QWidget* window, int look);
    bool GivenBack(QWidget* window);

    struct Shield
    {
        QPointer<QWidget> window;
        QPointer<QScreen> screen;
    };

    X11KeyboardGrab* myKeyboard;
    bool myCaptured = false;
    QList<Shield> myShields;
    // The windows lifted above the shields, and of them the ordinary ones the window manager is
    // told stand above a shield.
    QList<QPointer<QWidget>> myKept;
    QList<QPointer<QWidget>> myAboveShields;
    // The kept windows shown whose place the window manager has not reported yet.
    QList<QPointer<QWidget>> myPlacesToConfirm;
    // The locked windows looked at until the window manager shows them full screen where their
    // screen is.
    QList<QPointer<QWidget>> myFillingScreen;
    // The windows let go that are looked at until the window manager shows them without what the
    // lock-down asked for them.
    QList<QPointer<QWidget>> myGivingBack;
    // The kept window that last had the keyboard.
    QPointer<QWidget> myLastActive;
    // Shields restacked below their windows, and the windows brought back: a few times a second.
    RateLimit myRestacks { 3 };
    RateLimit myBringBacks { 5 };
    // The X input focus put back on the window in front after it left the program's windows.
    RateLimit myFocusReturns { 5 };
    // A look at what the window manager hid is on its way; the workspace changed since the last;
    // the look is one of those after the windows were brought back, of which so many were made and
    // so many in a row found the window manager done.
    bool myLookQueued = false;
    // The keyboard is to go to the window in front once the event loop turns (a window closed);
    // the X input focus is to be put back there (it left the program's windows).
    bool myKeyboardQueued = false;
    bool myFocusQueued = false;
    bool myWorkspaceChanged = false;
    bool mySettling = false;
    int mySettleLooks = 0;
    int mySettledLooks = 0;
};
