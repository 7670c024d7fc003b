#pragma once

#include "ui/FrameworkWindow.h"

#include <QList>
#include <QPointer>

class QPushButton;

// The base of the start window, the About window and the session and sign-in windows. It adds to
// the framework's window:
// - Open and Close, raised from the window's own open and close notifications; a subclass
//   handles these two signals, never Event_Open or Event_Close, so the base's work always runs
//   around its handler. Open is raised once per opening, before the placement step; an exception
//   from its handler ends the opening there (no placement) and reaches whoever showed the window.
// - The over-the-parent placement (PositionWindow): a window of ParentWindowPlacement is centred
//   over the first non-floating window behind it when it opens, but never nearer than 4 pixels to
//   the left and 48 pixels to the top of the main screen's available area. Nothing bounds it on
//   the right or at the bottom.
// - The floating-sheet workaround: a sheet hides the application's floating windows when it is
//   made (all of them, also those already hidden, except a WindowBase that is exempt) and shows
//   them again when its object is destroyed. Closing the sheet alone shows nothing again.
// - DoWindowsAdjust, a layout adjustment for other languages (no window calls it yet).
class WindowBase : public FrameworkWindow
{
    Q_OBJECT

public:
    WindowBase(FrameType frame, Placement placement, QWidget* parent = nullptr);
    ~WindowBase() override;

    // Declared for subclasses; nothing reads or sets it.
    bool ShowMainWindowOnLastClose = false;
    // On a floating window of this class: true keeps it visible while a sheet exists.
    bool fExemptFromFloatingSheetWorkaround = false;

    // Narrows the window by 12 pixels (and its limits), shifts the controls that sit directly in
    // it by their right-edge locks, lowers it by 3 pixels (and its limits), and, when button1 and
    // button2 are both given, moves buttons 3 and 4 (when given) to button 1's right edge and
    // swaps buttons 1 and 2. Any button may be null.
    virtual void DoWindowsAdjust(
        QPushButton* button1, QPushButton* button2, QPushButton* button3, QPushButton* button4);

signals:
    void Open();
    void Close();

protected:
    void Event_Open() final;
    void Event_Close() final;

    // Places the window over its parent window (see above); absorbs every failure, leaving the
    // window where it is, or with Left set and Top unchanged when the failure comes between.
    virtual void PositionWindow();
    // The first window from the second frontmost on that is not floating; null when there is none.
    virtual FrameworkWindow* GetParentWindow();

private:
    void HideFloatingWindows();

    // The floating windows this window hid when it was made, in the order it hid them; shown again
    // when it is destroyed.
    QList<QPointer<FrameworkWindow>> rgoFloatingWindows;
};
