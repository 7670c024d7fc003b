#pragma once

#include "ui/WindowBase.h"

// What the session and sign-in windows share on top of WindowBase:
// - a fixed size and a frame without close, minimise or maximise buttons; a close asked for by
//   the window system (a frame's close button, a window manager's key) is refused, since these
//   windows end only through their own buttons or when the program closes them;
// - deletion once closed, so that a window asked for again is always a new one (the session's
//   windows, DesktopSessionWindows in src/program, make and hold them);
// - the modal run of the sheets, which tells whether one of the window's own buttons ended it.
class SignInWindowBase : public WindowBase
{
    Q_OBJECT

public:
    SignInWindowBase(FrameType frame, Placement placement, int width, int height);

    // Whether window is still in the application's window list (made and not closed).
    static bool IsInWindowList(const QWidget* window);

    // Gives the window a new fixed size and moves its locked controls at once.
    void SetFixedWindowSize(int width, int height);

protected:
    // Shows the window modal over parent (attached to it as a sheet; application-modal without
    // one) and returns when it has been hidden. True only when EndModal ended the run. The
    // window may be gone when this returns false: the program closed it, or its parent went
    // with the session; callers guard themselves with a QPointer before they touch it again.
    bool RunModalOver(QWidget* parent);
    // A button's end of the modal run: the window hides and RunModalOver answers true.
    void EndModal();

    void closeEvent(QCloseEvent* event) override;

private:
    bool myEndedByButton = false;
};
