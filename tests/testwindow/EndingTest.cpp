// Ending a test against the test teacher's server over loopback, with the session's windows
// scripted and the test window real: Done with and without unanswered questions, Stop, the end of
// the time limit, what is sent and in which order, the score header and the graded page as the
// quiz and the teacher's switch allow, a failed upload that keeps the answers, and closing back
// to a start window.
#include "TestWindowSupport.h"
#include "app/PellidorApp.h"
#include "app/PellidorGlobal.h"
#include "app/winMainWindow.h"
#include "peers/QuizSamples.h"
#include "peers/ScriptedWindows.h"
#include "peers/TeacherServer.h"
#include "peers/WaitFor.h"
#include "program/DesktopSession.h"
#include "program/StartWindowReturn.h"
#include "questionview/QuestionContainer.h"
#include "questionview/QuestionContainerElements.h"
#include "session/ConnectionSocket.h"
#include "streams/BoxedArrays.h"
#include "streams/SmartWriteBuffer.h"
#include "students/EvaluationEntry.h"
#include "support/DesktopFonts.h"
#include "support/FrontWindow.h"
#include "support/Named.h"
#include "support/QtPrinters.h"
#include "support/ScriptedReporter.h"
#include "support/StartWindowClosing.h"
#include "ui/CPEditFieldBig.h"
#include "ui/CPPushButton.h"
#include "ui/CPStaticText.h"
#include "ui/Canvas.h"
#include "ui/FrameworkWindow.h"
#include "ui/PagePanel.h"
#include "ui/StaticText.h"
#include "ui/TextArea.h"

#include <QAccessible>
#include <QApplication>
#include <QMessageBox>
#include <QScrollBar>
#include <QTest>
#include <QWindow>
#include <functional>

namespace {

namespace Elements = QuestionContainerElements;

// The session's windows as the desktop has them for the test window: the test opens in a new real
// window handed the session, and the switch, the unsent answers and the failure path reach it;
// the rest is scripted.
class TestWindowSessionWindows : public TestPeers::ScriptedWindows
{
public:
    std::function<void(winTest*, studentRecord&)> BeforeShowFor;
    // The session the test window is handed.
    std::weak_ptr<DesktopSession> Session;
    QPointer<winTest> Window;

    void ShowTest(const std::shared_ptr<Quiz>& quiz, const std::shared_ptr<studentRecord>& student) override
    {
        ScriptedWindows::ShowTest(quiz, student);
        auto* window = new winTest;
        Window = window;
        // As the program opens it: a quiz that ends brings back the start window.
        ShowStartWindowWhenHandedBack(window);
        if (BeforeShowFor)
            BeforeShowFor(window, *student);
        window->ShowFor(quiz, student, false, nullptr, Session.lock());
    }
    void SetTestWindowsShowResults(bool visible) override
    {
        ScriptedWindows::SetTestWindowsShowResults(visible);
        if (Window)
            Window->SetDoShowResults(visible);
    }
    bool TestWindowHoldsUnsentAnswers() override { return Window && Window->HoldsUnsentAnswers(); }
    void TestWindowResultsNotSent() override
    {
        ScriptedWindows::TestWindowResultsNotSent();
        if (Window)
            Window->ResultsNotSent();
    }
    void TestWindowConnectionLost(const QString& title, const QString& explanation) override
    {
        ScriptedWindows::TestWindowConnectionLost(title, explanation);
        if (Window)
            Window->ConnectionLost(title, explanation);
    }
    void CloseAllButStartWindow(bool keepTestWindow) override
    {
        ScriptedWindows::CloseAllButStartWindow(keepTestWindow);
        if (Window && !keepTestWindow) {
            Window->CloseMyself();
        }
    }
};

// The dialogs, scripted; `During` runs inside each, as the event loop would while one is open.
class DialogScript : public ScriptedReporter
{
public:
    std::function<void(const QString& message)> During;

    void MessageBox(const QString& message, const QString& explanation, QObject* window) override
    {
        ScriptedReporter::MessageBox(message, explanation, window);
        RunDuring(message);
    }
    bool AskQuestion(const QString& message, const QString& explanation, const QString& actionCaption,
        const QString& cancelCaption, QObject* window) override
    {
        const bool answer
            = ScriptedReporter::AskQuestion(message, explanation, actionCaption, cancelCaption, window);
        RunDuring(message);
        return answer;
    }
    bool AskDestructiveQuestion(const QString& message, const QString& explanation,
        const QString& actionCaption, const QString& cancelCaption, QObject* window) override
    {
        const bool answer = ScriptedReporter::AskDestructiveQuestion(
            message, explanation, actionCaption, cancelCaption, window);
        RunDuring(message);
        return answer;
    }
    QStringList Messages() const
    {
        QStringList found;
        for (const Call& call : calls)
            found.append(call.message);
        return found;
    }

private:
    void RunDuring(const QString& message)
    {
        if (During) {
            auto during = During;
            during(message);
        }
    }
};

class EndingTest : public TestWindowTest
{
protected:
    void SetUp() override
    {
        TestWindowTest::SetUp();
        NewCase();
    }

    void TearDown() override
    {
        EndCase();
        TestWindowTest::TearDown();
    }

    // A fresh server, session windows, dialogs and quiz: for each case of a table.
    void NewCase()
    {
        PellidorGlobal::Release();
        App().SetQuitForTesting([] {});
        serverPtr = std::make_unique<TestPeers::TeacherServer>();
        windowsPtr = std::make_unique<TestWindowSessionWindows>();
        reporterPtr = std::make_unique<DialogScript>();
        quiz = std::make_shared<Quiz>();
        quiz->name = QStringLiteral("Unit 7 Review");
        quiz->author = QStringLiteral("Ms. Okafor");
        quiz->moreInfo = QStringLiteral("Answer every question.");
        quiz->hideDesktop = false;
        quiz->giveRandomOrder = false;
        windows().QuizChoices = { QStringLiteral("Q1") };
        windows().Names = { { QStringLiteral("Ann"), QString() } };
        quiz->showStudentsResults = true;
        quiz->onlyShowScore = false;
        quiz->requireToFinish = false;
        capital = AddFillIn(QStringLiteral("The capital of France?"), QStringLiteral("Paris"));
        river = AddFillIn(QStringLiteral("The longest river in France?"), QStringLiteral("Loire"));
        AddFillIn(QStringLiteral("The highest mountain of the Alps?"), QStringLiteral("Mont Blanc"));
        AddFillIn(QStringLiteral("The capital of Italy?"), QStringLiteral("Rome"));
        quiz->EvaluateOption = 1;
        quiz->EvaluationEntries.append(
            std::make_shared<EvaluationEntry>(0, QStringLiteral("Keep practising.")));
        quiz->EvaluationEntries.append(std::make_shared<EvaluationEntry>(75, QStringLiteral("Well done!")));
    }

    void EndCase()
    {
        reporter().During = nullptr;
        CloseEverything();
        CloseStartWindowAsOnHandOver();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PellidorGlobal::Release();
        TestPeers::RunPendingEvents();
        desktopSession.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        App().SetQuitForTesting(nullptr);
        qunsetenv("PELLIDOR_SESSION_PORT");
        reporterPtr.reset();
        windowsPtr.reset();
        serverPtr.reset();
    }

    std::shared_ptr<questionRecord> AddFillIn(const QString& text, const QString& answer)
    {
        auto question = AddQuestion(questionRecord::kFillInTheBlank, text);
        question->TACorrectAnswer = answer;
        return question;
    }

    // Serves the quiz, signs in as Ann and waits until the page is built (or, placedWhole false,
    // until its first screen stands, the loader paced by the test and waiting there).
    winTest* Start(bool placedWhole = true)
    {
        SmartWriteBuffer buffer;
        quiz->writeQuizToStream(buffer, true, nullptr);
        server().QuizRecords = buffer.GetBinaryData(true);
        server().Uncompressed = false;
        qputenv("PELLIDOR_SESSION_PORT", QByteArray::number(server().Port()));
        desktopSession = DesktopSession::Make(QStringLiteral("127.0.0.1"), QString(), windows());
        windows().Session = desktopSession;
        session = desktopSession->Connection();
        session->SetWaitStep(std::chrono::milliseconds(5));
        if (!placedWhole) {
            // Paced from its first step.
            windows().BeforeShowFor = [before = windows().BeforeShowFor](winTest* w, studentRecord& record) {
                w->TestLoadThread1()->SetStepBudgetForTesting(0);
                if (before)
                    before(w, record);
            };
        }
        desktopSession->Connect();
        if (!placedWhole) {
            const bool made = TestPeers::WaitFor([] { return FrontWindow<winTest>() != nullptr; });
            EXPECT_TRUE(made);
            if (!made)
                return nullptr;
            winTest* w = FrontWindow<winTest>();
            const bool stood
                = StepLoaderUntil(w, [w] { return !Named<CPPushButton>(w, "btnDone")->isHidden(); });
            EXPECT_TRUE(stood);
            return stood ? w : nullptr;
        }
        const bool loaded = TestPeers::WaitFor([] {
            winTest* w = FrontWindow<winTest>();
            return w != nullptr && !Named<CPPushButton>(w, "btnDone")->isHidden()
                && !w->TestLoadThread1()->IsRunning();
        });
        EXPECT_TRUE(loaded) << windows().Calls.join(QLatin1Char('|')).toStdString();
        return loaded ? FrontWindow<winTest>() : nullptr;
    }

