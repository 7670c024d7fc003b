// The end of a test as the student meets it: the page waiting for the teacher's switch, the graded
// page, and the score alone. Each page takes a small quiz from the test teacher's server on
// loopback, answers it, presses Done and shows what follows the sending.
#include "Gallery.h"
#include "peers/ScriptedWindows.h"
#include "peers/TeacherServer.h"
#include "program/DesktopSession.h"
#include "questions/questionRecord.h"
#include "questionview/QuestionContainer.h"
#include "questionview/QuestionContainerElements.h"
#include "quiz/Quiz.h"
#include "session/ConnectionSocket.h"
#include "streams/SmartWriteBuffer.h"
#include "students/EvaluationEntry.h"
#include "students/studentRecord.h"
#include "support/Named.h"
#include "testwindow/QuizInfoBlock.h"
#include "testwindow/winTest.h"
#include "ui/CPEditFieldBig.h"
#include "ui/CPPushButton.h"
#include "ui/CPStaticText.h"

#include <QPointer>
#include <QTimer>

namespace {

// The session's windows for the gallery: the quiz opens in the page's test window, handed the
// session, and the switch reaches it; everything else is scripted (the name "Ann", no progress
// windows).
class GalleryTestWindows : public TestPeers::ScriptedWindows
{
public:
    // A QPointer turns null by itself once the window is destroyed, so the overrides below test it
    // before each use and a call that comes during teardown reaches no dead window.
    QPointer<winTest> Window;
    // Weak, because ResultsScene owns the session: a strong pointer here would keep the session
    // alive until these windows are themselves being taken down.
    std::weak_ptr<DesktopSession> Session;

    // The scripted base gets the call first, then the real window gets the same quiz and student.
    // The session is locked just for the call and passes as null if it has ended.
    void ShowTest(const std::shared_ptr<Quiz>& quiz, const std::shared_ptr<studentRecord>& student) override
    {
        ScriptedWindows::ShowTest(quiz, student);
        if (Window)
            Window->ShowFor(quiz, student, false, nullptr, Session.lock());
    }
    void SetTestWindowsShowResults(bool visible) override
    {
        ScriptedWindows::SetTestWindowsShowResults(visible);
        if (Window)
            Window->SetDoShowResults(visible);
    }
    // Without a window the test stops at the null check and answers false: there is nothing left
    // to send.
    bool TestWindowHoldsUnsentAnswers() override { return Window && Window->HoldsUnsentAnswers(); }
};

// The server, the windows and the session live as long as the page's window.
class ResultsScene : public QObject
{
public:
    // With the window as parent, Qt deletes the scene when it deletes the window's children.
    // QPointers to the window are already null by then.
    explicit ResultsScene(QObject* window)
        : QObject(window)
    { }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // session goes before the windows it was made with, and the server goes last.
    TestPeers::TeacherServer server;
    GalleryTestWindows windows;
    std::shared_ptr<DesktopSession> session;
};

// Four blanks of 2 points make 8. openResults answers the third with "stomates" where "stomata" is
// the answer given here, so three exact matches bring 6 of 8, or 75 percent, which is over the 70
// of the second evaluation entry. With the long choice question added and answered wrong it is 6
// of 10, or 60 percent, which is under it.
std::shared_ptr<Quiz> resultsQuiz()
{
    auto quiz = std::make_shared<Quiz>();
    quiz->name = QStringLiteral("Unit 7 Review");
    quiz->author = QStringLiteral("Ms. Okafor, Science 8");
    quiz->moreInfo = QStringLiteral("Answer every question.");
    quiz->hideDesktop = false;
    // The order must stay fixed: openResults fills in its answers by panel position, and shuffled
    // questions would get each other's answers.
    quiz->giveRandomOrder = false;
    const QList<std::pair<QString, QString>> questions {
        { QStringLiteral("The green pigment in leaves is called ____."), QStringLiteral("chlorophyll") },
        { QStringLiteral("The gas that plants give off in daylight is ____."), QStringLiteral("oxygen") },
        { QStringLiteral("The small openings on the underside of a leaf are called ____."),
            QStringLiteral("stomata") },
        { QStringLiteral("The sugar that photosynthesis makes is ____."), QStringLiteral("glucose") },
    };
    for (const auto& [text, answer] : questions) {
        auto question = quiz->AddQuestion();
        question->questionType = questionRecord::kFillInTheBlank;
        question->question = text;
        question->TACorrectAnswer = answer;
        question->pointValue = 2;
    }
    quiz->EvaluateOption = 1;
    quiz->EvaluationEntries.append(std::make_shared<EvaluationEntry>(0, QStringLiteral("Keep practising.")));
    quiz->EvaluationEntries.append(std::make_shared<EvaluationEntry>(
        70, QStringLiteral("Well done! Review the question you missed before the unit test.")));
    return quiz;
}

// A choice question whose choices run over several lines, for the graded page beside a word bank.
void addLongChoices(Quiz& quiz)
{
    // Added after the four blanks, so its panel has index 4, which is where openResults looks for
    // it. Choices count from 1; the right one is 1 and openResults picks 2.
    auto question = quiz.AddQuestion();
    question->questionType = questionRecord::kMultipleChoice;
    question->question = QStringLiteral("Which describes the water cycle?");
    question->SetChoice(1,
        QStringLiteral("Water evaporates from the oceans into the atmosphere, where it cools and condenses "
                       "into clouds that carry it over the land until it falls as rain or snow"));
    question->SetChoice(2, QStringLiteral("Water stays where it falls"));
    question->SetChoice(3,
        QStringLiteral("Rivers carry all the water of the land back to the sea without any of it rising "
                       "into the air again"));
    question->MCCorrectAnswer = 1;
    question->pointValue = 2;
}

// Returns the window at once, before the results are there. The quiz travels as bytes through the
// server and the session, and the answers and the press of Done follow from signals and a timer,
// so a caller has to let the event loop run and ask TestResultsShown or GradedResultsShown when
// the page is ready.
QWidget* openResults(bool onlyScore, bool switchOn, bool wordBank = false)
{
    auto quiz = resultsQuiz();
    // The options have to be set before writeQuizToStream below, since the server is handed the
    // written bytes and not this object.
    quiz->onlyShowScore = onlyScore;
    if (wordBank) {
        quiz->useWordBank = true;
        addLongChoices(*quiz);
    }
    auto* window = new winTest;
    auto* scene = new ResultsScene(window);
    // Set before Connect, because ShowTest passes the quiz on only when it has a window to pass it
    // to.
    scene->windows.Window = window;
    SmartWriteBuffer buffer;
    quiz->writeQuizToStream(buffer, true, nullptr);
    scene->server.QuizRecords = buffer.GetBinaryData(true);
    // Without this message the teacher's switch is never sent, which is what keeps the waiting
    // page waiting.
    if (switchOn)
        scene->server.AfterQuiz = { QStringLiteral("DSHO:1") };
    // The scripted windows take their quiz and name choices from these lists, so nobody has to
    // click through the sign-in.
    scene->windows.QuizChoices = { QStringLiteral("Q1") };
    scene->windows.Names = { { QStringLiteral("Ann"), QString() } };
    // The port is known only once the server runs, and it is put in place before the session is
    // made. The variable belongs to the whole process, so each page made later overwrites it.
    qputenv("PELLIDOR_SESSION_PORT", QByteArray::number(scene->server.Port()));
    scene->session = DesktopSession::Make(QStringLiteral("127.0.0.1"), QString(), scene->windows);
    // Filled in between Make and Connect: the session does not exist earlier, and ShowTest needs
    // it to hand on to the window.
    scene->windows.Session = scene->session;
    scene->session->Connect();
    // The window is also the context object, so the connection ends with it and the captured
    // pointer cannot be used after its deletion.
    QObject::connect(window, &winTest::LoadingFinished, window, [window] {
        const QStringList answers { QStringLiteral("chlorophyll"), QStringLiteral("oxygen"),
            QStringLiteral("stomates"), QStringLiteral("glucose") };
        // Both bounds count: with the word bank there are five panels but four typed answers, so
        // the loop stops at four and the fifth panel is left to the choice below.
        for (qsizetype i = 0; i < window->QuestionPanelCount() && i < answers.size(); ++i)
            window->QuestionPanel(i)->fldAnswer()->setText(answers.at(i));
        // The long choice question, answered wrong.
        if (window->QuestionPanelCount() > answers.size())
            Named<QuestionContainerElements::radChoice>(window->QuestionPanel(answers.size()), "radChoice", 2)
                ->setChecked(true);
        // Done is pushed from a later turn of the event loop, when the LoadingFinished handlers
        // have returned. If the window goes within the 100 milliseconds, the timer is dropped with
        // it.
        QTimer::singleShot(100, window, [window] { Named<CPPushButton>(window, "btnDone")->Push(); });
    });
    return window;
}

} // namespace

