// One session's windows on the desktop: the sign-in windows it drives, the start window it brings
// back, and the test window of its own quiz, a new one for every download, handed the session.
#include "program/DesktopSessionWindows.h"

#include "app/PellidorApp.h"
#include "app/winMainWindow.h"
#include "peers/ScriptedWindows.h"
#include "program/DesktopSession.h"
#include "questions/questionRecord.h"
#include "quiz/Quiz.h"
#include "signin/SignInTestSupport.h"
#include "signin/winConnecting.h"
#include "signin/winSendProgress.h"
#include "students/studentRecord.h"
#include "styledtext/FormattedText.h"
#include "support/FrontWindow.h"
#include "support/Named.h"
#include "support/ScriptedReporter.h"
#include "testwindow/winTest.h"
#include "testwindow/winTestProgress.h"
#include "ui/CPStaticText.h"
#include "ui/WindowBase.h"

#include <QBackingStore>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <memory>

namespace {

class DesktopSessionWindowsTest : public SignInWindowTest
{
protected:
    void TearDown() override
    {
        while (winTestProgress* loading = winTestProgress::Find())
            loading->close();
        SignInWindowTest::TearDown();
    }

    // A session whose own windows are scripted, for the desktop windows under test to hand on.
    std::shared_ptr<DesktopSession> NewSession()
    {
        return DesktopSession::Make(QStringLiteral("127.0.0.1"), QString(), scripted);
    }

    // A quiz with one student, as a download gives it.
    static std::shared_ptr<Quiz> NewQuiz(const QString& name)
    {
        auto quiz = std::make_shared<Quiz>();
        quiz->name = name;
        quiz->AddStudent();
        return quiz;
    }

    // A quiz whose first questions have arrived, as the download hands it on while it reads.
    static std::shared_ptr<Quiz> ArrivingQuiz(const QString& name, bool locksDesktop = true)
    {
        auto quiz = NewQuiz(name);
        quiz->hideDesktop = locksDesktop;
        for (int32_t i = 0; i < 30; ++i) {
            auto question = quiz->AddQuestion();
            question->question = QStringLiteral("Question %1").arg(i);
        }
        return quiz;
    }

    // The download's reads go on until the session's windows have made a test window ahead and,
    // for a quiz that locks the desktop, written its backing store at the screen's size; that
    // window.
    static winTest* ArriveUntilWindowMadeAhead(DesktopSessionWindows& sessionWindows, const Quiz& quiz)
    {
        const QList<winTest*> before = TestWindowsMade();
        for (int32_t read = 0; read < 1000; ++read) {
            sessionWindows.TestArriving(quiz);
            for (winTest* window : TestWindowsMade()) {
                if (before.contains(window))
                    continue;
                if (!quiz.hideDesktop || StoreWrittenAtScreenSize(window)) {
                    // A few reads more change nothing.
                    sessionWindows.TestArriving(quiz);
                    sessionWindows.TestArriving(quiz);
                    return window;
                }
            }
        }
        return nullptr;
    }

    // Every test window in the program, shown or not.
    static QList<winTest*> TestWindowsMade()
    {
        QList<winTest*> found;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<winTest*>(widget))
                found.append(window);
        return found;
    }

    static bool InWindowList(const FrameworkWindow* window)
    {
        for (int i = 0; i < FrameworkWindow::WindowCount(); ++i)
            if (FrameworkWindow::Window(i) == window)
                return true;
        return false;
    }

    static bool StoreWrittenAtScreenSize(const winTest* window)
    {
        return window->backingStore() != nullptr && window->screen() != nullptr
            && window->backingStore()->size() == window->screen()->geometry().size();
    }

    TestPeers::ScriptedWindows scripted;
    DesktopSessionWindows windows;
};

// A window of the program, named as its class is.
FrameworkWindow* NamedWindow(const char* name)
{
    auto* window = new FrameworkWindow(FrameworkWindow::DocumentWindow, FrameworkWindow::DefaultPlacement);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setObjectName(QLatin1String(name));
    window->show();
    return window;
}