    // As a student does: the question brought into view, then answered.
    static void Answer(winTest* window, int32_t question, const QString& text)
    {
        window->ShowQuestion(question - 1)->fldAnswer()->setText(text);
    }

    static void AnswerEveryQuestionRight(winTest* window)
    {
        Answer(window, 1, QStringLiteral("Paris"));
        Answer(window, 2, QStringLiteral("Seine"));
        Answer(window, 3, QStringLiteral("Mont Blanc"));
        Answer(window, 4, QStringLiteral("Rome"));
    }

    bool WaitForUploads(int count) const
    {
        return TestPeers::WaitFor([&] {
            int blocks = 0;
            for (const TestPeers::TeacherConnection* c : server().Connections())
                blocks += static_cast<int>(c->Blocks.size());
            return blocks >= count;
        });
    }

    // The lines of the test's own connection after the quiz was taken ("OKAY:" on).
    QStringList LinesAfterOkay() const
    {
        const QStringList lines = server().Connections().first()->Lines;
        return lines.mid(lines.indexOf(QStringLiteral("OKAY:")) + 1);
    }

    static bool Closed(const QPointer<winTest>& window) { return window.isNull() || window->isHidden(); }

    std::unique_ptr<TestPeers::TeacherServer> serverPtr;
    std::unique_ptr<TestWindowSessionWindows> windowsPtr;
    std::unique_ptr<DialogScript> reporterPtr;
    TestPeers::TeacherServer& server() const { return *serverPtr; }
    TestWindowSessionWindows& windows() const { return *windowsPtr; }
    DialogScript& reporter() const { return *reporterPtr; }
    std::shared_ptr<DesktopSession> desktopSession;
    QPointer<ConnectionSocket> session;
    std::shared_ptr<questionRecord> capital;
    std::shared_ptr<questionRecord> river;
};

TEST_F(EndingTest, DoneWithEveryQuestionAnsweredSendsAndShowsTheGradedPage)
{
    QPointer<winTest> window = Start();
    ASSERT_TRUE(window);
    AnswerEveryQuestionRight(window);
    Named<CPPushButton>(window, "btnDone")->Push();

    // No warning: the answers went out, and the server decodes each of them.
    EXPECT_FALSE(reporter().Messages().contains(winTest::kTestWindow_UnansweredQuestions()));
    ASSERT_TRUE(WaitForUploads(1));
    const auto uploads = server().DecodedUploads();
    ASSERT_EQ(uploads.size(), 1);
    ASSERT_GE(uploads.at(0)->Students.size(), 2);
    const auto sent = uploads.at(0)->Students.at(1);
    EXPECT_EQ(sent->TAAnswerGiven(1), QStringLiteral("Paris"));
    EXPECT_EQ(sent->TAAnswerGiven(2), QStringLiteral("Seine"));
    EXPECT_EQ(sent->TAAnswerGiven(4), QStringLiteral("Rome"));
    EXPECT_FALSE(LinesAfterOkay().contains(QStringLiteral("STOP:")));

    // The score header: 3 of 4 right, the 75 band's message, the top Done button; the graded
    // page's reviews laid out below it.
    ASSERT_TRUE(window);
    RunLoader(window);
    EXPECT_TRUE(window->HasEnded());
    EXPECT_FALSE(window->HoldsUnsentAnswers());
    QuizInfoBlock* header = Named<QuizInfoBlock>(window, "QuizInfoBlock1");
    EXPECT_EQ(Named<CPStaticTextBig>(header, "lblScore")->text(),
        QStringLiteral("75% (3 points earned out of 4 possible)"));
    EXPECT_EQ(Named<CPStaticTextBig>(header, "lblQuestionsCorrect")->text(),
        QStringLiteral("3 questions correct out of 4 possible"));
    EXPECT_EQ(Named<CPStaticTextBig>(header, "lblEvaluation")->text(), QStringLiteral("Well done!"));
    EXPECT_FALSE(Named<CPPushButton>(header, "btnTopDone")->isHidden());

    // The switch is off: the wait text below the header, no review made (a review holds the
    // correct answers), the scroll bar off; Stop is gone, Done (hidden) stands 10 below the header.
    EXPECT_FALSE(Named<CPStaticTextBig>(window, "lblWait")->isHidden());
    EXPECT_FALSE(Named<CPPushButton>(window, "btnWaitDone")->isHidden());
    EXPECT_GE(window->WindowTop(Named<CPStaticTextBig>(window, "lblWait")),
        window->WindowTop(header) + header->height() + 20);
    EXPECT_EQ(window->WindowTop(Named<CPPushButton>(window, "btnWaitDone")),
        window->WindowTop(Named<CPStaticTextBig>(window, "lblWait"))
            + Named<CPStaticTextBig>(window, "lblWait")->height() + 20);
    // While waiting the wait text's Done is the only one on the page.
    EXPECT_TRUE(Named<CPPushButton>(window, "btnDone")->isHidden());
    EXPECT_TRUE(Named<CPPushButton>(window, "btnStop")->isHidden());
    EXPECT_FALSE(Named<QScrollBar>(window, "ScrollBar1")->isEnabled());
    const int32_t q = window->WindowTop(header) + header->height();
    EXPECT_EQ(window->QuestionPanelCount(), 0);
    EXPECT_TRUE(window->MadeQuestionPanels().isEmpty());
    EXPECT_EQ(window->WindowTop(Named<CPPushButton>(window, "btnDone")), q + 10);

    // The teacher switches the graded answers on: the reviews are made in their places below the
    // header, shown, Done 10 below the last.
    server().Connections().first()->SendLine(QStringLiteral("DSHO:1"));
    ASSERT_TRUE(TestPeers::WaitFor([&] { return Named<CPStaticTextBig>(window, "lblWait")->isHidden(); }));
    EXPECT_TRUE(Named<CPPushButton>(window, "btnWaitDone")->isHidden());
    EXPECT_FALSE(Named<CPPushButton>(window, "btnDone")->isHidden());
    EXPECT_TRUE(Named<QScrollBar>(window, "ScrollBar1")->isEnabled());
    RunLoader(window);
    ASSERT_EQ(window->QuestionPanelCount(), 4);
    ASSERT_EQ(window->MadeQuestionPanels().size(), 4);
    int32_t below = q;
    for (QuestionContainer* panel : window->MadeQuestionPanels()) {
        EXPECT_FALSE(panel->isHidden());
        EXPECT_EQ(window->WindowTop(panel), below);
        below += panel->height();
    }
    EXPECT_EQ(window->WindowTop(Named<CPPushButton>(window, "btnDone")), below + 10);
    // And off again: the reviews go.
    server().Connections().first()->SendLine(QStringLiteral("DSHO:0"));
    ASSERT_TRUE(TestPeers::WaitFor([&] { return !Named<CPStaticTextBig>(window, "lblWait")->isHidden(); }));
    EXPECT_EQ(window->QuestionPanelCount(), 0);
    EXPECT_TRUE(window->MadeQuestionPanels().isEmpty());

    // The menu's Done now closes back to a start window, and the connection is let go.
    window->_QuizDone_Action();
    EXPECT_TRUE(Closed(window));
    ASSERT_NE(FrontWindow<winMainWindow>(), nullptr);
    EXPECT_FALSE(FrontWindow<winMainWindow>()->isHidden());
    EXPECT_TRUE(TestPeers::WaitFor([&] { return session->state() == QAbstractSocket::UnconnectedState; }));
}

// While the results wait for the teacher, nothing of the correct answers is in the window for a
// screen reader or any other program reading its accessible tree, shown or hidden: the tree holds
// the score's summary and the wait text, no question. Once the teacher shows the results the
// reviews come with their verdicts; taken back, they go again, at any point of their making.
TEST_F(EndingTest, HeldResultsHoldNothingOfTheCorrectAnswers)
{
    // Every text of the window's accessible tree, hidden parts included.
    const auto treeTexts = [](QWidget* window) {
        QStringList texts;
        std::function<void(QAccessibleInterface*, int)> walk = [&](QAccessibleInterface* node, int depth) {
            if (node == nullptr || !node->isValid() || depth > 40)
                return;
            for (const QAccessible::Text t :
                { QAccessible::Name, QAccessible::Description, QAccessible::Value })
                if (!node->text(t).isEmpty())
                    texts.append(node->text(t));
            for (int i = 0; i < node->childCount(); ++i)
                walk(node->child(i), depth + 1);
        };
        walk(QAccessible::queryAccessibleInterface(window), 0);
        return texts;
    };
    const QStringList secrets { QStringLiteral("Loire"), QStringLiteral("correct answer"),
        QStringLiteral("The capital of France") };
    const auto holdsASecret = [&](winTest* window) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QStringList texts = treeTexts(window);
        for (const QString& text : texts) {
            for (const QString& secret : secrets) {
                if (text.contains(secret))
                    return text;
            }
        }
        return QString();
    };
    QPointer<winTest> window = Start();
    ASSERT_TRUE(window);
    AnswerEveryQuestionRight(window);
    Named<CPPushButton>(window, "btnDone")->Push();
    ASSERT_TRUE(WaitForUploads(1));
    ASSERT_TRUE(TestPeers::WaitFor([&] { return window && window->HasEnded(); }));
    RunLoader(window);
    ASSERT_FALSE(Named<CPStaticTextBig>(window, "lblWait")->isHidden());
    EXPECT_EQ(holdsASecret(window), QString());
    EXPECT_TRUE(window->findChildren<QuestionContainer*>().isEmpty());
    EXPECT_TRUE(treeTexts(window).join(QLatin1Char('\n')).contains(winTest::kTestWindow_Wait()));

