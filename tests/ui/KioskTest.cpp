/*
 * Checks the sequence of system calls made on entering and leaving kiosk mode, and their effect on
 * windows, menu shortcuts and displays. MacKioskServices stands in for the system: it records
 * calls with their arguments and results, puts up the shield windows, and can be told to lack a
 * service, return an error or raise a Cocoa exception. Its state is static, so the fixture resets
 * it around each test, and tests clear the record before the part they measure. Entering stops
 * when the menu service is missing, while leaving carries on through its remaining steps and
 * reports the failure at the end.
 */
#include "ui/Kiosk.h"

#include "platform/FunctionNotFoundException.h"
#include "platform/gui/MacKioskServices.h"
#include "support/QtPrinters.h"
#include "ui/FrameworkWindow.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

using KioskServices = MacKioskServices;

// The calls of the window groups' loop: each of the sixteen classes' group, then its level.
QStringList groupCalls()
{
    // Yields 32 names, a pair for each of the 16 classes, to be appended after the steps that
    // precede the loop.
    QStringList names;
    for (int i = 1; i <= 16; ++i)
        names << QStringLiteral("GetWindowGroupOfClass") << QStringLiteral("SetWindowGroupLevel");
    return names;
}

// Looks at the native window's flags, not the widget's. A widget that was never shown may have no
// native window yet, and then counts as not on top.
bool staysOnTop(QWidget* window)
{
    return window->windowHandle() != nullptr && (window->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
}

class KioskTest : public ::testing::Test
{
protected:
    // Reset on both sides: leftovers from other tests cannot get in, and captured displays or
    // injected failures do not leak out, even when an assertion ends the test early.
    void SetUp() override { KioskServices::ResetForTesting(); }
    void TearDown() override { KioskServices::ResetForTesting(); }

    // The application menu's Hide item, found by its command identifier.
    QAction* AddHideItem(QMenu& menu, const QKeySequence& shortcut)
    {
        // The object name is what the recorded calls show as the menu argument.
        menu.setObjectName(QStringLiteral("mnuApplication"));
        menu.addAction(QStringLiteral("About Pellidor"));
        // Second in the menu after the About item, which is why the recorded calls name it as item
        // 2.
        QAction* hide = menu.addAction(QStringLiteral("Hide Pellidor"));
        hide->setShortcut(shortcut);
        KioskServices::SetMenuItemCommandID(hide, KioskServices::FourCharCode("hide"));
        return hide;
    }
};

// Runs without any application menu, so the search for the Hide item fails and no SetItemCmd
// appears in either sequence.
TEST_F(KioskTest, EnterAndExitRunTheirStepsInOrder)
{
    Kiosk::EnterKioskMode();
    QStringList expected { QStringLiteral("SetSystemUIMode"), QStringLiteral("GetIndMenuItemWithCommandID"),
        QStringLiteral("CGCaptureAllDisplays"), QStringLiteral("CGShieldingWindowLevel") };
    expected << groupCalls();
    EXPECT_EQ(KioskServices::CallNames(), expected);
    const QList<MacKioskCall> calls = KioskServices::Calls();
    ASSERT_EQ(calls.size(), expected.size());
    EXPECT_EQ(calls[0].arguments, (QStringList { QStringLiteral("3"), QStringLiteral("60") }));
    EXPECT_EQ(calls[1].arguments,
        (QStringList { QStringLiteral("menu bar"), QStringLiteral("'hide'"), QStringLiteral("1") }));
    // The status is an ordinary answer, not a missing service, so the steps after it still run.
    EXPECT_EQ(calls[1].result, KioskServices::menuItemNotFoundErr);
    for (int i = 0; i < 16; ++i) {
        // Four calls come before the loop, so class i + 1 has its group at 4 + 2i and its level at
        // 5 + 2i: class 1 at 4 and 5, class 16 at 34 and 35.
        const MacKioskCall& group = calls[4 + 2 * i];
        const MacKioskCall& level = calls[5 + 2 * i];
        EXPECT_EQ(group.arguments, QStringList { QString::number(i + 1) });
        // Every class passes through, the one the platform does not define (9) with no group.
        EXPECT_EQ(level.arguments,
            (QStringList {
                QString::number(group.result), QString::number(KioskServices::kShieldingWindowLevel) }));
        EXPECT_EQ(level.result, i + 1 == 9 ? KioskServices::paramErr : KioskServices::noErr) << i + 1;
    }

    KioskServices::ClearCalls();
    Kiosk::ExitKioskMode();
    // Leaving has one call fewer before the loop: the groups go back to level 0, so the shielding
    // level is not asked for.
    expected = QStringList { QStringLiteral("SetSystemUIMode"), QStringLiteral("GetIndMenuItemWithCommandID"),
        QStringLiteral("CGReleaseAllDisplays") };
    expected << groupCalls();
    EXPECT_EQ(KioskServices::CallNames(), expected);
    EXPECT_EQ(
        KioskServices::Calls()[0].arguments, (QStringList { QStringLiteral("0"), QStringLiteral("0") }));
    EXPECT_EQ(KioskServices::Calls().last().arguments.last(), QStringLiteral("0"));
}

TEST_F(KioskTest, TheHideItemLosesItsShortcutAndGetsCtrlHBack)
{
    QMenu menu;
    QAction* hide = AddHideItem(menu, QKeySequence(QStringLiteral("Ctrl+Alt+H")));
    Kiosk::EnterKioskMode();
    EXPECT_TRUE(hide->shortcut().isEmpty());
    EXPECT_EQ(KioskServices::CallNames({ QStringLiteral("SetItemCmd") }).size(), 1);
    // The third call, after the mode and the search: item 2 of the menu gets command key 0, which
    // removes its shortcut.
    EXPECT_EQ(KioskServices::Calls()[2].arguments,
        (QStringList { QStringLiteral("mnuApplication"), QStringLiteral("2"), QStringLiteral("0") }));

    // Whatever it had before, and also when it had none.
    Kiosk::ExitKioskMode();
    // The shortcut was Ctrl+Alt+H before entering. Leaving does not restore that but sets Ctrl+H.
    EXPECT_EQ(hide->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_H));
    hide->setShortcut(QKeySequence());
    Kiosk::ExitKioskMode();
    EXPECT_EQ(hide->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_H));
}