TEST_F(DesktopSessionWindowsTest, CallsWithoutAConnectingWindowMakeNone)
{
    // A session that reconnects or ended has no connecting window: nothing may bring one up,
    // since a new one would start a connection of its own.
    windows.ConnectingConnected();
    windows.ConnectingDownloading(100);
    windows.ConnectingDownloadProgress(50);
    windows.ConnectingOpening();
    EXPECT_EQ(windows.ConnectingProgressBar(), nullptr);
    windows.ConnectingHide();
    windows.ConnectingClose();
    EXPECT_EQ(FrontWindow<winConnecting>(), nullptr);
    // Likewise the sending window: its flag reads false once it is gone.
    windows.SendProgressSetMax(100);
    windows.SendProgressSet(50);
    EXPECT_FALSE(windows.SendProgressIsCancel());
    windows.SendProgressClose();
    EXPECT_EQ(FrontWindow<winSendProgress>(), nullptr);
    // Nor do the test window's calls make a test window.
    windows.SetTestWindowsShowResults(true);
    EXPECT_FALSE(windows.TestWindowHoldsUnsentAnswers());
    windows.TestWindowResultsNotSent();
    EXPECT_EQ(FrameworkWindow::WindowCount(), 0);
}

TEST_F(DesktopSessionWindowsTest, TheOpenWindowsFollowTheSession)
{
    const auto session = NewSession();
    windows.SetSession(session);
    winConnecting* connecting = windows.OpenConnectingWindow();
    ASSERT_NE(connecting, nullptr);
    EXPECT_TRUE(connecting->isVisible());
    EXPECT_EQ(connecting->Session(), session) << "the connecting window holds the session it stands for";
    EXPECT_EQ(windows.OpenConnectingWindow(), connecting) << "one connecting window per session";
    windows.ConnectingConnected();
    EXPECT_EQ(
        Named<CPStaticTextBig>(connecting, "StaticText1")->text(), winConnecting::kConnecting_Connected());
    windows.ConnectingDownloading(3000);
    windows.ConnectingDownloadProgress(1500);
    EXPECT_EQ(Named<QProgressBar>(connecting, "ProgressBar1")->value(), 500);
    windows.ConnectingOpening();
    ASSERT_NE(windows.ConnectingProgressBar(), nullptr);
    windows.ConnectingProgressBar()->SetValue(30);
    EXPECT_EQ(Named<QProgressBar>(connecting, "ProgressBar1")->value(), 30);
    windows.ConnectingHide();
    EXPECT_FALSE(connecting->isVisible());
    windows.ConnectingClose();
    EXPECT_EQ(FrontWindow<winConnecting>(), nullptr);
    // Closed but not yet deleted: never reused.
    winConnecting* second = windows.OpenConnectingWindow();
    EXPECT_NE(second, connecting);
    EXPECT_EQ(
        Named<CPStaticTextBig>(second, "StaticText1")->text(), QStringLiteral("Connecting to server..."));
    EXPECT_EQ(Named<QProgressBar>(second, "ProgressBar1")->maximum(), 0);
    EXPECT_EQ(second->DataLength(), 0);
    EXPECT_TRUE(Named<QTimer>(second, "Timer1")->isActive());
    windows.ConnectingClose();

    windows.SendProgressShow();
    QPointer<winSendProgress> sending = FrontWindow<winSendProgress>();
    ASSERT_NE(sending, nullptr);
    EXPECT_TRUE(sending->isVisible());
    windows.SendProgressSetMax(5000);
    windows.SendProgressSet(2500);
    EXPECT_EQ(Named<QProgressBar>(sending, "ProgressBar1")->value(), 50);
    EXPECT_FALSE(windows.SendProgressIsCancel());
    sending->btnCancel_Action();
    EXPECT_TRUE(windows.SendProgressIsCancel());
    windows.SendProgressClose();
    EXPECT_EQ(FrontWindow<winSendProgress>(), nullptr);
    // The next send gets a new window, whatever happened to this one.
    windows.SendProgressShow();
    winSendProgress* next = FrontWindow<winSendProgress>();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, sending.data());
    EXPECT_FALSE(windows.SendProgressIsCancel());
    EXPECT_EQ(next->MaxProg(), 0);
}