    // Shown: the verdict of the second question is read.
    server().Connections().first()->SendLine(QStringLiteral("DSHO:1"));
    ASSERT_TRUE(TestPeers::WaitFor([&] { return Named<CPStaticTextBig>(window, "lblWait")->isHidden(); }));
    RunLoader(window);
    EXPECT_TRUE(treeTexts(window).join(QLatin1Char('\n')).contains(QStringLiteral("Loire")));

    // Taken back: the reviews go with their places.
    server().Connections().first()->SendLine(QStringLiteral("DSHO:0"));
    ASSERT_TRUE(TestPeers::WaitFor([&] { return !Named<CPStaticTextBig>(window, "lblWait")->isHidden(); }));
    EXPECT_EQ(holdsASecret(window), QString());
    EXPECT_TRUE(window->findChildren<QuestionContainer*>().isEmpty());

    // Shown and taken back again while the reviews are being made: none is left behind.
    window->SetDoShowResults(true);
    ASSERT_TRUE(window->TestLoadThread1()->IsRunning());
    QCoreApplication::processEvents();
    window->SetDoShowResults(false);
    RunLoader(window);
    EXPECT_FALSE(window->TestLoadThread1()->IsRunning());
    EXPECT_EQ(holdsASecret(window), QString());
    EXPECT_TRUE(window->findChildren<QuestionContainer*>().isEmpty());
}

// The wait text is one line of the design's width; in the design's font it is already a few pixels
// too wide, in a desktop's larger font much more. It wraps and grows, beside a word bank as on the
// whole page, and its Done button stands 20 below it.
TEST_F(EndingTest, TheWaitTextShowsWholeInTheDesktopsFont)
{
    for (const DesktopFont& desktop : DesktopFonts()) {
        for (bool wordBank : { false, true }) {
            SCOPED_TRACE(std::string(desktop.label) + (wordBank ? " beside a word bank" : ""));
            EndCase();
            NewCase();
            QApplication::setFont(desktop.font);
            quiz->useWordBank = wordBank;
            QPointer<winTest> window = Start();
            ASSERT_TRUE(window);
            reporter().answers = { true };
            Named<CPPushButton>(window, "btnDone")->Push();
            ASSERT_TRUE(WaitForUploads(1));
            ASSERT_TRUE(window);
            const CPStaticTextBig* wait = Named<CPStaticTextBig>(window, "lblWait");
            ASSERT_FALSE(wait->isHidden());
            EXPECT_TRUE(ShowsWholeText(wait)) << wait->width() << " x " << wait->height();
            EXPECT_LE(wait->x() + wait->width(), Named<Canvas>(window, "Canvas1")->width());
            EXPECT_EQ(window->WindowTop(Named<CPPushButton>(window, "btnWaitDone")),
                window->WindowTop(wait) + wait->height() + 20);
            EXPECT_TRUE(ShowsWholeText(
                Named<CPStaticTextBig>(Named<QuizInfoBlock>(window, "QuizInfoBlock1"), "lblScore")));
        }
    }
}

// The results page opens at its top and stays there, whichever way Done was pressed and wherever
// the keyboard was: the score line, the header and the wait text stand in the visible page. Done's
// own button (the focus on it) is hidden when the wait text shows, and answer fields are disabled
// for the review; the focus that moved on from them must not carry the page away.
TEST_F(EndingTest, TheResultsPageOpensAtItsTopOnEveryRoadToDone)
{
    enum class Road
    {
        SpaceOnDone,
        ClickOnDoneThenEndAnyway,
        QuizMenu,
        CtrlD,
    };
    struct Case
    {
        const char* name;
        Road road;
        bool resultsShown;
    };
    const QList<Case> cases {
        { "Space on Done, the wait text", Road::SpaceOnDone, false },
        { "Space on Done, the graded page", Road::SpaceOnDone, true },
        { "a click on Done and End Quiz Anyway, the wait text", Road::ClickOnDoneThenEndAnyway, false },
        { "a click on Done and End Quiz Anyway, the graded page", Road::ClickOnDoneThenEndAnyway, true },
        { "the Quiz menu from the last field, the wait text", Road::QuizMenu, false },
        { "Ctrl+D from the last field, the wait text", Road::CtrlD, false },
        { "Ctrl+D from the last field, the graded page", Road::CtrlD, true },
    };
    const auto inView = [](winTest* window, QWidget* control) {
        const QWidget* page = Named<Canvas>(window, "Canvas1");
        const int32_t top = window->WindowTop(control);
        return top >= page->y() && top + control->height() <= page->y() + page->height();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (&c != &cases.first()) {
            EndCase();
            NewCase();
        }
        // A page several screens tall.
        for (int i = 0; i < 16; ++i)
            AddFillIn(QStringLiteral("Question %1 of the long part?").arg(i + 5), QStringLiteral("Yes"));
        QPointer<winTest> window = Start();
        ASSERT_TRUE(window);
        window->activateWindow();
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        if (c.resultsShown) {
            server().Connections().first()->SendLine(QStringLiteral("DSHO:1"));
            ASSERT_TRUE(TestPeers::WaitFor([&] { return session->ResultsCurrentlyVisible(); }));
        }
        const qsizetype count = window->QuestionPanelCount();
        for (qsizetype i = c.road == Road::ClickOnDoneThenEndAnyway ? 1 : 0; i < count; ++i)
            Answer(window, static_cast<int32_t>(i + 1), QStringLiteral("Yes"));
        QScrollBar* bar = Named<QScrollBar>(window, "ScrollBar1");
        auto* done = Named<CPPushButton>(window, "btnDone");
        CPEditFieldBig* lastField = window->QuestionPanel(window->QuestionPanelCount() - 1)->fldAnswer();

        switch (c.road) {
        case Road::SpaceOnDone:
            done->setFocus(Qt::TabFocusReason);
            ASSERT_GT(bar->value(), 0) << "the page follows the focus to Done";
            QTest::keyClick(done, Qt::Key_Space);
            break;
        case Road::ClickOnDoneThenEndAnyway:
            bar->setValue(bar->maximum());
            reporter().answers = { true };
            QTest::mouseClick(done, Qt::LeftButton);
            ASSERT_EQ(reporter().Messages().count(winTest::kTestWindow_UnansweredQuestions()), 1);
            break;
        case Road::QuizMenu:
            lastField->setFocus(Qt::TabFocusReason);
            ASSERT_GT(bar->value(), 0);
            EXPECT_TRUE(FrameworkWindow::DispatchMenuItem(QStringLiteral("QuizDone")));
            break;
        case Road::CtrlD:
            lastField->setFocus(Qt::TabFocusReason);
            ASSERT_GT(bar->value(), 0);
            QTest::keyClick(lastField, Qt::Key_D, Qt::ControlModifier);
            break;
        }
        ASSERT_TRUE(WaitForUploads(1));
        ASSERT_TRUE(TestPeers::WaitFor([&] { return window && window->HasEnded(); }));
        TestPeers::RunPendingEvents();
        ASSERT_TRUE(window);

        QuizInfoBlock* header = Named<QuizInfoBlock>(window, "QuizInfoBlock1");
        EXPECT_EQ(bar->value(), 0);
        EXPECT_TRUE(inView(window, Named<CPStaticTextBig>(header, "lblScore")))
            << "score line at " << window->WindowTop(Named<CPStaticTextBig>(header, "lblScore"));
        EXPECT_TRUE(inView(window, Named<StaticText>(header, "lblQuizName")));
        if (!c.resultsShown) {
            EXPECT_TRUE(inView(window, Named<CPStaticTextBig>(window, "lblWait")));
            EXPECT_TRUE(inView(window, Named<CPPushButton>(window, "btnWaitDone")));
        }
        // Whatever has the keyboard now stands in view, or is the page itself.
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus == window.data() || (focus != nullptr && inView(window, focus)))
            << (focus != nullptr ? focus->objectName().toStdString() : "nothing");

        // The teacher's switch hides the wait text's Done under the keyboard: the page stays.
        if (!c.resultsShown && c.road == Road::SpaceOnDone) {
            Named<CPPushButton>(window, "btnWaitDone")->setFocus(Qt::TabFocusReason);
            const int32_t value = bar->value();
            server().Connections().first()->SendLine(QStringLiteral("DSHO:1"));
            ASSERT_TRUE(
                TestPeers::WaitFor([&] { return Named<CPStaticTextBig>(window, "lblWait")->isHidden(); }));
            EXPECT_EQ(bar->value(), value);
            // The keyboard goes back to the results' summary, which now says the answers show.
            EXPECT_EQ(QApplication::focusWidget(), header);
        }
    }
}

