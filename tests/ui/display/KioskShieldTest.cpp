#include "lockdown/X11Properties.h"
#include "lockdown/X11Stacking.h"
#include "lockdown/X11WindowStates.h"
#include "peers/WaitFor.h"
#include "platform/gui/MacKioskServices.h"
#include "support/KeyboardProbe.h"
#include "support/OtherClient.h"
#include "support/WindowManagerMoves.h"
#include "ui/FrameworkWindow.h"
#include "ui/Kiosk.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>

namespace {

using TestPeers::WaitFor;

// A window painted in one colour, to be found on the screen.
class ColouredWindow : public FrameworkWindow
{
public:
    ColouredWindow(FrameType frame, const QRect& geometry, const QColor& colour)
        : FrameworkWindow(frame, DefaultPlacement)
    {
        setGeometry(geometry);
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, colour);
        setPalette(palette);
    }
};

QColor screenPixel(const QPoint& at)
{
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    return screen.pixelColor(at);
}

// Locks the desktop down for the window, shows it full screen and activates it; returns the screen.
// Without a window manager nobody acts on the full-screen state. The geometry is asked for first,
// as the program's full-screen windows ask for it: a window manager takes a geometry asked for
// after the state as leaving it (xfwm4, fluxbox).
QRect LockFullScreen(QWidget& window)
{
    Kiosk::EnterKioskMode(&window);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    window.setGeometry(screen);
    window.showFullScreen();
    window.activateWindow();
    return screen;
}

// On a real X display: what the student sees while the desktop is locked down.
TEST(KioskShieldTest, TheShieldCoversTheScreenAndTheProgramsWindowsShowAboveIt)
{
    MacKioskServices::ResetForTesting();
    // Another program's window behind. The program's own windows all go above the shield, so it
    // is played by a drawer, a window class outside the sixteen groups the lock-down lifts.
    const QColor desktopColour(0x30, 0xA0, 0x50);
    const QColor testColour(0x20, 0x60, 0xC0);
    ColouredWindow desktop(FrameworkWindow::DrawerWindow, QRect(0, 0, 1280, 1024), desktopColour);
    desktop.show();
    ColouredWindow test(FrameworkWindow::DocumentWindow, QRect(100, 100, 300, 200), testColour);
    test.show();
    ASSERT_TRUE(WaitFor([&] { return screenPixel(QPoint(900, 700)) == desktopColour; }));
    ASSERT_TRUE(WaitFor([&] { return screenPixel(QPoint(250, 200)) == testColour; }));

    Kiosk::EnterKioskMode();
    // The rest of the screen turns black; the program's windows stay in front of the shield.
    EXPECT_TRUE(WaitFor([] { return screenPixel(QPoint(1100, 900)) == QColor(Qt::black); }));
    EXPECT_TRUE(WaitFor([&] { return screenPixel(QPoint(250, 200)) == testColour; }));

    // A window that appears during the lock-down, as a message box does, shows above it too.
    const QColor messageColour(0xC0, 0x40, 0x20);
    ColouredWindow message(FrameworkWindow::MovableModalDialog, QRect(600, 400, 200, 100), messageColour);
    message.show();
    EXPECT_TRUE(WaitFor([&] { return screenPixel(QPoint(700, 450)) == messageColour; }));

    Kiosk::ExitKioskMode();
    EXPECT_TRUE(MacKioskServices::ShieldWindows().isEmpty());
    message.hide();
    test.hide();
    desktop.raise();
    EXPECT_TRUE(WaitFor([&] { return screenPixel(QPoint(1100, 900)) == desktopColour; }));
    MacKioskServices::ResetForTesting();
}

