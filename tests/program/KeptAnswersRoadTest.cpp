// The road on which a test window keeps a student's answers, with the program's own routes, the
// real windows and scripted dialogs, against the test teacher server on loopback: the server drops
// the line and refuses the reconnection; the start window that comes back cannot start another
// quiz over the kept answers (the student goes back to them instead); Done fails while the server
// is down, and once it takes connections again Send Again delivers every answer of the test.
#include "app/PellidorApp.h"
#include "app/PellidorGlobal.h"
#include "app/winMainWindow.h"
#include "peers/QuizSamples.h"
#include "peers/TeacherServer.h"
#include "peers/WaitFor.h"
#include "program/DesktopSessionRoutes.h"
#include "questions/questionRecord.h"
#include "questionview/QuestionContainer.h"
#include "questionview/QuestionContainerElements.h"
#include "quiz/Quiz.h"
#include "session/ConnectionSocket.h"
#include "signin/SignInTestSupport.h"
#include "signin/winConnecting.h"
#include "streams/SmartWriteBuffer.h"
#include "support/FrontWindow.h"
#include "support/Named.h"
#include "support/ScriptedReporter.h"
#include "testwindow/QuizInfoBlock.h"
#include "testwindow/TestPageLoader.h"
#include "testwindow/winTest.h"
#include "testwindow/winTestProgress.h"
#include "ui/CPEditFieldBig.h"
#include "ui/CPPushButton.h"
#include "ui/CPStaticText.h"
#include "ui/TextArea.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <memory>

using TestPeers::WaitFor;

namespace {

class KeptAnswersRoadTest : public SignInWindowTest
{
protected:
    void SetUp() override
    {
        SignInWindowTest::SetUp();
        qputenv("PELLIDOR_SESSION_PORT", QByteArray::number(server.Port()));
        PellidorGlobal::SetRoutes(&routes);
        // No name to ask: the road is about what happens after the quiz has opened.
        server.Mode = 3;
        server.QuizList = QStringLiteral("Sample Quiz;S-1,Second Quiz;S-2");
    }

    void TearDown() override
    {
        while (winTestProgress* loading = winTestProgress::Find())
            loading->close();
        SignInWindowTest::TearDown();
        PellidorGlobal::SetRoutes(nullptr);
        qunsetenv("PELLIDOR_SESSION_PORT");
    }

    // The start window's Connect with the text typed into it. (A quiz identifier of letters and
    // digits alone would be an Internet quiz's: the test's quizzes have a dash.)
    static void Connect(const QString& text)
    {
        winMainWindow* start = winMainWindow::Shared();
        start->show();
        Named<CPEditFieldBig>(start, "fldServerAddress")->setText(text);
        Named<CPPushButton>(start, "btnConnect")->Push();
    }

    static int TestWindowCount()
    {
        int count = 0;
        for (int i = 0; i < FrameworkWindow::WindowCount(); ++i)
            count += qobject_cast<winTest*>(FrameworkWindow::Window(i)) != nullptr ? 1 : 0;
        return count;
    }

    QStringList Questions() const
    {
        QStringList questions;
        for (const ScriptedReporter::Call& call : reporter.calls)
            questions.append(call.message);
        return questions;
    }

    // The timed sample quiz opens from the server, with its graded page; then the teacher's
    // server goes away, and the window says that the connection is lost. Returns that notice.
    QPointer<QMessageBox> TakeTheTimedQuizAndLoseTheTeacher(QPointer<winTest>& window)
    {
        auto timed = std::make_shared<Quiz>();
        timed->QuizFile = QStringLiteral(PELLIDOR_SOURCE_DIR "/samples/quizzes/timed.qiz");
        timed->OpenQuiz(nullptr);
        EXPECT_GT(timed->timeLimit, 0);
        SmartWriteBuffer records;
        timed->writeQuizToStream(records, true, nullptr);
        server.QuizRecords = records.GetBinaryData(true);
        server.BeforeQuiz = { QStringLiteral("DSHO:1") };
        Connect(QStringLiteral("127.0.0.1/S-1"));
        EXPECT_TRUE(WaitFor([] {
            winTest* w = FrontWindow<winTest>();
            return w != nullptr && !Named<CPPushButton>(w, "btnDone")->isHidden()
                && !w->TestLoadThread1()->IsRunning();
        }));
        window = FrontWindow<winTest>();
        if (!window)
            return nullptr;
        server.RefuseConnections();
        server.Connections().first()->Abort();
        EXPECT_TRUE(
            WaitFor([&] { return window && Named<QMessageBox>(window, "ConnectionLostNotice") != nullptr; }));
        return window ? Named<QMessageBox>(window, "ConnectionLostNotice") : nullptr;
    }