// Covers windows open before the capture and windows shown during it, since both have to stay
// above the shields.
TEST_F(KioskTest, CapturedDisplaysAreShieldedAndTheProgramsWindowsStayAbove)
{
    FrameworkWindow document(FrameworkWindow::DocumentWindow, FrameworkWindow::DefaultPlacement);
    document.setGeometry(50, 50, 200, 150);
    document.show();
    Kiosk::EnterKioskMode();

    ASSERT_TRUE(KioskServices::DisplaysCaptured());
    const QList<QWidget*> shields = KioskServices::ShieldWindows();
    // One shield for each screen, covering that screen's full geometry.
    ASSERT_EQ(shields.size(), QGuiApplication::screens().size());
    for (QWidget* shield : shields) {
        EXPECT_TRUE(shield->isVisible());
        EXPECT_EQ(shield->geometry(), shield->screen()->geometry());
        EXPECT_TRUE(shield->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_TRUE(shield->windowFlags() & Qt::WindowDoesNotAcceptFocus);
        // Class 0 lies outside the 1 to 16 that the loop raises.
        EXPECT_EQ(KioskServices::WindowClassOf(shield), 0u);
    }
    // Nothing is grabbed: input still goes where the student puts it.
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    // The shields are no windows of the program's.
    EXPECT_EQ(FrameworkWindow::WindowCount(), 1);

    // The program's windows, those open and those that appear later, stay above the shields.
    EXPECT_EQ(KioskServices::WindowLevel(&document), KioskServices::kShieldingWindowLevel);
    EXPECT_TRUE(staysOnTop(&document));
    // A plain Qt dialog, not a FrameworkWindow, created after the displays were captured. It must
    // be lifted on being shown, with no further call to Kiosk.
    QWidget message(nullptr, Qt::Dialog);
    message.resize(200, 100);
    message.show();
    EXPECT_TRUE(staysOnTop(&message));
    // A floating window, as the browser window a locked-down quiz's link opens.
    FrameworkWindow floating(FrameworkWindow::FloatingWindow, FrameworkWindow::DefaultPlacement);
    floating.show();
    EXPECT_TRUE(staysOnTop(&floating));

    Kiosk::ExitKioskMode();
    EXPECT_FALSE(KioskServices::DisplaysCaptured());
    EXPECT_TRUE(KioskServices::ShieldWindows().isEmpty());
    EXPECT_EQ(KioskServices::WindowLevel(&document), 0);
    EXPECT_FALSE(staysOnTop(&document));
    // The dialog came up after entering, but leaving has to lower it together with the older
    // window.
    EXPECT_FALSE(staysOnTop(&message));
}

// Follows the extra step taken for a window passed to EnterKioskMode: an object is allocated
// around the window, initialised, given the shielding level and released.
TEST_F(KioskTest, AGivenWindowIsLiftedThroughTheCocoaRuntime)
{
    QWidget quizWindow;
    quizWindow.resize(300, 200);
    quizWindow.show();
    Kiosk::EnterKioskMode(&quizWindow);
    // The capture step has already asked for the shielding level once, and that call also passes
    // this filter. Dropping the first entry leaves the ten calls of the window's own step.
    EXPECT_EQ(KioskServices::CallNames(
                  { QStringLiteral("objc_lookUpClass"), QStringLiteral("sel_registerName"),
                      QStringLiteral("objc_msgSend"), QStringLiteral("CGShieldingWindowLevel") })
                  .mid(1),
        (QStringList { QStringLiteral("objc_lookUpClass"), QStringLiteral("sel_registerName"),
            QStringLiteral("objc_msgSend"), QStringLiteral("sel_registerName"),
            QStringLiteral("objc_msgSend"), QStringLiteral("CGShieldingWindowLevel"),
            QStringLiteral("sel_registerName"), QStringLiteral("objc_msgSend"),
            QStringLiteral("sel_registerName"), QStringLiteral("objc_msgSend") }));
    QStringList selectors;
    for (const MacKioskCall& call : KioskServices::Calls())
        if (call.name == QLatin1String("sel_registerName"))
            selectors << call.arguments.first();
    EXPECT_EQ(selectors,
        (QStringList { QStringLiteral("alloc"), QStringLiteral("initWithWindowRef:"),
            QStringLiteral("setLevel:"), QStringLiteral("release") }));
    const QList<MacKioskCall> calls = KioskServices::Calls();
    // Searches from the end to reach the window step's request for the level instead of the
    // earlier one made for the groups.
    const auto shielding = std::find_if(calls.rbegin(), calls.rend(),
        [](const MacKioskCall& call) { return call.name == QLatin1String("CGShieldingWindowLevel"); });
    EXPECT_EQ(shielding->arguments, QStringList { QStringLiteral("ApplicationServices") });
    // The initialiser got the window's native handle and answered the object.
    const MacKioskCall init = calls[calls.size() - 6];
    ASSERT_EQ(init.arguments.value(1), QStringLiteral("initWithWindowRef:"));
    EXPECT_EQ(init.arguments.value(2), QString::number(quizWindow.winId()));
    EXPECT_NE(init.result, 0);

    // Its own level outlasts the lock-down, as the window is not kept.
    Kiosk::ExitKioskMode();
    EXPECT_EQ(KioskServices::WindowLevel(&quizWindow), KioskServices::kShieldingWindowLevel);
    EXPECT_TRUE(staysOnTop(&quizWindow));

    // Without a window no message is sent.
    KioskServices::ClearCalls();
    Kiosk::EnterKioskMode(nullptr);
    EXPECT_TRUE(
        KioskServices::CallNames({ QStringLiteral("objc_msgSend"), QStringLiteral("objc_lookUpClass") })
            .isEmpty());
}

// Leaving must not stop halfway, or a missing menu service would leave the displays captured
// behind their shields. The exception is therefore held until the remaining steps have run.
TEST_F(KioskTest, ExitRunsEveryStepAfterAFailureAndThenReportsIt)
{
    QMenu menu;
    AddHideItem(menu, QKeySequence());
    Kiosk::EnterKioskMode();
    ASSERT_TRUE(KioskServices::DisplaysCaptured());

    // Set after entering, because entering with this service missing would stop before the capture
    // and leave nothing to release.
    KioskServices::SetUnresolvable(QStringLiteral("GetIndMenuItemWithCommandID"));
    KioskServices::ClearCalls();
    try {
        Kiosk::ExitKioskMode();
        FAIL() << "the missing menu service was not reported";
    } catch (const FunctionNotFoundException& e) {
        EXPECT_EQ(e.FunctionName(), QStringLiteral("GetIndMenuItemWithCommandID"));
        EXPECT_EQ(e.LibraryName(), QStringLiteral("Carbon.framework"));
    }
    QStringList expected { QStringLiteral("SetSystemUIMode"), QStringLiteral("GetIndMenuItemWithCommandID"),
        QStringLiteral("CGReleaseAllDisplays") };
    expected << groupCalls();
    EXPECT_EQ(KioskServices::CallNames(), expected);
    // A call to a missing service is still recorded, marked as unresolved, so the sequence of
    // names looks the same as in a normal exit.
    EXPECT_FALSE(KioskServices::Calls()[1].resolved);
    EXPECT_FALSE(KioskServices::DisplaysCaptured());
    EXPECT_TRUE(KioskServices::ShieldWindows().isEmpty());
    // Starts at a value other than the expected one, so the comparison holds only if the call
    // really wrote the mode.
    KioskServices::SystemUIMode mode = 99;
    KioskServices::GetSystemUIMode(&mode, nullptr);
    EXPECT_EQ(mode, KioskServices::kUIModeNormal);

    // Entering stops at the same failure: the displays are not captured.
    KioskServices::ClearCalls();
    // The menu step comes before the capture, so the record ends after two calls.
    EXPECT_THROW(Kiosk::EnterKioskMode(), FunctionNotFoundException);
    EXPECT_EQ(KioskServices::CallNames(),
        (QStringList { QStringLiteral("SetSystemUIMode"), QStringLiteral("GetIndMenuItemWithCommandID") }));
    EXPECT_FALSE(KioskServices::DisplaysCaptured());
}

// Unlike the missing menu service, these failures never reach the caller. They cut short the step
// they occur in, or are ignored, and the steps after it go on.
TEST_F(KioskTest, OtherFailuresEndTheirStepSilently)
{
    QWidget quizWindow;
    quizWindow.show();

    // A missing capture service skips the groups; the window is still lifted.
    KioskServices::SetUnresolvable(QStringLiteral("CGCaptureAllDisplays"));
    EXPECT_NO_THROW(Kiosk::EnterKioskMode(&quizWindow));
    EXPECT_FALSE(KioskServices::DisplaysCaptured());
    EXPECT_TRUE(KioskServices::CallNames({ QStringLiteral("SetWindowGroupLevel") }).isEmpty());
    EXPECT_EQ(KioskServices::WindowLevel(&quizWindow), KioskServices::kShieldingWindowLevel);

    // The Cocoa runtime's exception ends the window's step: no release follows.
    KioskServices::ResetForTesting();
    KioskServices::InjectCocoaException(QStringLiteral("setLevel:"));
    EXPECT_NO_THROW(Kiosk::EnterKioskMode(&quizWindow));
    EXPECT_TRUE(KioskServices::DisplaysCaptured());
    // The three messages are alloc, the initialiser and setLevel:. The release would have been the
    // fourth.
    EXPECT_EQ(KioskServices::CallNames({ QStringLiteral("objc_msgSend") }).size(), 3);
    EXPECT_EQ(KioskServices::Calls().last().arguments.value(1), QStringLiteral("setLevel:"));

    // Failing statuses are not examined.
    KioskServices::ResetForTesting();
    KioskServices::InjectFailure(QStringLiteral("SetSystemUIMode"), -1);
    KioskServices::InjectFailure(QStringLiteral("SetWindowGroupLevel"), -1, 3);
    EXPECT_NO_THROW(Kiosk::EnterKioskMode());
    // Neither the failed mode change nor a failed level ends the work: the loop still covers all
    // 16 classes.
    EXPECT_EQ(KioskServices::CallNames({ QStringLiteral("SetWindowGroupLevel") }).size(), 16);
    EXPECT_TRUE(KioskServices::DisplaysCaptured());
}

TEST_F(KioskTest, TheApplicationsQuitLeavesKioskModeOnlyWhenItIsOn)
{
    // Outside kiosk mode the quit handler asks for the current mode and makes no other call, so a
    // normal quit changes neither menus nor window levels.
    Kiosk::ExitKioskModeAtQuit();
    EXPECT_EQ(KioskServices::CallNames(), QStringList { QStringLiteral("GetSystemUIMode") });

    Kiosk::EnterKioskMode();
    KioskServices::ClearCalls();
    Kiosk::ExitKioskModeAtQuit();
    // Index 0 is the query for the mode; the exit sequence starts after it.
    EXPECT_EQ(KioskServices::CallNames().value(1), QStringLiteral("SetSystemUIMode"));
    EXPECT_FALSE(KioskServices::DisplaysCaptured());

    // Also when leaving fails, nothing escapes the quit.
    Kiosk::EnterKioskMode();
    // The failures are set after entering so that the displays are captured first. ExitKioskMode
    // would throw here once its steps are done, but at quit the exception is swallowed and the
    // displays are still released.
    KioskServices::SetUnresolvable(QStringLiteral("SetItemCmd"));
    QMenu menu;
    AddHideItem(menu, QKeySequence());
    KioskServices::SetUnresolvable(QStringLiteral("GetIndMenuItemWithCommandID"));
    EXPECT_NO_THROW(Kiosk::ExitKioskModeAtQuit());
    EXPECT_FALSE(KioskServices::DisplaysCaptured());
}

} // namespace