// What the student sees of a locked-down window whatever the window manager does: its window
// switcher, its keys and a click where the shield is leave the full-screen window in front of the
// shield with the keyboard, and a box shown over the window stays above it, also after a click on
// the window. The window manager is told the window is transient for the shield, and the box for
// the window; without a window manager that is what is checked.
TEST(KioskShieldTest, ALockedDownWindowStaysInFrontOfTheShieldWithTheKeyboard)
{
    MacKioskServices::ResetForTesting();
    const QColor testColour(0x20, 0x60, 0xC0);
    ColouredWindow test(FrameworkWindow::DocumentWindow, QRect(100, 100, 300, 200), testColour);
    test.show();
    const QRect screen = LockFullScreen(test);
    const QPoint corner(screen.right() - 10, screen.bottom() - 10);
    const auto testInFront = [&] {
        const QImage shown = WindowManagerMoves::Screen();
        return shown.pixelColor(corner) == testColour && shown.pixelColor(screen.center()) == testColour
            && test.isActiveWindow() && WindowManagerMoves::KeptLocked(&test);
    };
    ASSERT_TRUE(WaitFor(testInFront)) << WindowManagerMoves::Stacking();
    ASSERT_EQ(MacKioskServices::ShieldWindows().size(), 1);
    QWidget* shield = MacKioskServices::ShieldWindows().first();
    // Once the window manager shows it full screen.
    EXPECT_TRUE(WaitFor([&] { return X11Stacking::TransientFor(test.windowHandle()) == shield->winId(); }));
    // The window and the shield are on every workspace, and the window manager is asked to offer no
    // minimise for them.
    for (QWidget* locked : { static_cast<QWidget*>(&test), shield }) {
        EXPECT_TRUE(WaitFor([&] {
            return X11WindowStates::OnEveryWorkspace(locked->windowHandle())
                && !X11WindowStates::MinimiseOffered(locked->windowHandle());
        })) << locked->objectName().toStdString();
    }

    const bool managed = !WindowManagerMoves::Running().isEmpty();
    for (const WindowManagerMoves::Move& move : WindowManagerMoves::Moves(corner, &test)) {
        if (!managed)
            break;
        SCOPED_TRACE(move.name);
        ASSERT_TRUE(move.Make());
        EXPECT_TRUE(WindowManagerMoves::HoldsAfterwards(testInFront, move.name))
            << WindowManagerMoves::Stacking();
    }

    // A box over the window, as the lock-down's questions stand alone.
    const QColor messageColour(0xC0, 0x40, 0x20);
    ColouredWindow message(FrameworkWindow::MovableModalDialog, QRect(540, 460, 200, 100), messageColour);
    message.show();
    ASSERT_NE(message.windowHandle(), nullptr);
    EXPECT_EQ(message.windowHandle()->transientParent(), test.windowHandle());
    const QPoint inMessage = message.geometry().center();
    const auto messageInFront
        = [&] { return WindowManagerMoves::Screen().pixelColor(inMessage) == messageColour; };
    ASSERT_TRUE(WaitFor(messageInFront));
    // The window switcher, and a click on the window (where the shield is) raises the window with
    // its box.
    for (const WindowManagerMoves::Move& move : WindowManagerMoves::Moves(corner, &test)) {
        if (!managed
            || (QLatin1String(move.name) != QLatin1String("Alt+Tab")
                && !QLatin1String(move.name).startsWith(QLatin1String("a click"))))
            continue;
        SCOPED_TRACE(std::string(move.name) + " over the box");
        ASSERT_TRUE(move.Make());
        EXPECT_TRUE(WindowManagerMoves::HoldsAfterwards([&] {
            return messageInFront() && WindowManagerMoves::Screen().pixelColor(corner) == testColour;
        })) << WindowManagerMoves::Stacking();
    }
    message.hide();

    Kiosk::ExitKioskMode();
    EXPECT_EQ(X11Stacking::TransientFor(test.windowHandle()), 0UL);
    EXPECT_TRUE(WaitFor([&] { return !X11WindowStates::OnEveryWorkspace(test.windowHandle()); }));
    EXPECT_TRUE(X11WindowStates::MinimiseOffered(test.windowHandle()));
    MacKioskServices::ResetForTesting();
}

