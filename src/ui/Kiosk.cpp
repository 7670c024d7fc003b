/*
 * Locks the desktop down in steps and lifts the lock again through the operating-system services.
 * Entering first hooks up the quit handler, then sets the interface mode, takes the Hide item's
 * shortcut away, captures the displays and, given a window, raises it. Leaving goes through mode,
 * shortcut and displays in that same order. The steps for the mode, the displays and the window
 * swallow their failures, while the two for the Hide item let them out, so both calls have to
 * reckon with an exception in the middle.
 */
#include "ui/Kiosk.h"

#include "platform/RuntimeException.h"
#include "platform/gui/MacKioskServices.h"

#include <QCoreApplication>
#include <exception>

using KioskServices = MacKioskServices;

namespace Kiosk {

namespace {

// The entering mode's options: Apple menu, process switching, Force Quit and session termination
// (log out, restart, shut down) disabled.
constexpr int kKioskOptions = KioskServices::kUIOptionDisableAppleMenu
    | KioskServices::kUIOptionDisableProcessSwitch | KioskServices::kUIOptionDisableForceQuit
    | KioskServices::kUIOptionDisableSessionTerminate;
// Stops the build when a flag's value changes in the services' header, since the sum is handed to
// the system as a plain number.
static_assert(kKioskOptions == 60);

// The window classes whose groups go to the shielding level and back.
constexpr KioskServices::WindowClass kFirstWindowClass = 1;
constexpr KioskServices::WindowClass kLastWindowClass = 16;

// The Hide item's shortcut: its character, 0 for none.
void SetHideItemCommandKey(quint16 cmdChar)
{
    // The lookup fills in both the menu and the item's place in it; when it reports anything but
    // noErr, no shortcut is touched.
    QMenu* menu = nullptr;
    KioskServices::MenuItemIndex item = 0;
    if (KioskServices::GetIndMenuItemWithCommandID(
            nullptr, KioskServices::FourCharCode("hide"), 1, &menu, &item)
        == KioskServices::noErr)
        KioskServices::SetItemCmd(menu, item, cmdChar);
}

// One message through the Cocoa runtime; an exception the runtime raises becomes the program's own.
KioskServices::ObjcId Send(KioskServices::ObjcId receiver, const char* selectorName, quintptr argument = 0)
{
    // Only the runtime's own exception is translated; any other failure, such as one from looking
    // up the function, passes through unchanged.
    try {
        return KioskServices::objc_msgSend(receiver, KioskServices::sel_registerName(selectorName), argument);
    } catch (const NSException& e) {
        throw RuntimeException(QStringLiteral("Kiosk.FixCocoaWindowLevel: ") + e.Reason());
    }
}

void ConnectToQuit()
{
    // The flag is set only once an application object exists, so a call made too early leaves the
    // connecting to the next entry. Without it, each entry would connect the handler once more.
    static bool connected = false;
    if (connected || QCoreApplication::instance() == nullptr)
        return;
    connected = true;
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &ExitKioskModeAtQuit);
}

} // namespace

void EnterKioskMode(QWidget* window)
{
    // Comes before the steps so that the quit handler is already in place if one of them throws.
    ConnectToQuit();
    SetSystemUIMode(KioskServices::kUIModeAllHidden, kKioskOptions);
    DisableHideMenu();
    CaptureAllDisplays();
    if (window != nullptr)
        FixCocoaWindowLevel(window);
}

void ExitKioskMode()
{
    // Holds the first exception while the remaining steps run; later ones are dropped, as only one
    // can be rethrown.
    std::exception_ptr firstFailure;
    auto step = [&](auto&& routine) {
        try {
            routine();
        } catch (...) {
            if (!firstFailure)
                firstFailure = std::current_exception();
        }
    };
    step([] { SetSystemUIMode(KioskServices::kUIModeNormal, 0); });
    step([] { EnableHideMenu(); });
    step([] { ReleaseAllDisplays(); });
    if (firstFailure)
        std::rethrow_exception(firstFailure);
}

bool DesktopLockedDown()
{
    KioskServices::SystemUIMode mode = KioskServices::kUIModeNormal;
    try {
        KioskServices::GetSystemUIMode(&mode, nullptr);
    } catch (...) {
        // A failed query counts as the normal mode, which leaves the answer to the displays alone.
        mode = KioskServices::kUIModeNormal;
    }
    return mode != KioskServices::kUIModeNormal || KioskServices::DisplaysCaptured();
}

void ExitKioskModeAtQuit()
{
    // Qt does not support exceptions leaving a slot, so whatever ExitKioskMode rethrows must end
    // here.
    try {
        KioskServices::SystemUIMode mode = KioskServices::kUIModeNormal;
        KioskServices::GetSystemUIMode(&mode, nullptr);
        if (mode != KioskServices::kUIModeNormal || KioskServices::DisplaysCaptured())
            ExitKioskMode();
    } catch (...) {
        // The program is ending; what could not be undone ends with it.
    }
}

void SetSystemUIMode(int mode, int options)
{
    // Swallowing here lets EnterKioskMode go on to the shortcut and the displays when the mode
    // cannot be set.
    try {
        KioskServices::SetSystemUIMode(static_cast<KioskServices::SystemUIMode>(mode),
            static_cast<KioskServices::SystemUIOptions>(options));
    } catch (...) { }
}

void DisableHideMenu()
{
    SetHideItemCommandKey(0);
}

void EnableHideMenu()
{
    SetHideItemCommandKey('H');
}

void CaptureAllDisplays()
{
    // One try covers the capture and the loop: when the capture fails, no group is raised, and a
    // failure at one window class skips the classes after it.
    try {
        KioskServices::CGCaptureAllDisplays();
        const KioskServices::CGWindowLevel level = KioskServices::CGShieldingWindowLevel();
        for (KioskServices::WindowClass windowClass = kFirstWindowClass; windowClass <= kLastWindowClass;
             ++windowClass)
            KioskServices::SetWindowGroupLevel(KioskServices::GetWindowGroupOfClass(windowClass), level);
    } catch (...) { }
}

void ReleaseAllDisplays()
{
    try {
        KioskServices::CGReleaseAllDisplays();
        // The groups end at level 0, not at the levels they had before.
        for (KioskServices::WindowClass windowClass = kFirstWindowClass; windowClass <= kLastWindowClass;
             ++windowClass)
            KioskServices::SetWindowGroupLevel(KioskServices::GetWindowGroupOfClass(windowClass), 0);
    } catch (...) { }
}

// Wraps the window's native reference in a Cocoa window object for just long enough to set the
// level through it.
void FixCocoaWindowLevel(QWidget* window)
{
    try {
        const KioskServices::ObjcClass windowClass = KioskServices::objc_lookUpClass("NSWindow");
        const KioskServices::ObjcId allocated = Send(windowClass, "alloc");
        // An initializer may return another object than the allocated one, so the messages after
        // it go to its result.
        const KioskServices::ObjcId cocoaWindow
            = Send(allocated, "initWithWindowRef:", KioskServices::NativeWindowRef(window));
        Send(cocoaWindow, "setLevel:",
            static_cast<quintptr>(
                KioskServices::CGShieldingWindowLevel(KioskServices::kApplicationServices)));
        // Balances the alloc above, which gave this function a reference of its own.
        Send(cocoaWindow, "release");
    } catch (...) { }
}

} // namespace Kiosk