// While the quiz downloads its test window's needs are prepared; a download that fails then
// leaves no window of the test behind, and the quiz is not held.
TEST_F(DesktopSessionWindowsTest, ADownloadThatFailsAfterThePreparationLeavesNoWindow)
{
    const auto session = NewSession();
    windows.SetSession(session);
    QPointer<winConnecting> connecting = windows.OpenConnectingWindow();
    windows.ConnectingDownloading(3000);
    auto arriving = NewQuiz(QStringLiteral("Arriving"));
    for (int32_t i = 0; i < 30; ++i) {
        auto question = arriving->AddQuestion();
        question->question = QStringLiteral("Question %1").arg(i);
        question->StyledQuestion
            = std::make_shared<FormattedText>(QStringLiteral("Styled %1").arg(i), FormattedText::kPlainText);
        windows.ConnectingDownloadProgress(100 * i);
        windows.TestArriving(*arriving);
    }
    const std::weak_ptr<Quiz> held = arriving;
    arriving.reset();
    EXPECT_TRUE(held.expired()) << "the windows keep nothing of the quiz";

    // The session's failure path.
    windows.CloseAllButStartWindow(false);
    FlushDeletes();
    EXPECT_TRUE(connecting.isNull() || connecting->isHidden());
    EXPECT_EQ(windows.TestWindow(), nullptr);
    EXPECT_EQ(winTestProgress::Find(), nullptr);
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(widget->isVisible()) << widget->metaObject()->className();
    EXPECT_TRUE(TestWindowsMade().isEmpty()) << "nor a hidden one";
}

// Once the preparation is done the test window itself is made while the quiz arrives: hidden,
// counted by nothing of the program (no window list, no quit refusal, no menus), and it is the
// window that then shows the quiz, at the screen's size that its backing store was written at.
TEST_F(DesktopSessionWindowsTest, TheTestWindowMadeAheadIsUncountedUntilItShowsTheQuiz)
{
    const auto session = NewSession();
    windows.SetSession(session);
    QPointer<winConnecting> connecting = windows.OpenConnectingWindow();
    const auto quiz = ArrivingQuiz(QStringLiteral("Arriving"));
    QPointer<winTest> ahead = ArriveUntilWindowMadeAhead(windows, *quiz);
    ASSERT_FALSE(ahead.isNull());
    EXPECT_FALSE(ahead->isVisible());
    EXPECT_FALSE(ahead->testAttribute(Qt::WA_WState_ExplicitShowHide)) << "never shown nor hidden";
    EXPECT_FALSE(InWindowList(ahead));
    EXPECT_EQ(windows.TestWindow(), nullptr);
    EXPECT_FALSE(windows.TestWindowHoldsUnsentAnswers());
    EXPECT_FALSE(App().QuitRefused()) << "a download alone does not hold the program";
    EXPECT_FALSE(FrameworkWindow::DispatchMenuItem(QStringLiteral("EditCopy")));
    EXPECT_EQ(TestWindowsMade().size(), 1);

    windows.ConnectingClose();
    windows.ShowTest(quiz, quiz->Student(1));
    ASSERT_FALSE(ahead.isNull());
    EXPECT_EQ(windows.TestWindow(), ahead.data()) << "the window made ahead shows the quiz";
    EXPECT_EQ(TestWindowsMade().size(), 1) << "and no other was made";
    EXPECT_TRUE(ahead->isVisible());
    EXPECT_TRUE(InWindowList(ahead));
    EXPECT_EQ(ahead->TheQuiz(), quiz);
    EXPECT_EQ(ahead->Session(), session);
    EXPECT_EQ(ahead->size(), ahead->screen()->geometry().size());
    EXPECT_TRUE(windows.TestWindowHoldsUnsentAnswers());
}

