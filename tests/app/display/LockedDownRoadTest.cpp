// The local-network road of a quiz that locks the desktop down, in process on a virtual display
// with the program's own routes and dialogs, against the test teacher's server on 127.0.0.1, with
// the mouse as a student who answers nothing: the every-question-type sample, the test window full
// screen in front of the shield, End, a click on Done, the unanswered-questions warning and a
// click on End Quiz Anyway, then the results page, at its top. Under a window manager
// (scripts/run-on-display.sh --window-manager) the window manager's moves come between: its window
// switcher, its keys, a click where the shield is and another program's new window leave the test
// window in front with the keyboard, and the warning in front of the test window. What the student
// sees is read from the screen's pixels. The screen is saved at the end
// (build/test-screenshots/locked-down-results.png). The start window shown again after the quiz
// carries nothing the lock-down asked of the window manager.
#include "app/PellidorApp.h"
#include "app/display/ProgramOnLoopback.h"
#include "app/winMainWindow.h"
#include "lockdown/X11Properties.h"
#include "lockdown/X11Stacking.h"
#include "lockdown/X11WindowStates.h"
#include "peers/WaitFor.h"
#include "platform/gui/MacKioskServices.h"
#include "platform/gui/SteppedFirstPaint.h"
#include "quiz/Quiz.h"
#include "signin/SignInRoadDriver.h"
#include "support/FrontWindow.h"
#include "support/Named.h"
#include "support/OtherClient.h"
#include "support/TestScreenshots.h"
#include "support/WindowManagerMoves.h"
#include "testwindow/QuizInfoBlock.h"
#include "testwindow/TestPageLoader.h"
#include "testwindow/winTest.h"
#include "ui/CPEditFieldBig.h"
#include "ui/CPPushButton.h"
#include "ui/CPStaticText.h"
#include "ui/Canvas.h"
#include "ui/StaticText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using TestPeers::WaitFor;

// What a lock-down asks the window manager for its windows, as a window carries it: the states it
// gives and takes away (full screen, above or below the others, rolled up, on every workspace, as
// the window manager shows them), the workspace (every one, or the one shown), GNOME's layer, the
// minimise offered, the window it is transient for.
struct AskedOfTheWindowManager
{
    std::optional<unsigned> states;
    bool onEveryWorkspace = false;
    bool onTheWorkspaceShown = false;
    std::vector<uint32_t> layer;
    bool minimiseOffered = false;
    unsigned long transientFor = 0;

    static AskedOfTheWindowManager Of(QWindow* window)
    {
        using namespace X11Properties;
        xcb_connection_t* x = Connection();
        const xcb_window_t id = IdOf(window);
        const std::vector<uint32_t> workspace
            = ReadList(x, id, Atom(x, "_NET_WM_DESKTOP", true), XCB_ATOM_CARDINAL);
        const std::vector<uint32_t> shown
            = ReadList(x, Root(x), Atom(x, "_NET_CURRENT_DESKTOP", true), XCB_ATOM_CARDINAL);
        return { X11WindowStates::StatesOf(window), X11WindowStates::OnEveryWorkspace(window),
            workspace == shown, ReadList(x, id, Atom(x, "_WIN_LAYER", true), XCB_ATOM_CARDINAL),
            X11WindowStates::MinimiseOffered(window), X11Stacking::TransientFor(window) };
    }
    bool operator==(const AskedOfTheWindowManager&) const = default;
    std::string Told() const
    {
        QString told = QStringLiteral("states %1, workspace %2, layer %3, minimise %4, transient for %5")
                           .arg(states ? QString::number(*states) : QStringLiteral("unmanaged"))
                           .arg(onEveryWorkspace         ? QStringLiteral("every one")
                                   : onTheWorkspaceShown ? QStringLiteral("the one shown")
                                                         : QStringLiteral("another"))
                           .arg(layer.empty() ? QStringLiteral("none") : QString::number(layer.front()))
                           .arg(minimiseOffered ? QStringLiteral("offered") : QStringLiteral("not offered"))
                           .arg(transientFor);
        return told.toStdString();
    }
};