TEST_F(EndingTest, DoneWarnsOfUnansweredQuestionsAndGoBackChangesNothing)
{
    quiz->timeLimit = 20;
    quiz->period = 1;
    QPointer<winTest> window = Start();
    ASSERT_TRUE(window);
    Answer(window, 1, QStringLiteral("Paris"));

    // While the question stands the window takes no keyboard: a window manager gives it back to the
    // window as the box closes, and before the results a screen reader would say an answer.
    const auto takesKeyboard = [&] {
        return window && window->windowHandle() != nullptr
            && !window->windowHandle()->flags().testFlag(Qt::WindowDoesNotAcceptFocus);
    };
    QList<bool> tookKeyboard;
    reporter().During = [&](const QString&) { tookKeyboard.append(takesKeyboard()); };
    reporter().answers = { false };
    Named<CPPushButton>(window, "btnDone")->Push();
    EXPECT_EQ(tookKeyboard, QList<bool> { false });
    EXPECT_TRUE(takesKeyboard()) << "back to the answers";
    ASSERT_EQ(reporter().calls.size(), 1);
    EXPECT_TRUE(reporter().calls.at(0).question);
    EXPECT_EQ(reporter().calls.at(0).message, QStringLiteral("Unanswered Questions Warning"));
    EXPECT_EQ(reporter().calls.at(0).explanation,
        QStringLiteral("There are 3 questions in this quiz that have not yet been answered."));
    EXPECT_EQ(reporter().calls.at(0).actionCaption, QStringLiteral("End Quiz Anyway"));
    EXPECT_EQ(reporter().calls.at(0).cancelCaption, QStringLiteral("Go Back"));
    EXPECT_EQ(reporter().calls.at(0).window, window.data());
    // Go Back: still taking the test, the countdown running, nothing sent.
    EXPECT_FALSE(window->HasEnded());
    EXPECT_TRUE(Named<QuizInfoBlock>(window, "QuizInfoBlock1")->IsCounting());
    TestPeers::RunPendingEvents();
    EXPECT_FALSE(LinesAfterOkay().join(QLatin1Char('|')).contains(QStringLiteral("RSTR:")));

    // One question left reads the same way; End Quiz Anyway ends it.
    Answer(window, 2, QStringLiteral("Loire"));
    Answer(window, 3, QStringLiteral("Mont Blanc"));
    reporter().answers = { true };
    Named<CPPushButton>(window, "btnDone")->Push();
    EXPECT_EQ(reporter().calls.at(1).explanation,
        QStringLiteral("There are 1 questions in this quiz that have not yet been answered."));
    ASSERT_TRUE(WaitForUploads(1));
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->HasEnded());
    EXPECT_FALSE(Named<QuizInfoBlock>(window, "QuizInfoBlock1")->IsCounting());
    EXPECT_EQ(Named<StaticText>(Named<QuizInfoBlock>(window, "QuizInfoBlock1"), "lblTimeRemaining"), nullptr);
    EXPECT_EQ(tookKeyboard, (QList<bool> { false, false }));
    EXPECT_TRUE(takesKeyboard()) << "on the results";
}

TEST_F(EndingTest, StopSendsStopBeforeTheResultsWithTheTimeUsed)
{
    quiz->timeLimit = 20;
    quiz->period = 1;
    ManualClock clock;
    windows().BeforeShowFor = [&](winTest* w, studentRecord&) {
        Named<QuizInfoBlock>(w, "QuizInfoBlock1")->SetClock(clock.Clock());
    };
    QPointer<winTest> window = Start();
    ASSERT_TRUE(window);
    Answer(window, 2, QStringLiteral("Loire"));

    // Continue Taking Quiz leaves the test as it was.
    reporter().answers = { true };
    Named<CPPushButton>(window, "btnStop")->Push();
    ASSERT_EQ(reporter().calls.size(), 1);
    EXPECT_EQ(reporter().calls.at(0).message, QStringLiteral("Unanswered Questions Warning"));
    EXPECT_EQ(reporter().calls.at(0).actionCaption, QStringLiteral("Continue Taking Quiz"));
    EXPECT_EQ(reporter().calls.at(0).cancelCaption, QStringLiteral("Stop Quiz"));
    EXPECT_FALSE(window->isHidden());
    EXPECT_TRUE(Named<QuizInfoBlock>(window, "QuizInfoBlock1")->IsCounting());

    // 5 minutes 30 seconds left of 20: 870 seconds used.
    clock.AdvanceSeconds(870);
    reporter().answers = { false };
    Named<CPPushButton>(window, "btnStop")->Push();
    ASSERT_TRUE(WaitForUploads(1));
    const QStringList lines = LinesAfterOkay();
    ASSERT_GE(lines.size(), 3) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lines.at(0), QStringLiteral("STOP:"));
    EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral("RSTR:")));
    const auto uploads = server().DecodedUploads();
    ASSERT_EQ(uploads.size(), 1);
    const auto sent = uploads.at(0)->Students.at(1);
    EXPECT_EQ(sent->TimeLimitAlreadyUsed, 870);
    EXPECT_EQ(sent->TAAnswerGiven(2), QStringLiteral("Loire"));
    // Closed, disconnected, a start window up.
    EXPECT_TRUE(Closed(window));
    EXPECT_NE(FrontWindow<winMainWindow>(), nullptr);
    EXPECT_TRUE(TestPeers::WaitFor([&] { return session->state() == QAbstractSocket::UnconnectedState; }));
}

TEST_F(EndingTest, StopWithoutACountdownKeepsTheTimeUsed)
{
    windows().BeforeShowFor = [](winTest*, studentRecord& student) { student.TimeLimitAlreadyUsed = 45; };
    QPointer<winTest> window = Start();
    ASSERT_TRUE(window);
    reporter().answers = { false };
    Named<CPPushButton>(window, "btnStop")->Push();
    ASSERT_TRUE(WaitForUploads(1));
    EXPECT_EQ(server().DecodedUploads().at(0)->Students.at(1)->TimeLimitAlreadyUsed, 45);
}