// A window made ahead is the window a new one is: same flags, geometry, menu bar and page.
TEST_F(DesktopSessionWindowsTest, TheTestWindowMadeAheadShowsAsANewOne)
{
    for (const bool locksDesktop : { true, false }) {
        SCOPED_TRACE(locksDesktop ? "locks the desktop" : "a window on the desktop");
        const auto quiz = ArrivingQuiz(QStringLiteral("Ahead"), locksDesktop);
        DesktopSessionWindows madeAhead;
        madeAhead.SetSession(NewSession());
        ASSERT_NE(ArriveUntilWindowMadeAhead(madeAhead, *quiz), nullptr);
        madeAhead.ShowTest(quiz, quiz->Student(1));
        DesktopSessionWindows madeNew;
        madeNew.SetSession(NewSession());
        madeNew.ShowTest(quiz, quiz->Student(1));
        const winTest* ahead = madeAhead.TestWindow();
        const winTest* fresh = madeNew.TestWindow();
        ASSERT_NE(ahead, nullptr);
        ASSERT_NE(fresh, nullptr);
        ASSERT_NE(ahead, fresh);
        EXPECT_EQ(ahead->windowFlags(), fresh->windowFlags());
        EXPECT_EQ(ahead->windowState(), fresh->windowState());
        EXPECT_EQ(ahead->geometry(), fresh->geometry());
        EXPECT_EQ(Named<QWidget>(ahead, "ContentArea")->geometry(),
            Named<QWidget>(fresh, "ContentArea")->geometry());
        EXPECT_EQ(Named<QMenuBar>(ahead, "TestMenuBar")->isHidden(),
            Named<QMenuBar>(fresh, "TestMenuBar")->isHidden());
        EXPECT_EQ(Named<QMenuBar>(ahead, "TestMenuBar")->actions().size(),
            Named<QMenuBar>(fresh, "TestMenuBar")->actions().size());
        EXPECT_EQ(ahead->actions().size(), fresh->actions().size());
        EXPECT_EQ(ahead->palette(), fresh->palette());
        EXPECT_EQ(
            Named<QWidget>(ahead, "ContentArea")->palette(), Named<QWidget>(fresh, "ContentArea")->palette());
        EXPECT_EQ(ahead->PageLeft(), fresh->PageLeft());
        EXPECT_EQ(ahead->focusWidget() == ahead, fresh->focusWidget() == fresh)
            << "the page holds the keyboard";
        madeAhead.CloseAllButStartWindow(false);
        madeNew.CloseAllButStartWindow(false);
        FlushDeletes();
    }
}

// A session that ends while its quiz arrives, after its test window was made ahead (the download
// fails or is cancelled, the session closes, the session's windows go): no test window is left,
// shown or not, and the start window comes back.
TEST_F(DesktopSessionWindowsTest, ASessionThatEndsDuringTheDownloadDeletesTheWindowMadeAhead)
{
    enum class Ending
    {
        Fails,
        FailsKeepingTheTestWindow,
        WindowsGo,
    };
    for (const Ending ending : { Ending::Fails, Ending::FailsKeepingTheTestWindow, Ending::WindowsGo }) {
        SCOPED_TRACE(static_cast<int>(ending));
        auto sessionWindows = std::make_unique<DesktopSessionWindows>();
        sessionWindows->SetSession(NewSession());
        QPointer<winConnecting> connecting = sessionWindows->OpenConnectingWindow();
        const auto quiz = ArrivingQuiz(QStringLiteral("Failing"));
        QPointer<winTest> ahead = ArriveUntilWindowMadeAhead(*sessionWindows, *quiz);
        ASSERT_FALSE(ahead.isNull());
        if (ending == Ending::WindowsGo) {
            sessionWindows.reset();
        } else {
            sessionWindows->CloseAllButStartWindow(ending == Ending::FailsKeepingTheTestWindow);
            EXPECT_EQ(sessionWindows->TestWindow(), nullptr);
        }
        App().ShowStartWindow();
        FlushDeletes();
        EXPECT_TRUE(ahead.isNull());
        EXPECT_TRUE(TestWindowsMade().isEmpty());
        EXPECT_TRUE(StartWindowShown());
        if (ending != Ending::WindowsGo)
            EXPECT_TRUE(connecting.isNull() || connecting->isHidden());
        else if (connecting)
            connecting->close();
        sessionWindows.reset();
        if (winMainWindow* start = FrontWindow<winMainWindow>())
            start->close();
        FlushDeletes();
    }
}