// The order of the tests guards the lookups: the cast gives null for another kind of page, and the
// score label is looked for only inside an info block that was found. A score text that is no
// longer empty is the sign that the results are in, whether or not the waiting line still shows.
bool TestResultsShown(QWidget* page)
{
    auto* window = qobject_cast<winTest*>(page);
    return window != nullptr && window->HasEnded()
        && Named<QuizInfoBlock>(window, "QuizInfoBlock1") != nullptr
        && Named<CPStaticTextBig>(Named<QuizInfoBlock>(window, "QuizInfoBlock1"), "lblScore") != nullptr
        && !Named<CPStaticTextBig>(Named<QuizInfoBlock>(window, "QuizInfoBlock1"), "lblScore")
                ->text()
                .isEmpty();
}

// The window needs no null check of its own, as TestResultsShown has already refused a null one.
// isHidden asks about the label itself, so a label that is merely inside an unshown window does
// not pass as graded.
bool GradedResultsShown(QWidget* page)
{
    auto* window = qobject_cast<winTest*>(page);
    return TestResultsShown(page) && Named<CPStaticTextBig>(window, "lblWait") != nullptr
        && Named<CPStaticTextBig>(window, "lblWait")->isHidden();
}

QWidget* MakeTestWaitingPage()
{
    return openResults(false, false);
}

QWidget* MakeTestGradedPage()
{
    return openResults(false, true);
}

QWidget* MakeTestGradedWordBankPage()
{
    return openResults(false, true, true);
}

// Differs from the waiting page in the onlyShowScore flag alone; here too the server sends no
// switch.
QWidget* MakeTestScoreOnlyPage()
{
    return openResults(true, false);
}