    // The time runs out while the teacher is away: the answers cannot go out, and the student
    // neither sends them again yet nor closes the window (Go Back).
    void LetTheTimeRunOut(winTest& window)
    {
        reporter.calls.clear();
        reporter.answers = { false, false };
        auto* header = Named<QuizInfoBlock>(&window, "QuizInfoBlock1");
        const double past = QuizInfoBlock::Microseconds() + (header->TimeLimitLength() + 60) * 1e6;
        header->SetClock([past] { return past; });
        header->timTimer_Action();
    }

    // The teacher's server takes connections again; Done offers Send Again, which the student takes,
    // and the answers go out.
    void SendAgainOnceTheTeacherIsBack(winTest& window)
    {
        ASSERT_TRUE(server.TakeConnectionsAgain());
        reporter.calls.clear();
        reporter.answers = { true };
        Named<CPPushButton>(&window, "btnDone")->Push();
        ASSERT_TRUE(WaitFor([&] { return !server.DecodedUploads().isEmpty(); }));
        EXPECT_EQ(Questions(), QStringList { winTest::kTestWindow_NotSent() });
    }

    // The message boxes standing on the screen.
    static QStringList BoxesShown()
    {
        QStringList shown;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr && box->isVisible())
                shown.append(box->text());
        }
        return shown;
    }

    TestPeers::TeacherServer server;
    DesktopSessionRoutes routes;
    ScriptedReporter reporter;
};

TEST_F(KeptAnswersRoadTest, TheKeptAnswersAreNeverOverwrittenAndGoOutOnceTheServerIsBack)
{
    // The first quiz opens and the student answers every question.
    Connect(QStringLiteral("127.0.0.1/S-1"));
    ASSERT_TRUE(WaitFor([] {
        winTest* w = FrontWindow<winTest>();
        return w != nullptr && !Named<CPPushButton>(w, "btnDone")->isHidden()
            && !w->TestLoadThread1()->IsRunning();
    }));
    QPointer<winTest> first = FrontWindow<winTest>();
    ASSERT_EQ(first->QuestionPanelCount(), 3);
    for (QuestionContainer* panel : first->MadeQuestionPanels()) {
        // The quiz asks for its questions in a shuffled order.
        switch (panel->mQuestion->questionType) {
        case questionRecord::kMultipleChoice: {
            // The second choice, wherever the quiz's order shows it.
            const qsizetype shown = panel->mChoiceRandomOrder.indexOf(2);
            const qsizetype row = shown >= 0 ? shown : 1;
            ASSERT_NE(
                Named<QuestionContainerElements::radChoice>(panel, "radChoice", static_cast<int32_t>(row)),
                nullptr);
            Named<QuestionContainerElements::radChoice>(panel, "radChoice", static_cast<int32_t>(row))
                ->setChecked(true);
            break;
        }
        case questionRecord::kFillInTheBlank:
            panel->fldAnswer()->setText(QStringLiteral("Paris"));
            break;
        default:
            Named<TextArea>(panel, "fldEssay")->SetText(QStringLiteral("An essay"));
            break;
        }
    }

    // The server goes down: the line drops and the silent reconnection is refused. The window
    // keeps the answers and says how to send them; no box holds the student up.
    server.RefuseConnections();
    server.Connections().first()->Abort();
    ASSERT_TRUE(
        WaitFor([&] { return first && Named<QMessageBox>(first, "ConnectionLostNotice") != nullptr; }));
    EXPECT_TRUE(first->HoldsUnsentAnswers());
    EXPECT_FALSE(first->HasEnded());
    EXPECT_TRUE(reporter.calls.isEmpty());
    ASSERT_NE(FrontWindow<winMainWindow>(), nullptr) << "the start window came back";

    // The student connects to another quiz from the start window: refused, and Go Back brings
    // the kept window to the front. No second test window, no connecting window.
    reporter.answers = { true };
    Connect(QStringLiteral("127.0.0.1/S-2"));
    EXPECT_EQ(Questions(), QStringList { winMainWindow::kMainWindow_AnswersNotSent() });
    EXPECT_EQ(FrontWindow<winConnecting>(), nullptr);
    EXPECT_EQ(TestWindowCount(), 1);
    ASSERT_TRUE(first);
    EXPECT_TRUE(WaitFor([&] { return FrameworkWindow::Window(0) == first.data(); }, 3000));
    EXPECT_TRUE(first->HoldsUnsentAnswers());

    // Done while the server is still down: the answers cannot go out. Send Again is not chosen
    // yet, and closing is refused at the confirmation (Go Back).
    reporter.calls.clear();
    reporter.answers = { false, false };
    Named<CPPushButton>(first, "btnDone")->Push();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->HasEnded());
    EXPECT_TRUE(first->HoldsUnsentAnswers());
    EXPECT_TRUE(Questions().contains(winTest::kTestWindow_NotSent()));
    EXPECT_EQ(Questions().last(), winTest::kTestWindow_CloseUnsent());
    EXPECT_TRUE(server.DecodedUploads().isEmpty());

    // The server takes connections again: Done offers Send Again, and the answers go out over a
    // new connection of the same session, signed in again.
    ASSERT_NO_FATAL_FAILURE(SendAgainOnceTheTeacherIsBack(*first));
    EXPECT_TRUE(server.Connections().last()->Lines.contains(QStringLiteral("RECO:")));
    EXPECT_TRUE(server.Connections().last()->Lines.contains(QStringLiteral("REQZ:S-1,0")));
    const QList<std::shared_ptr<Quiz>> uploads = server.DecodedUploads();
    ASSERT_EQ(uploads.size(), 1);
    ASSERT_TRUE(uploads.first());
    EXPECT_TRUE(TestPeers::SampleAnswersMatch(*uploads.first()))
        << "every answer of the first test reached the server";
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->HoldsUnsentAnswers());
    EXPECT_EQ(TestWindowCount(), 1);
    EXPECT_EQ(quitRequests, 0);
}