// A second download in the same session: its quiz gets a window made ahead of its own, and the
// first quiz's window keeps its quiz.
TEST_F(DesktopSessionWindowsTest, ASecondDownloadMakesItsOwnWindowAhead)
{
    const auto session = NewSession();
    windows.SetSession(session);
    const auto first = ArrivingQuiz(QStringLiteral("First"));
    QPointer<winTest> firstWindow = ArriveUntilWindowMadeAhead(windows, *first);
    ASSERT_FALSE(firstWindow.isNull());
    windows.ShowTest(first, first->Student(1));
    ASSERT_EQ(windows.TestWindow(), firstWindow.data());

    const auto second = ArrivingQuiz(QStringLiteral("Second"), false);
    QPointer<winTest> secondWindow = ArriveUntilWindowMadeAhead(windows, *second);
    ASSERT_FALSE(secondWindow.isNull());
    EXPECT_NE(secondWindow, firstWindow);
    EXPECT_FALSE(secondWindow->isVisible());
    EXPECT_EQ(windows.TestWindow(), firstWindow.data()) << "the shown window is still the session's";
    windows.ShowTest(second, second->Student(1));
    EXPECT_EQ(windows.TestWindow(), secondWindow.data());
    ASSERT_FALSE(firstWindow.isNull());
    EXPECT_EQ(firstWindow->TheQuiz(), first);
    EXPECT_EQ(secondWindow->TheQuiz(), second);
    EXPECT_EQ(TestWindowsMade().size(), 2);
}

TEST_F(DesktopSessionWindowsTest, TheStartWindowComesBackAsTheProgramsOwn)
{
    EXPECT_FALSE(StartWindowShown());
    windows.ShowStartWindow();
    EXPECT_TRUE(StartWindowShown());
    // One start window at a time.
    const winMainWindow* start = FrontWindow<winMainWindow>();
    windows.ShowStartWindow();
    EXPECT_EQ(FrontWindow<winMainWindow>(), start);
}

// Every download opens a test window of its own, handed its session: a window that holds another
// quiz (and perhaps its unsent answers) is never given a new one, and what a session tells its
// test window reaches that window only.
TEST_F(DesktopSessionWindowsTest, EachQuizOpensANewTestWindowHandedItsSession)
{
    const auto firstSession = NewSession();
    windows.SetSession(firstSession);
    const auto firstQuiz = NewQuiz(QStringLiteral("First"));
    windows.ShowTest(firstQuiz, firstQuiz->Student(1));
    QPointer<winTest> first = windows.TestWindow();
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first->TheQuiz(), firstQuiz);
    EXPECT_EQ(first->Session(), firstSession);
    EXPECT_TRUE(windows.TestWindowHoldsUnsentAnswers());

    DesktopSessionWindows otherWindows;
    const auto secondSession = NewSession();
    otherWindows.SetSession(secondSession);
    const auto secondQuiz = NewQuiz(QStringLiteral("Second"));
    otherWindows.ShowTest(secondQuiz, secondQuiz->Student(1));
    QPointer<winTest> second = otherWindows.TestWindow();
    ASSERT_FALSE(second.isNull());
    EXPECT_NE(second, first);
    EXPECT_EQ(second->Session(), secondSession);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first->TheQuiz(), firstQuiz) << "the first window keeps its quiz";
    EXPECT_EQ(first->Session(), firstSession);

    // The second session's failure closes its own window and leaves the first one alone.
    otherWindows.CloseAllButStartWindow(false);
    FlushDeletes();
    EXPECT_TRUE(second.isNull() || second->isHidden());
    ASSERT_FALSE(first.isNull());
    EXPECT_FALSE(first->isHidden());
    EXPECT_TRUE(windows.TestWindowHoldsUnsentAnswers());
    EXPECT_FALSE(otherWindows.TestWindowHoldsUnsentAnswers());
}