TEST_F(EndingTest, TheEndOfTheTimeEndsTheTestOnce)
{
    quiz->timeLimit = 90;
    quiz->period = 0;
    ManualClock clock;
    windows().BeforeShowFor = [&](winTest* w, studentRecord&) {
        Named<QuizInfoBlock>(w, "QuizInfoBlock1")->SetClock(clock.Clock());
    };
    QPointer<winTest> window = Start();
    ASSERT_TRUE(window);
    clock.AdvanceSeconds(91);
    Named<QuizInfoBlock>(window, "QuizInfoBlock1")->timTimer_Action();
    ASSERT_GE(reporter().calls.size(), 1);
    EXPECT_FALSE(reporter().calls.at(0).question);
    EXPECT_EQ(reporter().calls.at(0).message, QStringLiteral("Time Limit Expired"));
    EXPECT_EQ(reporter().calls.at(0).explanation,
        QStringLiteral("The time limit for this assessment has expired. The assessment will now close."));
    // No warning about the four unanswered questions: the test ended and its results went out.
    EXPECT_EQ(reporter().calls.size(), 1);
    ASSERT_TRUE(WaitForUploads(1));
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->HasEnded());
    // The end of the time after the end does nothing.
    window->QuizInfoBlock1_TimeExpired();
    EXPECT_EQ(reporter().calls.size(), 1);
}

// The time running out while the Done warning or the Stop question is open closes it as
// cancelled; whatever the student then answers, the results go out once.
TEST_F(EndingTest, TheEndOfTheTimeOverrulesAnOpenQuestion)
{
    const struct
    {
        const char* label;
        bool done;
        bool answer;
    } cases[] = {
        { "Done warning answered End Quiz Anyway", true, true },
        { "Done warning answered Go Back", true, false },
        { "Stop question answered Stop Quiz", false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EndCase();
        NewCase();
        QPointer<winTest> window = Start();
        ASSERT_TRUE(window);
        reporter().answers = { c.answer };
        reporter().During = [&](const QString& message) {
            if (message == winTest::kTestWindow_UnansweredQuestions() && window)
                window->QuizInfoBlock1_TimeExpired();
        };
        (c.done ? Named<CPPushButton>(window, "btnDone") : Named<CPPushButton>(window, "btnStop"))->Push();
        reporter().During = nullptr;
        ASSERT_TRUE(WaitForUploads(1));
        TestPeers::RunPendingEvents();
        EXPECT_EQ(server().DecodedUploads().size(), 1);
        EXPECT_FALSE(LinesAfterOkay().contains(QStringLiteral("STOP:")));
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->HasEnded());
        EXPECT_FALSE(window->isHidden()) << "the results page stays";
    }
}

TEST_F(EndingTest, QuizSettingsDecideWhatFollowsTheSending)
{
    // No results shown: the window closes right after the sending.
    quiz->showStudentsResults = false;
    QPointer<winTest> window = Start();
    ASSERT_TRUE(window);
    reporter().answers = { true };
    Named<CPPushButton>(window, "btnDone")->Push();
    ASSERT_TRUE(WaitForUploads(1));
    EXPECT_TRUE(Closed(window));
    EXPECT_NE(FrontWindow<winMainWindow>(), nullptr);

    // Only the score: no panel stays, Done stands 10 below the header.
    EndCase();
    NewCase();
    quiz->onlyShowScore = true;
    window = Start();
    ASSERT_TRUE(window);
    reporter().answers = { true };
    Named<CPPushButton>(window, "btnDone")->Push();
    ASSERT_TRUE(WaitForUploads(1));
    ASSERT_TRUE(window);
    EXPECT_TRUE((window->QuestionPanelCount() == 0));
    EXPECT_TRUE(Named<CPStaticTextBig>(window, "lblWait")->isHidden());
    QuizInfoBlock* header = Named<QuizInfoBlock>(window, "QuizInfoBlock1");
    EXPECT_EQ(window->WindowTop(Named<CPPushButton>(window, "btnDone")),
        window->WindowTop(header) + header->height() + 10);
    // The switch changes nothing on a score-only page; the header's Done closes.
    window->SetDoShowResults(true);
    EXPECT_TRUE(Named<CPStaticTextBig>(window, "lblWait")->isHidden());
    Named<CPPushButton>(header, "btnTopDone")->Push();
    EXPECT_TRUE(Closed(window));
}

