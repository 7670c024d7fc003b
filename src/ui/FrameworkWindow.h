#pragma once

#include <QHash>
#include <QRect>
#include <QWidget>
#include <functional>
#include <optional>

class QEventLoop;

// The desktop framework's window, as the program's windows are written for it: every window of
// the program derives from it, directly (the test window, the Internet quiz window, the browser
// window) or through WindowBase (the start window, the About window, the session and sign-in
// windows).
//
// What it adds to a Qt window:
// - The frame type and the placement, settings of the window's class given to the constructor in
//   the framework's codes. The frame type chooses the kind of Qt window (a floating window is a
//   tool window that stays above the program's document windows, a sheet is a window-modal
//   dialog over its parent); the placement is applied once, when the window opens.
// - The application's window list: every window of this class from its construction until it is
//   closed or destroyed, front to back (a window comes to the front when it is made, shown or
//   activated). Other top-level widgets (message boxes, the kiosk's shields) are not in it.
// - Opening: the first time the window is shown (or at OpenWindow), its controls open
//   (OpenControls), the framework places the window, and Event_Open runs, all before the window
//   appears. The first window's opening starts the keyboard's return to a window when a box or
//   window over it goes (KeyboardReturn), which a reader follows. A window shown anew (the first
//   time, or after it closed) takes the keyboard (WindowActivation), unless it shows without
//   activating.
// - Closing: a close (the close button, close()) asks Event_CancelClose first; a window that lets
//   itself close runs Event_Close and leaves the window list. A window deleted without being
//   closed runs no Event_Close.
// - Modal showing (ShowModal, ShowModalWithin), and the menu items that the window handles by
//   name ("EditCopy"), for the program's menus to dispatch.
//
// Geometry is the window's content rectangle in screen pixels (Qt's geometry(), without the
// frame): Left, Top, Width and Height of the designs.
class FrameworkWindow : public QWidget
{
    Q_OBJECT

public:
    // The framework's frame types, in its codes.
    enum FrameType
    {
        DocumentWindow = 0,
        MovableModalDialog = 1,
        ModalDialog = 2,
        FloatingWindow = 3,
        PlainBox = 4,
        ShadowedBox = 5,
        RoundedWindow = 6,
        GlobalFloatingWindow = 7,
        SheetWindow = 8,
        MetalWindow = 9,
        DrawerWindow = 10,
    };

    // The framework's placements, in its codes: where a window goes when it opens.
    enum Placement
    {
        // Where the window was put (its geometry when set, else where the window system puts it).
        DefaultPlacement = 0,
        // Centred over the window in front of it, kept inside that window's screen.
        ParentWindowPlacement = 1,
        // Centred in the main screen's available area.
        MainScreenPlacement = 2,
        // Centred in the available area of the screen of the window in front of it.
        ParentWindowScreenPlacement = 3,
        // Left to the window system.
        StaggerPlacement = 4,
    };

    // The window is a top-level window of its kind whether or not it has a parent; a parent owns
    // it and keeps it in front of itself. A sheet is window-modal over its parent, the modal
    // dialogs application-modal.
    FrameworkWindow(FrameType frame, Placement placement, QWidget* parent = nullptr);
    ~FrameworkWindow() override;

    FrameType Frame() const { return myFrame; }
    Placement WindowPlacement() const { return myPlacement; }

    // --- The application's window list ---
    static int WindowCount();
    // The window at index, 0 the frontmost; null outside the list.
    static FrameworkWindow* Window(int index);

    // Whether the window has opened (and not closed since).
    bool IsOpen() const { return myOpened && !myClosed; }
    // Whether the window refuses that the program quits now (a test that is being taken).
    virtual bool RefusesQuit() const { return false; }
    // Why the window refuses the quit, told to the student, when the program's general reason
    // would not be true of it; empty for the general reason.
    virtual QString QuitRefusalExplanation() const { return QString(); }
    // Opens the window now, without showing it, unless it has opened already.
    void OpenWindow();

    // --- Modal showing ---
    // Shows the window application-modal and returns when it is hidden, closed or deleted.
    void ShowModal();
    // Shows the window modal over parent's window (for a sheet: attached to it) and returns when
    // it is hidden, closed or deleted. A null parent is ShowModal.
    void ShowModalWithin(QWidget* parent);

    // --- Menu items handled by the window, by the item's name ---
    void AddMenuHandler(const QString& itemName, std::function<void()> handler);
    // Runs the window's handler of the item; false when it has none.
    bool HandleMenuItem(const QString& itemName);
    // The item's handler in the frontmost window that has one; false when none has.
    static bool DispatchMenuItem(const QString& itemName);

    // --- Screens ---
    // The available area (the part free for windows) of the main screen, as the placements use it.
    static QRect MainScreenAvailableArea();
    // The available area of the screen that shows window (the main screen's without one).
    static QRect AvailableAreaOf(const QWidget* window);
    // Tests give every screen this available area; nullopt returns to the real screens'.
    static void SetAvailableAreaForTesting(std::optional<QRect> area);

    void setVisible(bool visible) override;

protected:
    // The framework's notifications to the window's own class. Event_Open runs once, when the
    // window opens; Event_CancelClose answers whether a close is refused; Event_Close runs when
    // the window closes.
    virtual void Event_Open() { }
    virtual bool Event_CancelClose() { return false; }
    virtual void Event_Close() { }

    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    // Takes the window out of the application's window list. A hidden window made ahead of its
    // use leaves it this way: nothing that walks the list (placements, the quit's refusal, the
    // menus) meets it until it is shown, which puts it back in front.
    void LeaveWindowList();

private:
    void BringToFront();
    // The framework's placement step of the opening.
    void PlaceOnOpening();
    void RunModal();

    FrameType myFrame;
    Placement myPlacement;
    bool myOpened = false;
    bool myClosed = false;
    // Shown since it opened or last closed.
    bool myShown = false;
    QEventLoop* myModalLoop = nullptr;
    QHash<QString, std::function<void()>> myMenuHandlers;
};