// Two sessions, each with its connecting, sending and test windows: one session's failure closes
// its own and leaves the other quiz's windows, the start window and every other window alone.
TEST_F(DesktopSessionWindowsTest, CloseAllButStartWindowClosesTheSessionsOwnWindowsOnly)
{
    struct SessionsWindows
    {
        QPointer<winConnecting> connecting;
        QPointer<winSendProgress> sending;
        QPointer<winTest> test;
    };
    const auto open = [this](DesktopSessionWindows& sessionWindows, const QString& quizName) {
        sessionWindows.SetSession(NewSession());
        SessionsWindows opened;
        opened.connecting = sessionWindows.OpenConnectingWindow();
        sessionWindows.SendProgressShow();
        opened.sending = FrontWindow<winSendProgress>();
        const auto quiz = NewQuiz(quizName);
        sessionWindows.ShowTest(quiz, quiz->Student(1));
        opened.test = sessionWindows.TestWindow();
        return opened;
    };
    for (const bool keepTestWindow : { false, true }) {
        SCOPED_TRACE(keepTestWindow);
        DesktopSessionWindows otherWindows;
        const SessionsWindows own = open(windows, QStringLiteral("Own"));
        const SessionsWindows another = open(otherWindows, QStringLiteral("Another"));
        ASSERT_TRUE(own.connecting && own.sending && own.test);
        ASSERT_TRUE(another.connecting && another.sending && another.test);
        ASSERT_NE(own.sending, another.sending);
        QPointer<FrameworkWindow> start = winMainWindow::Shared();
        start->show();
        QPointer<FrameworkWindow> other = NamedWindow("winWebBrowse");
        windows.CloseAllButStartWindow(keepTestWindow);
        FlushDeletes();
        EXPECT_TRUE(start && start->isVisible());
        EXPECT_EQ(own.test && own.test->isVisible(), keepTestWindow);
        EXPECT_TRUE(own.connecting.isNull());
        EXPECT_TRUE(own.sending.isNull());
        EXPECT_TRUE(another.connecting && another.connecting->isVisible()) << "another quiz's windows";
        EXPECT_TRUE(another.sending && another.sending->isVisible()) << "are not this session's";
        EXPECT_TRUE(another.test && another.test->isVisible());
        EXPECT_TRUE(other && other->isVisible());
        otherWindows.CloseAllButStartWindow(false);
        delete own.test.data();
        delete other.data();
        FlushDeletes();
    }
}

TEST_F(DesktopSessionWindowsTest, MessagesGoToTheProgramsMessageBoxWithoutAWindow)
{
    ScriptedReporter reporter;
    windows.MessageBox(QStringLiteral("Title"), QStringLiteral("Explanation"));
    ASSERT_EQ(reporter.calls.size(), 1);
    EXPECT_EQ(reporter.calls[0].message, QStringLiteral("Title"));
    EXPECT_EQ(reporter.calls[0].explanation, QStringLiteral("Explanation"));
    EXPECT_EQ(reporter.calls[0].window, nullptr);
}

} // namespace