// The results' summary: the score header takes the keyboard on the results page, reads as one
// label named by its lines (the score, the questions correct, the evaluation's message, then the
// quiz's name and author, and the wait text while it shows) and is a Tab stop; on the graded page
// Tab reaches each question's verdict.
TEST_F(EndingTest, TheResultsSummaryHasTheKeyboardAndReadsTheScore)
{
    struct Case
    {
        const char* name;
        bool onlyScore;
        bool answersShown;
    };
    const Case cases[] = {
        { "the wait text", false, false },
        { "the graded page", false, true },
        { "the score only", true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (&c != &cases[0]) {
            EndCase();
            NewCase();
        }
        quiz->onlyShowScore = c.onlyScore;
        QPointer<winTest> window = Start();
        ASSERT_TRUE(window);
        if (c.answersShown) {
            server().Connections().first()->SendLine(QStringLiteral("DSHO:1"));
            ASSERT_TRUE(TestPeers::WaitFor([&] { return session->ResultsCurrentlyVisible(); }));
        }
        Answer(window, 1, QStringLiteral("Paris"));
        reporter().answers = { true };
        Named<CPPushButton>(window, "btnDone")->Push();
        ASSERT_TRUE(WaitForUploads(1));
        ASSERT_TRUE(TestPeers::WaitFor([&] { return window && window->HasEnded(); }));
        RunLoader(window);

        QuizInfoBlock* header = Named<QuizInfoBlock>(window, "QuizInfoBlock1");
        EXPECT_EQ(window->focusWidget(), header);
        EXPECT_TRUE(header->focusPolicy() & Qt::TabFocus);
        QAccessibleInterface* summary = QAccessible::queryAccessibleInterface(header);
        ASSERT_NE(summary, nullptr);
        EXPECT_EQ(summary->role(), QAccessible::StaticText);
        QString expected = QStringLiteral("25% (1 points earned out of 4 possible). 1 questions correct out "
                                          "of 4 possible. Keep practising. Unit 7 Review. Ms. Okafor.");
        if (!c.onlyScore && !c.answersShown)
            expected += QLatin1Char(' ') + winTest::kTestWindow_Wait();
        EXPECT_EQ(summary->text(QAccessible::Name), expected);

        // The page's two Done buttons, the header's and the one at its end, have names that tell
        // them apart, each beginning with the caption it shows.
        QStringList doneNames;
        for (CPPushButton* done : { Named<CPPushButton>(header, "btnTopDone"),
                 Named<CPPushButton>(window, "btnDone"), Named<CPPushButton>(window, "btnWaitDone") }) {
            if (done->isHidden())
                continue;
            const QString name = QAccessible::queryAccessibleInterface(done)->text(QAccessible::Name);
            EXPECT_TRUE(name.startsWith(done->text())) << name.toStdString();
            EXPECT_FALSE(doneNames.contains(name)) << name.toStdString();
            doneNames.append(name);
        }
        EXPECT_EQ(doneNames.size(), 2);

        // The graded answer of each question shown is a Tab stop, read in words; the reviews are
        // made only once they may show.
        const QList<QuestionContainer*> panels = window->MadeQuestionPanels();
        EXPECT_EQ(panels.isEmpty(), c.onlyScore || !c.answersShown);
        for (QuestionContainer* panel : panels) {
            if (panel->isHidden())
                continue;
            auto* verdict = Named<Canvas>(panel, "canAnswer");
            EXPECT_TRUE(verdict->focusPolicy() & Qt::TabFocus) << panel->mQuestionNumber;
            EXPECT_TRUE(
                QAccessible::queryAccessibleInterface(verdict)
                    ->text(QAccessible::Name)
                    .startsWith(QStringLiteral("Answer to question %1: ").arg(panel->mQuestionNumber)));
        }

        // The teacher's switch shows the answers: the summary says so, and the keyboard the wait
        // text's Done had goes back to it.
        if (!c.onlyScore && !c.answersShown) {
            Named<CPPushButton>(window, "btnWaitDone")->setFocus(Qt::TabFocusReason);
            server().Connections().first()->SendLine(QStringLiteral("DSHO:1"));
            ASSERT_TRUE(
                TestPeers::WaitFor([&] { return Named<CPStaticTextBig>(window, "lblWait")->isHidden(); }));
            EXPECT_EQ(
                summary->text(QAccessible::Name), expected.left(expected.indexOf(QStringLiteral(" You "))));
            EXPECT_EQ(window->focusWidget(), header);
        }
    }
}

TEST_F(EndingTest, TheSwitchDuringTheTestTakesEffectOnTheGradedPage)
{
    QPointer<winTest> window = Start();
    ASSERT_TRUE(window);
    server().Connections().first()->SendLine(QStringLiteral("DSHO:1"));
    ASSERT_TRUE(TestPeers::WaitFor([&] { return session->ResultsCurrentlyVisible(); }));
    // Still answering: nothing on the page changed.
    EXPECT_TRUE(Named<CPStaticTextBig>(window, "lblWait")->isHidden());
    EXPECT_FALSE(window->QuestionPanel(0)->isHidden());
    EXPECT_FALSE(Named<CPPushButton>(window, "btnStop")->isHidden());

    reporter().answers = { true };
    Named<CPPushButton>(window, "btnDone")->Push();
    ASSERT_TRUE(WaitForUploads(1));
    ASSERT_TRUE(window);
    EXPECT_TRUE(Named<CPStaticTextBig>(window, "lblWait")->isHidden());
    EXPECT_TRUE(Named<QScrollBar>(window, "ScrollBar1")->isEnabled());
    for (QuestionContainer* panel : window->MadeQuestionPanels())
        EXPECT_FALSE(panel->isHidden());
}

// A question far down the page, answered and scrolled away from (its panel let go, its answer in
// the record), is sent with its answer and reviewed in its place on the graded page, below the
// question before it.
TEST_F(EndingTest, AQuestionFarFromTheViewIsSentAndReviewedInItsPlace)
{
    for (int i = 0; i < 30; ++i)
        AddFillIn(QStringLiteral("Question %1 of the long part?").arg(i + 5), QStringLiteral("Yes"));
    QPointer<winTest> window = Start();
    ASSERT_TRUE(window);
    const int32_t last = window->QuestionPanelCount() - 1;
    Answer(window, last + 1, QStringLiteral("Yes"));
    Named<QScrollBar>(window, "ScrollBar1")->setValue(0);
    ASSERT_EQ(window->QuestionPanel(last), nullptr);

    server().Connections().first()->SendLine(QStringLiteral("DSHO:1"));
    ASSERT_TRUE(TestPeers::WaitFor([&] { return session->ResultsCurrentlyVisible(); }));
    reporter().answers = { true };
    Named<CPPushButton>(window, "btnDone")->Push();
    ASSERT_TRUE(WaitForUploads(1));
    EXPECT_EQ(
        server().DecodedUploads().first()->Students.at(1)->TAAnswerGiven(last + 1), QStringLiteral("Yes"));
    ASSERT_TRUE(window);
    RunLoader(window);
    QuestionContainer* reviewed = window->ShowQuestion(last);
    ASSERT_NE(reviewed, nullptr);
    EXPECT_EQ(reviewed->DestinationTop, -1);
    EXPECT_EQ(reviewed->parentWidget(), Named<Canvas>(window, "Canvas1"));
    EXPECT_EQ(window->WindowLeft(reviewed), window->PageLeft());
    EXPECT_EQ(reviewed->PagePanel1()->Value(), QuestionContainer::kTypedReviewPage);
    const QuestionContainer* before = window->QuestionPanel(last - 1);
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(window->WindowTop(reviewed), window->WindowTop(before) + before->height());
    EXPECT_EQ(window->WindowTop(Named<CPPushButton>(window, "btnDone")),
        window->WindowTop(reviewed) + reviewed->height() + 10);
}

// Answers of every kind given on the page, their panels let go as the page moves far away and made
// again as it comes back, show again as they were given (the choices and the right column in the
// order first shown), and go out with the results.
TEST_F(EndingTest, AnswersOfEveryKindSurviveTheirPanelsGoingAndAreSent)
{
    quiz->MCRandom = true;
    const QStringList four { QStringLiteral("Venus"), QStringLiteral("Mercury"), QStringLiteral("Mars"),
        QStringLiteral("Earth") };
    auto choice = AddQuestion(questionRecord::kMultipleChoice, QStringLiteral("Closest to the sun?"));
    auto several = AddQuestion(questionRecord::kMultipleSelect, QStringLiteral("Rocky planets?"));
    for (int i = 0; i < four.size(); ++i) {
        choice->SetChoice(i + 1, four.at(i));
        several->SetChoice(i + 1, four.at(i));
    }
    auto trueFalse = AddQuestion(questionRecord::kTrueFalse, QStringLiteral("The sun is a planet."));
    auto matching = AddQuestion(questionRecord::kMatching, QStringLiteral("Match the homes."));
    matching->matches = { QStringLiteral("Bee"), QStringLiteral("Bird"), QStringLiteral("Fox") };
    matching->matches2 = { QStringLiteral("Hive"), QStringLiteral("Nest"), QStringLiteral("Den") };
    auto essay = AddQuestion(questionRecord::kEssay, QStringLiteral("Describe the sea."));
    auto numeric = AddQuestion(questionRecord::kNumeric, QStringLiteral("12 x 12?"));
    auto survey = AddQuestion(questionRecord::kSurvey, QStringLiteral("Was it easy?"));
    survey->SurveyChoices = { QStringLiteral("Yes"), QStringLiteral("No") };
    for (int i = 0; i < 40; ++i)
        AddFillIn(QStringLiteral("Question %1 of the long part?").arg(i + 12), QStringLiteral("Yes"));
    QPointer<winTest> window = Start();
    ASSERT_TRUE(window);
    const auto panelOf = [&](const std::shared_ptr<questionRecord>& question) {
        return window->ShowQuestion(question->index - 1);
    };
    Answer(window, 1, QStringLiteral("Paris"));
    QuestionContainer* panel = panelOf(choice);
    const QList<int32_t> choiceOrder = panel->mChoiceRandomOrder;
    Named<Elements::radChoice>(panel, "radChoice", static_cast<int32_t>(choiceOrder.indexOf(3)))->click();
    panel = panelOf(several);
    const QList<int32_t> severalOrder = panel->mChoiceRandomOrder;
    for (int32_t chosen : { 4, 1 })
        Named<Elements::chkChoice>(panel, "chkChoice", static_cast<int32_t>(severalOrder.indexOf(chosen)))
            ->click();
    Named<Elements::radChoice>(panelOf(trueFalse), "radChoice", 1)->click();
    panel = panelOf(matching);
    const QList<int32_t> matchOrder = panel->mMatchRandomOrder;
    const QList<int32_t> partners { 2, 0, 1 };
    for (int32_t row = 0; row < 3; ++row)
        Named<Elements::popMatch>(panel, "popMatch", row)
            ->setCurrentIndex(static_cast<int32_t>(matchOrder.indexOf(partners.at(row))) + 1);
    Named<TextArea>(panelOf(essay), "fldEssay")->SetText(QStringLiteral("Blue\nand deep."));
    panelOf(numeric)->fldAnswer()->setText(QStringLiteral("144"));
    Named<Elements::radChoice>(panelOf(survey), "radChoice", 1)->click();

    // Far away and back, the keyboard on the page (a panel holding it, or the word bank's field,
    // stays made; the first question's field had both as the window opened).
    window->setFocus();
    window->SetLastSelectedField(nullptr);
    QScrollBar* bar = Named<QScrollBar>(window, "ScrollBar1");
    bar->setValue(bar->maximum());
    for (const auto& question : { capital, choice, several, trueFalse, matching, essay, numeric, survey })
        EXPECT_EQ(window->QuestionPanel(question->index - 1), nullptr) << question->index;
    bar->setValue(0);
    EXPECT_EQ(window->ShowQuestion(0)->fldAnswer()->text(), QStringLiteral("Paris"));
    panel = panelOf(choice);
    EXPECT_EQ(panel->mChoiceRandomOrder, choiceOrder);
    for (int32_t row = 0; row < 4; ++row)
        EXPECT_EQ(Named<Elements::radChoice>(panel, "radChoice", row)->isChecked(), choiceOrder.at(row) == 3);
    panel = panelOf(several);
    EXPECT_EQ(panel->mChoiceRandomOrder, severalOrder);
    for (int32_t row = 0; row < 4; ++row)
        EXPECT_EQ(Named<Elements::chkChoice>(panel, "chkChoice", row)->isChecked(),
            severalOrder.at(row) == 4 || severalOrder.at(row) == 1);
    EXPECT_TRUE(Named<Elements::radChoice>(panelOf(trueFalse), "radChoice", 1)->isChecked());
    panel = panelOf(matching);
    EXPECT_EQ(panel->mMatchRandomOrder, matchOrder);
    for (int32_t row = 0; row < 3; ++row)
        EXPECT_EQ(Named<Elements::popMatch>(panel, "popMatch", row)->currentIndex(),
            matchOrder.indexOf(partners.at(row)) + 1);
    EXPECT_EQ(Named<TextArea>(panelOf(essay), "fldEssay")->Text(), QStringLiteral("Blue\nand deep."));
    EXPECT_EQ(panelOf(numeric)->fldAnswer()->text(), QStringLiteral("144"));
    EXPECT_TRUE(Named<Elements::radChoice>(panelOf(survey), "radChoice", 1)->isChecked());

    // Gone again when Done sends them.
    bar->setValue(bar->maximum());
    reporter().answers = { true };
    Named<CPPushButton>(window, "btnDone")->Push();
    ASSERT_TRUE(WaitForUploads(1));
    const auto sent = server().DecodedUploads().first()->Students.at(1);
    EXPECT_EQ(sent->TAAnswerGiven(capital->index), QStringLiteral("Paris"));
    EXPECT_EQ(sent->MCAnswerGiven(choice->index), 3);
    QList<int32_t> shownChosen;
    for (int32_t shown : severalOrder)
        if (shown == 4 || shown == 1)
            shownChosen.append(shown);
    EXPECT_EQ(sent->MSAnswerGiven(several->index)->integers, shownChosen);
    EXPECT_EQ(sent->TrueFalseAnswer(trueFalse->index), 2);
    for (int32_t row = 0; row < 3; ++row)
        EXPECT_EQ(sent->MTAnswerGiven(matching->index, row), partners.at(row));
    EXPECT_EQ(sent->TGAnswerGiven(essay->index), QStringLiteral("Blue\nand deep."));
    EXPECT_EQ(sent->NumericAnswerGiven(numeric->index), QStringLiteral("144"));
    EXPECT_EQ(sent->SVAnswerGiven(survey->index), 1);
    EXPECT_EQ(sent->TAAnswerGiven(capital->index + 11), QString());
}

// The graded page reviews every question of a long quiz, in its place, the wrong ones with their
// explanation: the reviews far down are made when the student comes to them.
TEST_F(EndingTest, TheGradedPageShowsEveryQuestionsRightAnswers)
{
    quiz->MCRandom = false;
    for (int i = 0; i < 50; ++i) {
        auto question
            = AddQuestion(questionRecord::kMultipleChoice, QStringLiteral("Question %1?").arg(i + 5));
        question->SetChoice(1, QStringLiteral("Wrong"));
        question->SetChoice(2, QStringLiteral("Right"));
        question->SetChoice(3, QStringLiteral("Also wrong"));
        question->MCCorrectAnswer = 2;
        question->wrongAnswerExplanation = QStringLiteral("Look again at question %1.").arg(i + 5);
    }
    QPointer<winTest> window = Start();
    ASSERT_TRUE(window);
    ASSERT_EQ(window->QuestionPanelCount(), 54);
    const QStringList typed { QStringLiteral("Paris"), QStringLiteral("Loire"), QStringLiteral("Mont Blanc"),
        QStringLiteral("Rome") };
    for (int32_t i = 0; i < 4; ++i)
        Answer(window, i + 1, typed.at(i));
    // Every other choice question right.
    for (int32_t i = 4; i < 54; ++i)
        Named<Elements::radChoice>(window->ShowQuestion(i), "radChoice", i % 2 == 0 ? 1 : 0)->click();
    server().Connections().first()->SendLine(QStringLiteral("DSHO:1"));
    ASSERT_TRUE(TestPeers::WaitFor([&] { return session->ResultsCurrentlyVisible(); }));
    Named<CPPushButton>(window, "btnDone")->Push();
    ASSERT_TRUE(WaitForUploads(1));
    ASSERT_TRUE(window);
    RunLoader(window);
    EXPECT_EQ(
        Named<CPStaticTextBig>(Named<QuizInfoBlock>(window, "QuizInfoBlock1"), "lblQuestionsCorrect")->text(),
        QStringLiteral("29 questions correct out of 54 possible"));
    QScrollBar* bar = Named<QScrollBar>(window, "ScrollBar1");
    EXPECT_EQ(window->QuestionPanel(53), nullptr) << "the reviews far down wait for the student";
    for (int32_t i = 0; i < 54; ++i) {
        SCOPED_TRACE(i);
        QuestionContainer* reviewed = window->ShowQuestion(i);
        ASSERT_NE(reviewed, nullptr);
        EXPECT_FALSE(reviewed->isHidden());
        EXPECT_EQ(reviewed->mQuestionNumber, i + 1);
        EXPECT_EQ(window->WindowTop(reviewed), window->QuestionPanelTop(i) - bar->value());
        EXPECT_EQ(reviewed->height(), window->QuestionPanelHeight(i));
        if (i < 4) {
            EXPECT_EQ(reviewed->PagePanel1()->Value(), QuestionContainer::kTypedReviewPage);
            continue;
        }
        EXPECT_EQ(reviewed->PagePanel1()->Value(), QuestionContainer::kChoiceReviewPage);
        // The designed row and one for each choice, marked.
        EXPECT_EQ(NamedCount<Elements::canAnsChoice>(reviewed, "canAnsChoice"), 4);
        EXPECT_EQ(Named<StaticText>(reviewed, "lblWrongAnswerExplanation")->isHidden(), i % 2 == 0);
    }
    EXPECT_EQ(window->WindowTop(Named<CPPushButton>(window, "btnDone")),
        window->QuestionPanelTop(53) + window->QuestionPanelHeight(53) + 10 - bar->value());
}

// A failed upload keeps the answers in the window, which offers to send them again; closing
// without sending asks first.
TEST_F(EndingTest, AFailedUploadKeepsTheAnswersUntilTheyAreSentAgain)
{
    QPointer<winTest> window = Start();
    ASSERT_TRUE(window);
    Answer(window, 1, QStringLiteral("Paris"));
    // The student cancels the sending window: the upload fails.
    windows().SendCancel = true;
    reporter().answers = { true, true };
    reporter().During = [&](const QString& message) {
        if (message == winTest::kTestWindow_NotSent())
            windows().SendCancel = false;
    };
    Named<CPPushButton>(window, "btnDone")->Push();
    reporter().During = nullptr;
    ASSERT_TRUE(window);
    const QStringList messages = reporter().Messages();
    EXPECT_TRUE(messages.contains(winTest::kTestWindow_NotSent()))
        << messages.join(QLatin1Char('|')).toStdString();
    // Sent again over a new connection, which signed in again; the graded page follows.
    ASSERT_GE(server().Connections().size(), 2);
    const TestPeers::TeacherConnection* again = server().Connections().last();
    ASSERT_TRUE(TestPeers::WaitFor([&] { return !again->Blocks.isEmpty(); }));
    EXPECT_TRUE(again->Lines.contains(QStringLiteral("RECO:")));
    const auto uploads = server().DecodedUploads();
    ASSERT_FALSE(uploads.isEmpty());
    ASSERT_TRUE(uploads.last());
    EXPECT_EQ(uploads.last()->Students.at(1)->TAAnswerGiven(1), QStringLiteral("Paris"));
    EXPECT_FALSE(window->isHidden());
    EXPECT_FALSE(window->HoldsUnsentAnswers());
    EXPECT_FALSE(
        Named<CPStaticTextBig>(Named<QuizInfoBlock>(window, "QuizInfoBlock1"), "lblScore")->isHidden());
}

// The session failing while the test goes on (the connection lost a second time) leaves the
// window open with its answers and a notice that says how to send them, which holds nothing up:
// the student answers on while it stands, and Done then sends the answers over a new connection.
TEST_F(EndingTest, TheTestGoesOnWhenTheSessionFailsAndDoneSendsTheAnswers)
{
    QPointer<winTest> window = Start();
    ASSERT_TRUE(window);
    Answer(window, 1, QStringLiteral("Paris"));
    server().Connections().last()->Abort();
    ASSERT_TRUE(TestPeers::WaitFor([&] {
        return server().Connections().size() == 2 && server().Connections().last()->Lines.contains("OKAY:")
            && session->Status() == ConnectionSocket::kTaking;
    }));
    server().Connections().last()->Abort();
    ASSERT_TRUE(TestPeers::WaitFor([&] { return session->Status() == ConnectionSocket::kFailed; }));
    TestPeers::RunPendingEvents();
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->isHidden());
    EXPECT_FALSE(window->HasEnded());
    EXPECT_TRUE(window->HoldsUnsentAnswers());
    EXPECT_TRUE(windows().Calls.contains(QStringLiteral("CloseAllButStartAndTestWindow")));
    EXPECT_TRUE(windows().Messages().isEmpty()) << "no box to answer before going on";
    QMessageBox* notice = Named<QMessageBox>(window, "ConnectionLostNotice");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->windowModality(), Qt::NonModal);
    EXPECT_EQ(notice->text(), ConnectionSocket::kConnectionSocket_ConnectionLost());
    EXPECT_TRUE(notice->informativeText().contains(QStringLiteral("keep answering, then press Done")));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The student's typing reaches the page while the notice stands.
    CPEditFieldBig* field = window->QuestionPanel(1)->fldAnswer();
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("Loire"));
    EXPECT_EQ(field->text(), QStringLiteral("Loire"));

    reporter().answers = { true };
    Named<CPPushButton>(window, "btnDone")->Push();
    ASSERT_EQ(server().Connections().size(), 3);
    const TestPeers::TeacherConnection* again = server().Connections().last();
    ASSERT_TRUE(TestPeers::WaitFor([&] { return !again->Blocks.isEmpty(); }));
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->HoldsUnsentAnswers());
    EXPECT_FALSE(
        Named<CPStaticTextBig>(Named<QuizInfoBlock>(window, "QuizInfoBlock1"), "lblScore")->isHidden());
    EXPECT_EQ(server().DecodedUploads().last()->Students.at(1)->TAAnswerGiven(1), QStringLiteral("Paris"));
    EXPECT_EQ(server().DecodedUploads().last()->Students.at(1)->TAAnswerGiven(2), QStringLiteral("Loire"));
}