// A floating window shown during the lock-down (a pop-up of a web quiz) is where the program thinks
// it is: its own pop-ups (a page's lists) open at its place. A window manager reports a window's
// place as it frames it, and icewm reported a place 19 px below the window's for one it maps in
// the layer above the others, and kept it so until it next moved the window.
TEST(KioskShieldTest, AFloatingWindowShownDuringTheLockDownIsWhereTheProgramThinks)
{
    MacKioskServices::ResetForTesting();
    ColouredWindow test(FrameworkWindow::DocumentWindow, QRect(100, 100, 300, 200), QColor(0x20, 0x60, 0xC0));
    test.show();
    Kiosk::EnterKioskMode(&test);
    ColouredWindow floating(
        FrameworkWindow::FloatingWindow, QRect(490, 362, 300, 300), QColor(0xC0, 0x40, 0x20));
    floating.show();
    ASSERT_TRUE(
        WaitFor([&] { return floating.windowHandle() != nullptr && floating.windowHandle()->isExposed(); }));
    // Once the window manager has taken it in; without one the window is where it asked to be.
    if (!WindowManagerMoves::Running().isEmpty()) {
        ASSERT_TRUE(WaitFor([&] { return X11WindowStates::StatesOf(floating.windowHandle()).has_value(); }));
    }
    const auto whereTheProgramThinks = [&] {
        const std::optional<QPoint> place = X11WindowStates::PlaceOnScreen(floating.windowHandle());
        return place && *place == floating.geometry().topLeft();
    };
    EXPECT_TRUE(WindowManagerMoves::HoldsAfterwards(whereTheProgramThinks))
        << "the program has it at " << floating.geometry().x() << "," << floating.geometry().y() << "; "
        << WindowManagerMoves::Stacking();
    floating.hide();
    Kiosk::ExitKioskMode();
    MacKioskServices::ResetForTesting();
}

// While the desktop is locked down on X11 the program holds the keyboard (an active grab), so that
// no other client takes it: no window manager's own key, window switcher or menu acts on the quiz.
// The program's own windows still get every key; a menu of the program, which takes the keyboard
// for itself while it is open, hands it back as it closes; a grab another client held as the
// lock-down began is followed once that client lets go; leaving the lock-down lets the keyboard go.
TEST(KioskShieldTest, WhileLockedDownNoOtherClientTakesTheKeyboard)
{
    if (!X11Stacking::Available())
        GTEST_SKIP() << "not on X11";
    MacKioskServices::ResetForTesting();
    OtherClient other;
    ASSERT_TRUE(other.Connected());
    ASSERT_TRUE(other.CouldTakeKeyboard());
    ColouredWindow test(FrameworkWindow::DocumentWindow, QRect(100, 100, 300, 200), QColor(0x20, 0x60, 0xC0));
    auto* field = new QLineEdit(&test);
    field->setGeometry(10, 10, 200, 24);
    test.show();

    ASSERT_TRUE(other.TakeKeyboard());
    Kiosk::EnterKioskMode(&test);
    test.activateWindow();
    field->setFocus();
    ASSERT_TRUE(WaitFor([&] { return test.isActiveWindow(); })) << WindowManagerMoves::Stacking();
    other.LetGo();
    EXPECT_TRUE(WaitFor([&] { return !other.CouldTakeKeyboard(); }));

    ASSERT_TRUE(WindowManagerMoves::Xdotool({ QStringLiteral("type"), QStringLiteral("abc") }));
    EXPECT_TRUE(WaitFor([&] { return field->text() == QLatin1String("abc"); }))
        << field->text().toStdString();

    QMenu menu(&test);
    menu.addAction(QStringLiteral("One"));
    menu.addAction(QStringLiteral("Two"));
    menu.popup(test.mapToGlobal(QPoint(20, 40)));
    ASSERT_TRUE(WaitFor([&] { return menu.isVisible(); }));
    ASSERT_TRUE(WindowManagerMoves::Xdotool({ QStringLiteral("key"), QStringLiteral("Escape") }));
    ASSERT_TRUE(WaitFor([&] { return !menu.isVisible(); }));
    EXPECT_TRUE(WaitFor([&] { return !other.CouldTakeKeyboard(); }));

    Kiosk::ExitKioskMode();
    EXPECT_TRUE(WaitFor([&] { return other.CouldTakeKeyboard(); }));
    MacKioskServices::ResetForTesting();
}