// The lost connection's notice tells of answers kept for sending while the teacher is away. The
// time runs out, the teacher comes back and Send Again delivers the answers and shows the graded
// page: the notice goes with the situation it told of, and no box is left standing.
TEST_F(KeptAnswersRoadTest, TheLostConnectionNoticeGoesOnceTheAnswersAreDelivered)
{
    QPointer<winTest> window;
    const QPointer<QMessageBox> notice = TakeTheTimedQuizAndLoseTheTeacher(window);
    ASSERT_TRUE(window);
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->isVisible());

    LetTheTimeRunOut(*window);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->HasEnded());
    EXPECT_TRUE(window->HoldsUnsentAnswers());
    // The server is still down as the answers go out.
    EXPECT_EQ(Questions(),
        QStringList(
            { winTest::kTestWindow_TimeExpired(), ConnectionSocket::kConnectionSocket_ErrorConnecting(),
                winTest::kTestWindow_NotSent(), winTest::kTestWindow_CloseUnsent() }));
    // The answers are still kept for sending: the notice still says so.
    EXPECT_TRUE(notice && notice->isVisible());

    ASSERT_NO_FATAL_FAILURE(SendAgainOnceTheTeacherIsBack(*window));
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->HoldsUnsentAnswers());
    EXPECT_FALSE(
        Named<CPStaticTextBig>(Named<QuizInfoBlock>(window, "QuizInfoBlock1"), "lblScore")->text().isEmpty())
        << "the graded page shows";
    EXPECT_FALSE(notice && notice->isVisible());
    EXPECT_EQ(BoxesShown(), QStringList());
}

// The student gives the kept answers up: the notice goes with its window at once.
TEST_F(KeptAnswersRoadTest, TheLostConnectionNoticeGoesWithItsWindow)
{
    QPointer<winTest> window;
    const QPointer<QMessageBox> notice = TakeTheTimedQuizAndLoseTheTeacher(window);
    ASSERT_TRUE(window);
    ASSERT_TRUE(notice);
    LetTheTimeRunOut(*window);
    ASSERT_TRUE(window);

    // Done again: not Send Again, but Close, and the closing is confirmed.
    reporter.calls.clear();
    reporter.answers = { false, true };
    Named<CPPushButton>(window, "btnDone")->Push();
    EXPECT_EQ(
        Questions(), QStringList({ winTest::kTestWindow_NotSent(), winTest::kTestWindow_CloseUnsent() }));
    EXPECT_TRUE(!window || !window->isVisible()) << "the window closed";
    EXPECT_FALSE(notice && notice->isVisible());
    EXPECT_EQ(BoxesShown(), QStringList());
    EXPECT_TRUE(server.DecodedUploads().isEmpty());
}

} // namespace