TEST_F(EndingTest, ClosingWithUnsentAnswersAsksFirst)
{
    QPointer<winTest> window = Start();
    ASSERT_TRUE(window);
    windows().SendCancel = true;
    // Close Quiz, then Go Back at the confirmation: the window stays with the answers.
    reporter().answers = { true, false, false };
    Named<CPPushButton>(window, "btnDone")->Push();
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->isHidden());
    EXPECT_TRUE(window->HoldsUnsentAnswers());
    EXPECT_TRUE(window->HasEnded());
    EXPECT_TRUE(Named<CPPushButton>(window, "btnStop")->isHidden());
    ASSERT_GE(reporter().calls.size(), 2);
    EXPECT_EQ(reporter().calls.last().message, winTest::kTestWindow_CloseUnsent());
    // Losing the answers is never what Return chooses: Go Back is the default.
    EXPECT_TRUE(reporter().calls.last().destructive);
    EXPECT_EQ(reporter().calls.last().actionCaption, winTest::kTestWindow_NotSentClose());
    EXPECT_EQ(reporter().calls.last().cancelCaption, winTest::kTestWindow_UnansweredGoBack());
    // Done offers the choice again; Close Quiz and confirming closes.
    reporter().answers = { false, true };
    Named<CPPushButton>(window, "btnDone")->Push();
    EXPECT_TRUE(Closed(window));
    EXPECT_NE(FrontWindow<winMainWindow>(), nullptr);
    // Nothing was sent again.
    EXPECT_EQ(server().Connections().size(), 1);
}