// A window manager that moves a locked full-screen window of its own accord, long after it showed
// it full screen (fluxbox, now and then on a busy machine, framed it below its title bar, its
// bottom off the screen, its state still full screen), has it put back where its screen is. Beside
// a window manager another client asks it to decorate the window and to move it, as a pager may;
// without one, another client plays the window manager: it says the window is full screen and
// moves it.
TEST(KioskShieldTest, ALockedWindowMovedWhileFullScreenIsPutBack)
{
    if (!X11Stacking::Available())
        GTEST_SKIP() << "not on X11";
    MacKioskServices::ResetForTesting();
    ColouredWindow test(FrameworkWindow::DocumentWindow, QRect(100, 100, 300, 200), QColor(0x20, 0x60, 0xC0));
    test.show();
    const QRect screen = LockFullScreen(test);
    const auto atItsScreen = [&] {
        const std::optional<QPoint> place = X11WindowStates::PlaceOnScreen(test.windowHandle());
        return WindowManagerMoves::KeptLocked(&test) && place && *place == screen.topLeft();
    };
    ASSERT_TRUE(WaitFor(atItsScreen)) << WindowManagerMoves::Stacking();
    // Long after it was shown: the keeper's looks at a window being shown are over.
    const int settled = TestPeers::Deadline(6000);
    QElapsedTimer waited;
    waited.start();
    ASSERT_TRUE(WaitFor([&] { return waited.elapsed() > settled; }, settled * 2));

    const QString id = QString::number(X11Properties::IdOf(test.windowHandle()));
    const auto xprop = [&](const char* name, const char* format, const char* value) {
        QProcess process;
        process.start(QStringLiteral("xprop"),
            { QStringLiteral("-id"), id, QStringLiteral("-f"), QLatin1String(name), QLatin1String(format),
                QStringLiteral("-set"), QLatin1String(name), QLatin1String(value) });
        return process.waitForFinished(TestPeers::Deadline(30000)) && process.exitCode() == 0;
    };
    if (WindowManagerMoves::Running().isEmpty())
        ASSERT_TRUE(xprop("_NET_WM_STATE", "32a", "_NET_WM_STATE_FULLSCREEN"));
    else
        // Motif hints asking for every decoration.
        ASSERT_TRUE(xprop("_MOTIF_WM_HINTS", "32c", "2, 0, 1, 0, 0"));
    // Below where a title bar would be.
    ASSERT_TRUE(WindowManagerMoves::Xdotool(
        { QStringLiteral("windowmove"), id, QStringLiteral("0"), QStringLiteral("19") }));
    EXPECT_TRUE(WindowManagerMoves::HoldsAfterwards(atItsScreen))
        << "at " << X11WindowStates::PlaceOnScreen(test.windowHandle()).value_or(QPoint()).y() << "; "
        << WindowManagerMoves::Stacking();
    Kiosk::ExitKioskMode();
    MacKioskServices::ResetForTesting();
}

