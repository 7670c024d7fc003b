#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <exception>

class QAction;
class QMenu;
class QWidget;

// One call made to the kiosk stand-ins, kept so tests can check what was asked and in which order.
struct MacKioskCall
{
    QString name; // the service's name ("SetSystemUIMode")
    QStringList arguments; // readable: numbers, four-character codes as "'hide'", selector names
    qint64 result = 0; // the status or value returned
    bool resolved = true; // false: the service could not be found and nothing ran
};

// The exception the Cocoa runtime raises during a message (an NSException): its name and reason.
class NSException : public std::exception
{
public:
    NSException(const QString& name, const QString& reason);
    const QString& Name() const { return myName; }
    const QString& Reason() const { return myReason; }
    const char* what() const noexcept override { return myWhat.constData(); }

private:
    QString myName;
    QString myReason;
    QByteArray myWhat;
};

// Linux stand-ins for the Mac OS X services of the kiosk lock-down, which the program looks up by
// name: the system user-interface mode, the menu bar's command keys, the capture of the displays,
// window-group levels and the Cocoa runtime's window level. Each keeps its name, arguments and
// results, records every call, and does the nearest real thing a Linux desktop allows:
// - CGCaptureAllDisplays puts a shield on every screen: a black, frameless, full-screen window
//   that stays on top, takes no focus and is in no list of the program's windows; more screens
//   get theirs as they come, and so does every part of the X display's root window that no screen
//   covers. CGReleaseAllDisplays closes them. On X11 the program holds the keyboard meanwhile
//   (X11KeyboardGrab), its own windows getting every key, so no window manager's key acts; nothing
//   grabs the pointer. On Wayland, where the
//   compositor alone stacks the windows and may put a shield in front of the program's, there are
//   none: the displays count as captured all the same.
// - A window at or above the shielding level (through its class's window group, or through its
//   own level set with the Cocoa runtime's setLevel:) is kept on top of every other window and
//   raised above the shields; one shown later is raised as it appears. Dropping the level back
//   lets it go again. Under an X11 window manager an ordinary window is made transient for its
//   screen's shield once it shows (full screen, when it asked for that), which the window manager
//   keeps above the shield as it raises or lowers either; a dialog shown without a window of its
//   own is made transient for the program's window in front; a shield the window manager's
//   stacking shows above a window of the program is put below it again; the shields and the
//   lifted windows are on every workspace and ask for no minimise, and one the window manager
//   minimises or hides all the same (the desktop shown) is shown again, the states it takes away
//   (full screen, above the others, every workspace) given back; the keyboard given to a
//   shield or taken by another program goes back to the program's window that last had it, also
//   after a change of workspace, and a click on a shield brings the program's windows back in
//   front (LockedWindowsKeeper, which these stand-ins tell what to keep; docs/architecture.md, the
//   lock-down in front of its shield). Window classes: a document window is
//   6 (kDocumentWindowClass), a modal dialog 4, a sheet 11, a tool window 5 (floating; 8 when it stays on top
//   on its own), a frameless window 13, a drawer 20, pop-ups and tool tips 10.
// - SetSystemUIMode keeps the mode and its options: Linux has no Dock or global menu bar to hide,
//   and the X server's own keys (switching virtual terminals) cannot be blocked by a program. The
//   shields cover the desktop's panels.
// - The menu bar's command identifiers are those set on the program's menu items with
//   SetMenuItemCommandID ("hide" for the Hide item); an item's command key is its Ctrl shortcut
//   (Command on the Mac), character 0 none.
// - The Cocoa runtime knows the class "NSWindow" and its messages alloc, initWithWindowRef: (the
//   window's native handle, QWidget::winId), setLevel:, and release; anything else raises an
//   NSException, as an unrecognised selector does. A message to nil does nothing and gives nil.
//
// Tests can make a service impossible to find (its call raises FunctionNotFoundException naming
// it and its library), make a call return a failure status and make a message raise.
// Main thread only.
class MacKioskServices
{
public:
    using OSStatus = qint32;
    using SystemUIMode = quint32;
    using SystemUIOptions = quint32;
    using MenuCommand = quint32; // a four-character code
    using MenuItemIndex = quint16;
    using CGError = qint32;
    using CGWindowLevel = qint32;
    using WindowClass = quint32;
    using WindowGroupRef = quintptr; // 0: no group
    using ObjcId = quintptr; // 0: nil
    using ObjcClass = quintptr;
    using ObjcSelector = quintptr;

