// The connection to the teacher lost while a quiz is taken, in process on a virtual display, with
// the program's own routes and windows against the test teacher's server on 127.0.0.1 (and, in
// the entries beside one, under a window manager): the start window comes back, and the test
// window, which keeps the answers, says so in its notice. The notice stands where the student sees
// it, over the start window, as the X server stacks them, with the keyboard; once read, the test
// window comes over the start window with the keyboard, and the start window stays behind it, its
// road to connect again as before.
#include "app/PellidorApp.h"
#include "app/display/ProgramOnLoopback.h"
#include "app/winMainWindow.h"
#include "peers/WaitFor.h"
#include "questions/questionRecord.h"
#include "quiz/Quiz.h"
#include "support/BuiltTestWindow.h"
#include "support/FrontWindow.h"
#include "support/KeyboardState.h"
#include "support/Named.h"
#include "support/WindowManagerMoves.h"
#include "testwindow/winTest.h"
#include "ui/CPEditFieldBig.h"
#include "ui/CPPushButton.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <gtest/gtest.h>

using TestPeers::WaitFor;

namespace {

class LostTeacherRoadTest : public ProgramOnLoopback
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "the X server's stacking: on X11 only";
        ProgramOnLoopback::SetUp();
        // No name to ask: the road is about what happens after the quiz has opened.
        server.Mode = 3;
        server.QuizList = QStringLiteral("Lost Line;LL-1");
        Quiz quiz;
        quiz.name = QStringLiteral("Lost Line");
        quiz.hideDesktop = false;
        const auto question = quiz.AddQuestion();
        question->questionType = questionRecord::kFillInTheBlank;
        question->question = QStringLiteral("The capital of France is ____.");
        question->TACorrectAnswer = QStringLiteral("Paris");
        Serve(quiz);
    }
};

TEST_F(LostTeacherRoadTest, TheNoticeStandsOverTheStartWindowThatComesBack)
{
    App().Event_Open(QStringLiteral("pellidor"));
    winMainWindow* start = FrontWindow<winMainWindow>();
    ASSERT_NE(start, nullptr);
    Named<CPEditFieldBig>(start, "fldServerAddress")->setText(QStringLiteral("127.0.0.1/LL-1"));
    Named<CPPushButton>(start, "btnConnect")->Push();
    const QPointer<winTest> window = WaitForBuiltTestWindow();
    ASSERT_TRUE(window);
    ASSERT_TRUE(WaitFor([&] { return window && window->isActiveWindow(); })) << KeyboardState();

    // The line drops and the reconnection is refused.
    server.RefuseConnections();
    server.Connections().first()->Abort();
    QPointer<QMessageBox> notice;
    ASSERT_TRUE(WaitFor([&] {
        notice = window ? Named<QMessageBox>(window, "ConnectionLostNotice") : nullptr;
        return notice && notice->isVisible() && FrontWindow<winMainWindow>() != nullptr
            && FrontWindow<winMainWindow>()->isVisible();
    }));
    const QPointer<winMainWindow> back = FrontWindow<winMainWindow>();
    ASSERT_TRUE(window && window->HoldsUnsentAnswers());

    // Once the window system is done with the windows that came and went: the notice over the
    // start window, with the keyboard.
    ASSERT_TRUE(WindowManagerMoves::HoldsAfterwards([&] {
        return notice && back && WindowManagerMoves::StackedAboveOnTheServer(notice, back)
            && notice->isActiveWindow() && X11Properties::HasInputFocus(notice->windowHandle());
    })) << WindowManagerMoves::Stacking()
        << "; " << KeyboardState();

    // Return, as the student reads it: the window that keeps the answers comes over the start
    // window, with the keyboard; the start window stays, behind it.
    ASSERT_TRUE(WindowManagerMoves::Xdotool({ QStringLiteral("key"), QStringLiteral("Return") }));
    EXPECT_TRUE(WaitFor([&] { return !notice || !notice->isVisible(); }));
    EXPECT_TRUE(WindowManagerMoves::HoldsAfterwards([&] {
        return window && back && WindowManagerMoves::StackedAboveOnTheServer(window, back)
            && window->isActiveWindow() && X11Properties::HasInputFocus(window->windowHandle());
    })) << WindowManagerMoves::Stacking()
        << "; " << KeyboardState();
    EXPECT_TRUE(back && back->isVisible());
    EXPECT_TRUE(window && window->HoldsUnsentAnswers());
}

} // namespace