// A rectangle as a failure tells it: "x,y widthxheight".
std::string Told(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

// Clicks the control with the pointer, through the X server.
bool Click(const QWidget* control)
{
    const QPoint at = control->mapToGlobal(control->rect().center());
    return WindowManagerMoves::Xdotool({ QStringLiteral("mousemove"), QString::number(at.x()),
        QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1") });
}

class LockedDownRoadTest : public ProgramOnLoopback
{
protected:
    void SetUp() override
    {
        ProgramOnLoopback::SetUp();
        server.QuizList = QStringLiteral("Every Question Type;EQ-1");
    }

    // The window manager's moves, each followed by the check; none without a window manager.
    static void AfterEachMove(const QPoint& shieldPoint, const QWidget* locked,
        const std::function<bool()>& seen, const QStringList& only = QStringList())
    {
        if (WindowManagerMoves::Running().isEmpty())
            return;
        for (const WindowManagerMoves::Move& move : WindowManagerMoves::Moves(shieldPoint, locked)) {
            if (!only.isEmpty() && !only.contains(QLatin1String(move.name)))
                continue;
            SCOPED_TRACE(move.name);
            ASSERT_TRUE(move.Make());
            EXPECT_TRUE(WindowManagerMoves::HoldsAfterwards(seen, only.isEmpty() ? move.name : nullptr))
                << WindowManagerMoves::Stacking();
        }
    }

    SignInRoad::SheetDriver driver;
};

TEST_F(LockedDownRoadTest, TheTestStaysInFrontAndTheScoreShowsAfterEndQuizAnyway)
{
    const auto quiz = EveryQuestionTypeSample();
    quiz->hideDesktop = true;
    quiz->showStudentsResults = true;
    Serve(*quiz);

    App().Event_Open(QStringLiteral("pellidor"));
    QPointer<winMainWindow> start = FrontWindow<winMainWindow>();
    ASSERT_TRUE(start);
    // As the window manager has taken it in (without one, as the program shows it).
    ASSERT_TRUE(WaitFor([&] {
        return start->windowHandle() != nullptr && start->windowHandle()->isExposed()
            && (WindowManagerMoves::Running().isEmpty()
                || X11WindowStates::StatesOf(start->windowHandle()).has_value());
    }));
    const AskedOfTheWindowManager startBefore = AskedOfTheWindowManager::Of(start->windowHandle());
    Named<CPEditFieldBig>(start, "fldServerAddress")->setText(QStringLiteral("127.0.0.1/EQ-1"));
    driver.TypeName(QStringLiteral("Ann Lee"), QString());
    Named<CPPushButton>(start, "btnConnect")->Push();

    // The test window fills the screen, in front of the shield, with the keyboard.
    QPointer<winTest> window;
    ASSERT_TRUE(WaitFor([&] {
        window = FrontWindow<winTest>();
        return window && window->isVisible() && !Named<CPPushButton>(window, "btnDone")->isHidden()
            && !window->TestLoadThread1()->IsRunning();
    })) << server.Transcript().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(MacKioskServices::DisplaysCaptured());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Which of the two never came, where a slow window manager left the window, and the stacking.
    ASSERT_TRUE(WaitFor([&] {
        return window->geometry() == screen && !SteppedFirstPaint::IsPending(window);
    })) << "the window stands at "
        << Told(window->geometry()) << " on a screen at " << Told(screen)
        << (SteppedFirstPaint::IsPending(window) ? ", its first paint still being prepared" : "") << "; "
        << WindowManagerMoves::Stacking();
    window->activateWindow();
    QuizInfoBlock* header = Named<QuizInfoBlock>(window, "QuizInfoBlock1");
    QWidget* name = Named<StaticText>(header, "lblQuizName");
    const auto testInFront = [&] {
        return window && window->isActiveWindow() && WindowManagerMoves::KeptLocked(window)
            && WindowManagerMoves::OnScreen(name);
    };
    ASSERT_TRUE(WaitFor(testInFront)) << WindowManagerMoves::Stacking();
    // Beside the page, where the shield would show.
    const QPoint shieldPoint(screen.left() + 5, screen.bottom() - 5);
    AfterEachMove(shieldPoint, window, testInFront);
    // No other program took the keyboard meanwhile, nor can.
    OtherClient other;
    EXPECT_FALSE(other.CouldTakeKeyboard());

    // End, and a click on Done: nothing was answered.
    ASSERT_TRUE(WindowManagerMoves::Xdotool({ QStringLiteral("key"), QStringLiteral("End") }));
    QScrollBar* bar = Named<QScrollBar>(window, "ScrollBar1");
    ASSERT_TRUE(WaitFor([&] { return bar->value() == bar->maximum() && bar->maximum() > 0; }));
    auto* done = Named<CPPushButton>(window, "btnDone");
    ASSERT_TRUE(WaitFor([&] { return WindowManagerMoves::OnScreen(done); }));

    // The warning stands in front of the test window, whatever the window manager does. It runs
    // a loop of its own: it is read and answered from that loop.
    bool warned = false;
    QTimer warningWatch;
    warningWatch.setInterval(50);
    QObject::connect(&warningWatch, &QTimer::timeout, &warningWatch, [&] {
        QPointer<QMessageBox> warning = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!warning || !warning->isVisible() || !WindowManagerMoves::OnScreen(warning))
            return;
        warningWatch.stop();
        warned = true;
        EXPECT_EQ(warning->text(), QStringLiteral("Unanswered Questions Warning"));
        EXPECT_EQ(warning->windowHandle()->transientParent(), window->windowHandle());
        AfterEachMove(shieldPoint, window, [&] { return warning && WindowManagerMoves::OnScreen(warning); },
            { QStringLiteral("Alt+Tab"), QStringLiteral("a click where the shield is") });
        if (!warning)
            return;
        for (QAbstractButton* button : warning->buttons()) {
            if (button->text() == QLatin1String("End Quiz Anyway")) {
                EXPECT_TRUE(Click(button));
                return;
            }
        }
        ADD_FAILURE() << "no End Quiz Anyway";
        warning->reject();
    });
    warningWatch.start();
    ASSERT_TRUE(Click(done));
    ASSERT_TRUE(WaitFor([&] { return warned && server.BlockCount() >= 1; }));

    // The results page at its top: the score line, the header and the wait text in view and on the
    // screen.
    auto* score = Named<CPStaticTextBig>(header, "lblScore");
    ASSERT_TRUE(WaitFor([&] { return window && window->HasEnded() && !score->text().isEmpty(); }));
    const QWidget* page = Named<Canvas>(window, "Canvas1");
    for (const QWidget* control : { static_cast<const QWidget*>(score), static_cast<const QWidget*>(name),
             static_cast<const QWidget*>(Named<CPStaticTextBig>(window, "lblWait")) }) {
        SCOPED_TRACE(control->objectName().toStdString());
        const int32_t top = window->WindowTop(control);
        EXPECT_GE(top, page->y());
        EXPECT_LE(top + control->height(), page->y() + page->height());
        EXPECT_TRUE(WaitFor([&] { return WindowManagerMoves::OnScreen(control); }));
    }
    EXPECT_EQ(bar->value(), 0);
    EXPECT_TRUE(
        WindowManagerMoves::Screen().save(TestScreenshotPath(QStringLiteral("locked-down-results.png"))));

    // Done closes the window and lets the desktop go.
    Named<CPPushButton>(window, "btnWaitDone")->Push();
    ASSERT_TRUE(WaitFor([&] { return window.isNull() || window->isHidden(); }));
    EXPECT_FALSE(MacKioskServices::DisplaysCaptured());
    EXPECT_TRUE(WaitFor([&] { return other.CouldTakeKeyboard(); }));

    // The start window is back as it was before the quiz.
    start = FrontWindow<winMainWindow>();
    ASSERT_TRUE(start);
    EXPECT_TRUE(WaitFor([&] {
        return start->isVisible() && start->windowHandle()->isExposed()
            && AskedOfTheWindowManager::Of(start->windowHandle()) == startBefore;
    })) << "before the quiz: "
        << startBefore.Told() << "; after it: " << AskedOfTheWindowManager::Of(start->windowHandle()).Told();
}

} // namespace