TEST_F(EndingTest, TheWindowRefusesEveryCloseButItsOwn)
{
    int quits = 0;
    App().SetQuitForTesting([&quits] { ++quits; });
    QPointer<winTest> window = Start();
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->close());
    EXPECT_FALSE(window->isHidden());
    // Quitting is refused during the test and on the results page.
    EXPECT_FALSE(App().RequestQuit());
    reporter().answers = { true };
    Named<CPPushButton>(window, "btnDone")->Push();
    ASSERT_TRUE(WaitForUploads(1));
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->close()) << "the results page stays too";
    EXPECT_FALSE(App().RequestQuit());
    EXPECT_EQ(quits, 0);
    Named<CPPushButton>(window, "btnWaitDone")->Push();
    EXPECT_TRUE(Closed(window));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(App().RequestQuit());
    EXPECT_EQ(quits, 1);
}

// The refusal says what is true when it is given: during the test that Done sends the answers,
// on the results page that they went out and that Done closes the quiz.
TEST_F(EndingTest, TheQuitRefusalSaysWhetherTheAnswersWentOut)
{
    QPointer<winTest> window = Start();
    ASSERT_TRUE(window);
    EXPECT_FALSE(App().RequestQuit());
    ASSERT_EQ(reporter().calls.size(), 1);
    EXPECT_EQ(reporter().calls.last().message, PellidorApp::kApp_QuitRefused());
    EXPECT_EQ(reporter().calls.last().explanation, PellidorApp::kApp_QuitRefusedExplain());

    reporter().answers = { true };
    Named<CPPushButton>(window, "btnDone")->Push();
    ASSERT_TRUE(WaitForUploads(1));
    ASSERT_TRUE(window);
    ASSERT_FALSE(window->isHidden()) << "the results page";
    reporter().calls.clear();
    EXPECT_FALSE(App().RequestQuit());
    ASSERT_EQ(reporter().calls.size(), 1);
    EXPECT_EQ(reporter().calls.last().message, PellidorApp::kApp_QuitRefused());
    EXPECT_EQ(reporter().calls.last().explanation, winTest::kTestWindow_QuitRefusedSent());
}

// Ctrl+Q pressed again while the refusal's box stands (the box's own event loop runs the key) is
// refused by that box: no second box stacks on it. Once it is closed, the next Ctrl+Q shows one.
TEST_F(EndingTest, AQuitAskedWhileTheRefusalStandsShowsNoSecondBox)
{
    QPointer<winTest> window = Start();
    ASSERT_TRUE(window);
    int asked = 0;
    bool refusedAgain = false;
    reporter().During = [&](const QString& message) {
        if (message != PellidorApp::kApp_QuitRefused() || ++asked > 1)
            return;
        refusedAgain = !App().RequestQuit();
    };
    EXPECT_FALSE(App().RequestQuit());
    EXPECT_TRUE(refusedAgain);
    EXPECT_EQ(reporter().Messages(), QStringList { PellidorApp::kApp_QuitRefused() });
    reporter().During = nullptr;
    EXPECT_FALSE(App().RequestQuit());
    EXPECT_EQ(reporter().calls.size(), 2);
}

// Done pressed while the rest of a long page is still being placed: the warning counts every
// question, placed or not, and ending anyway sends every answer, those of the questions never
// placed from the record, and shows the graded page.
TEST_F(EndingTest, DoneBeforeThePageIsPlacedCountsEveryQuestionAndEndsTheQuiz)
{
    if (!CanHoldTheLoader())
        GTEST_SKIP() << kLoaderNotHeld;
    quiz->timeLimit = 20;
    quiz->period = 1;
    for (int i = 0; i < 5000; ++i)
        AddFillIn(QStringLiteral("Question %1 of the long part?").arg(i + 5), QStringLiteral("Yes"));
    const int32_t count = quiz->QuestionCount();
    QPointer<winTest> window = Start(false);
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->TestLoadThread1()->IsRunning());
    // Its end not placed yet, or placed by estimates still being measured.
    ASSERT_TRUE(!window->IsPlaced() || window->PageColumn().EstimatedCount() > 0)
        << "the page is not whole yet";
    EXPECT_TRUE(Named<QuizInfoBlock>(window, "QuizInfoBlock1")->IsCounting());
    Answer(window, 1, QStringLiteral("Paris"));

    // From the Quiz menu, as Done stands beside the page while its end is placed.
    reporter().answers = { true };
    window->_QuizDone_Action();
    ASSERT_EQ(reporter().calls.size(), 1);
    EXPECT_EQ(reporter().calls.at(0).message, QStringLiteral("Unanswered Questions Warning"));
    EXPECT_EQ(reporter().calls.at(0).explanation,
        QStringLiteral("There are %1 questions in this quiz that have not yet been answered.")
            .arg(count - 1));
    ASSERT_TRUE(WaitForUploads(1));
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->HasEnded());
    const auto uploads = server().DecodedUploads();
    ASSERT_EQ(uploads.size(), 1);
    ASSERT_GE(uploads.at(0)->Students.size(), 2);
    const auto sent = uploads.at(0)->Students.at(1);
    EXPECT_EQ(sent->TAAnswerGiven(1), QStringLiteral("Paris"));
    EXPECT_EQ(sent->TAAnswerGiven(count), QString());
    // The graded page is laid out in the page's place once the teacher shows it, every question
    // reviewed.
    RunLoader(window);
    EXPECT_EQ(window->QuestionPanelCount(), 0);
    server().Connections().first()->SendLine(QStringLiteral("DSHO:1"));
    ASSERT_TRUE(TestPeers::WaitFor([&] { return Named<CPStaticTextBig>(window, "lblWait")->isHidden(); }));
    RunLoader(window);
    EXPECT_EQ(window->QuestionPanelCount(), count);
    EXPECT_FALSE(Named<QuizInfoBlock>(window, "QuizInfoBlock1")->IsCounting());
}

} // namespace