// A list on a locked window, whose pop-up the bursts open and close.
QComboBox* AddAList(QWidget* window)
{
    auto* choice = new QComboBox(window);
    choice->addItems({ QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three") });
    choice->setGeometry(10, 10, 200, 24);
    return choice;
}

// Whether another client, trying from a connection of its own, finds the keyboard held.
bool NoOtherClientCanTakeTheKeyboard()
{
    OtherClient other;
    return WaitFor([&] { return !other.CouldTakeKeyboard(); });
}

// Stops the probe long enough after the last pop-up for a take put off to have been made; returns
// whether its tries went on that long.
bool StopAfterTakesPutOff(KeyboardProbe& probe)
{
    const int triesAfter = probe.Tries() + 100;
    const bool triedOn = WaitFor([&] { return probe.Tries() >= triesAfter; });
    probe.Stop();
    return triedOn;
}

// Presses the running window manager's kill key (none without one): the quiz stays as quizStays says.
void PressTheKillKey(const std::function<bool()>& quizStays)
{
    for (const WindowManagerMoves::ManagerKey& key :
        WindowManagerMoves::KeysOf(WindowManagerMoves::Running())) {
        if (QLatin1String(key.name) != QLatin1String("the kill key"))
            continue;
        ASSERT_TRUE(WindowManagerMoves::Xdotool(key.keys));
        EXPECT_TRUE(WindowManagerMoves::HoldsAfterwards(quizStays)) << WindowManagerMoves::Stacking();
    }
}

// The program's own pop-ups (a list, a menu), for which Qt takes the keyboard while they are open
// and lets it go as they close: however many open and close one after another, the program holds
// it, and another program trying to take it all the while never has it (a window manager's kill
// key pressed in such a moment killed the quiz). The window manager's kill key
// pressed right after reaches the quiz.
TEST(KioskShieldTest, ABurstOfPopUpsNeverLeavesTheKeyboardFree)
{
    if (!X11Stacking::Available())
        GTEST_SKIP() << "not on X11";
    MacKioskServices::ResetForTesting();
    ColouredWindow test(FrameworkWindow::DocumentWindow, QRect(100, 100, 300, 200), QColor(0x20, 0x60, 0xC0));
    QComboBox* choice = AddAList(&test);
    test.show();
    Kiosk::EnterKioskMode(&test);
    test.activateWindow();
    choice->setFocus();
    ASSERT_TRUE(WaitFor([&] { return test.isActiveWindow(); })) << WindowManagerMoves::Stacking();
    ASSERT_TRUE(NoOtherClientCanTakeTheKeyboard());

    KeyboardProbe probe;
    ASSERT_TRUE(WaitFor([&] { return probe.Tries() > 0; }));
    ASSERT_TRUE(probe.Connected());
    QWidget* list = choice->view()->window();
    for (int pair = 0; pair < 8; ++pair) {
        SCOPED_TRACE(pair);
        choice->showPopup();
        ASSERT_TRUE(WaitFor([&] { return list->isVisible() && QApplication::activePopupWidget() == list; }));
        choice->hidePopup();
        ASSERT_TRUE(WaitFor([&] { return !list->isVisible(); }));
    }
    EXPECT_TRUE(StopAfterTakesPutOff(probe));
    ASSERT_EQ(probe.Taken(), 0) << "of " << probe.Tries() << " tries";

    PressTheKillKey([&] { return test.isVisible() && test.isActiveWindow(); });

    Kiosk::ExitKioskMode();
    MacKioskServices::ResetForTesting();
}

// The burst as a student's keys make it: Alt+Down and Escape on a locked window's list, typed through
// the X server while the program's event loop runs, each pair right after the last. Some of the
// pop-ups open while the X server is busy with the keys and the other client's takes (Qt's own grab
// for a pop-up may then fail and let the keyboard go, the pop-up still open): the program holds the
// keyboard all the same, pop-up open or not, and the window manager's kill key after it reaches the
// quiz, which stays. (scripts/popup-burst.sh runs it many times beside busy cores.)
TEST(KioskShieldTest, ABurstOfPopUpsFromTheKeysNeverLeavesTheKeyboardFree)
{
    if (!X11Stacking::Available())
        GTEST_SKIP() << "not on X11";
    MacKioskServices::ResetForTesting();
    ColouredWindow test(FrameworkWindow::DocumentWindow, QRect(100, 100, 300, 200), QColor(0x20, 0x60, 0xC0));
    QComboBox* choice = AddAList(&test);
    test.show();
    LockFullScreen(test);
    choice->setFocus();
    ASSERT_TRUE(WaitFor([&] { return test.isActiveWindow() && WindowManagerMoves::KeptLocked(&test); }))
        << WindowManagerMoves::Stacking();
    ASSERT_TRUE(NoOtherClientCanTakeTheKeyboard());

    // How many times the list showed.
    class ShowCount : public QObject
    {
    public:
        int shown = 0;

    protected:
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Show)
                ++shown;
            return false;
        }
    } shows;
    QWidget* list = choice->view()->window();
    list->installEventFilter(&shows);

    // A few bursts, each of eight pairs.
    constexpr int kBursts = 3;
    constexpr int kPairs = 8;
    KeyboardProbe probe;
    ASSERT_TRUE(WaitFor([&] { return probe.Tries() > 0; }));
    ASSERT_TRUE(probe.Connected());
    QStringList keys { QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30") };
    for (int pair = 0; pair < kPairs; ++pair)
        keys << QStringLiteral("alt+Down") << QStringLiteral("Escape");
    for (int burst = 1; burst <= kBursts; ++burst) {
        SCOPED_TRACE(burst);
        QProcess xdotool;
        xdotool.start(QStringLiteral("xdotool"), keys);
        ASSERT_TRUE(WaitFor([&] { return xdotool.state() == QProcess::NotRunning; }));
        ASSERT_EQ(xdotool.exitCode(), 0);
        ASSERT_TRUE(WaitFor([&] { return shows.shown == burst * kPairs && !list->isVisible(); }))
            << shows.shown << " of " << burst * kPairs << " pop-ups shown";
    }
    EXPECT_TRUE(StopAfterTakesPutOff(probe));
    std::cout << "[ PROBE    ] " << WindowManagerMoves::Running().toStdString() << " | the keyboard taken "
              << probe.Taken() << " times in " << probe.Tries() << " tries" << std::endl;
    EXPECT_EQ(probe.Taken(), 0) << "of " << probe.Tries() << " tries";

    PressTheKillKey(
        [&] { return test.isVisible() && test.isActiveWindow() && WindowManagerMoves::KeptLocked(&test); });

    Kiosk::ExitKioskMode();
    MacKioskServices::ResetForTesting();
}

// On Wayland the compositor alone stacks the windows, and it put a shield shown after the quiz window
// in front of it: the lock-down puts up no shield there, and the full-screen window shows.
// (scripts/run-on-wayland.sh; elsewhere the case has nothing to check.)
TEST(KioskShieldTest, OnWaylandTheFullScreenWindowShowsWithoutAShield)
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        GTEST_SKIP() << "not on Wayland";
    MacKioskServices::ResetForTesting();
    const QColor testColour(0x20, 0x60, 0xC0);
    ColouredWindow test(FrameworkWindow::DocumentWindow, QRect(100, 100, 300, 200), testColour);
    test.show();
    Kiosk::EnterKioskMode(&test);
    test.showFullScreen();
    EXPECT_TRUE(MacKioskServices::DisplaysCaptured());
    EXPECT_TRUE(Kiosk::DesktopLockedDown());
    EXPECT_TRUE(MacKioskServices::ShieldWindows().isEmpty());
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    EXPECT_TRUE(WaitFor([&] {
        const QImage shown = WindowManagerMoves::Screen();
        return shown.size() == screen && shown.pixelColor(10, screen.height() - 10) == testColour
            && shown.pixelColor(screen.width() / 2, screen.height() / 2) == testColour;
    }));
    Kiosk::ExitKioskMode();
    EXPECT_FALSE(Kiosk::DesktopLockedDown());
    MacKioskServices::ResetForTesting();
}

} // namespace