    static constexpr const char* kCarbon = "Carbon.framework";
    static constexpr const char* kApplicationServices = "ApplicationServices";
    static constexpr const char* kCocoa = "Cocoa";

    // Result codes.
    static constexpr OSStatus noErr = 0;
    static constexpr OSStatus paramErr = -50;
    static constexpr OSStatus menuItemNotFoundErr = -5620;
    static constexpr CGError kCGErrorSuccess = 0;

    // System user-interface modes and options.
    static constexpr SystemUIMode kUIModeNormal = 0;
    static constexpr SystemUIMode kUIModeAllHidden = 3;
    static constexpr SystemUIOptions kUIOptionDisableAppleMenu = 4;
    static constexpr SystemUIOptions kUIOptionDisableProcessSwitch = 8;
    static constexpr SystemUIOptions kUIOptionDisableForceQuit = 16;
    static constexpr SystemUIOptions kUIOptionDisableSessionTerminate = 32;

    // The level of the shields: windows at or above it show over them.
    static constexpr CGWindowLevel kShieldingWindowLevel = 2147483630;

    // The four-character code as a number ("hide").
    static MenuCommand FourCharCode(const char (&code)[5]);

    // --- Services looked up by name at each call ---
    static OSStatus SetSystemUIMode(SystemUIMode mode, SystemUIOptions options);
    static OSStatus GetSystemUIMode(SystemUIMode* mode, SystemUIOptions* options);
    // menu null searches the whole menu bar; the itemIndex-th item (from 1) with the command.
    static OSStatus GetIndMenuItemWithCommandID(
        QMenu* menu, MenuCommand commandID, quint32 itemIndex, QMenu** outMenu, MenuItemIndex* outIndex);
    static void SetItemCmd(QMenu* menu, MenuItemIndex item, quint16 cmdChar);
    static CGError CGCaptureAllDisplays();
    static CGError CGReleaseAllDisplays();
    // library: where it was looked up ("Carbon.framework" or "ApplicationServices").
    static CGWindowLevel CGShieldingWindowLevel(const char* library = kCarbon);
    static WindowGroupRef GetWindowGroupOfClass(WindowClass windowClass);
    static OSStatus SetWindowGroupLevel(WindowGroupRef group, CGWindowLevel level);
    static OSStatus GetWindowGroupLevel(WindowGroupRef group, CGWindowLevel* level);
    static ObjcClass objc_lookUpClass(const char* name);
    static ObjcSelector sel_registerName(const char* name);
    // The one form the program sends: a receiver, a selector and at most one argument.
    static ObjcId objc_msgSend(ObjcId receiver, ObjcSelector selector, quintptr argument = 0);

    // The framework's conversion of a window to its platform window handle.
    static quintptr NativeWindowRef(QWidget* window);

    // --- The program's side of the menu bar ---
    // Gives a menu item the command identifier by which the menu services find it.
    static void SetMenuItemCommandID(QAction* item, MenuCommand commandID);

    // --- State, for the program's checks and for tests ---
    static bool DisplaysCaptured();
    // The shield windows while the displays are captured, one per screen: the stand-in's record of
    // what it put on the screens, for tests, as it records its other calls.
    static QList<QWidget*> ShieldWindows();
    // The window's level: the larger of its own and its class's group level.
    static CGWindowLevel WindowLevel(const QWidget* window);
    // The window's class number, as its group is chosen.
    static WindowClass WindowClassOf(const QWidget* window);

    // --- Test controls ---
    // Releases the displays, forgets the mode, the levels, the calls and everything injected.
    static void ResetForTesting();
    static QList<MacKioskCall> Calls();
    // The names of the recorded calls, in order; with a filter, only those names.
    static QStringList CallNames(const QStringList& only = QStringList());
    static void ClearCalls();
    // A service that cannot be found from now on (or can be again).
    static void SetUnresolvable(const QString& name, bool unresolvable = true);
    // The occurrence-th call of the named service from now on returns status and does nothing.
    static void InjectFailure(const QString& name, qint64 status, int occurrence = 1);
    // Sending the named selector raises an NSException from now on.
    static void InjectCocoaException(const QString& selectorName);
};
