// The program's windows as a blind student's screen reader meets them: in process on a virtual
// display with the desktop's accessibility bus running (scripts/run-on-accessibility-bus.sh), with
// the program's own routes and dialogs against the test teacher's server on 127.0.0.1. Along the
// road (the start window listing a discovered quiz, About, the connecting window with the quiz
// chooser and the name window over it, the test page of the every-question-type sample, the
// unanswered-questions warning, the graded results page) each window's accessible tree is walked
// through Qt's accessibility interfaces, and the test page's once more over the bus itself, as a
// screen reader reads it (AT-SPI, tests/accessibility/display/read_accessible_tree.py). Every
// focusable control that shows must have a name and its kind's role, every window its title and
// the role of a frame, a dialog or an alert. A listener of its own on the bus hears what a screen
// reader hears as the student goes (tests/accessibility/display/listen_for_focus.py): where the
// keyboard is when the test window opens and after each box, what a box is called, the About
// window's texts as it opens, the score as the first word of the results page, and every
// question's verdict as Tab reaches it. What a reader finds is saved for a reviewer in
// build/test-screenshots/screen-reader-*.txt.
#include "accessibility/display/ListenedRoad.h"
#include "app/MainMenuBar.h"
#include "app/PellidorApp.h"
#include "app/display/ProgramOnLoopback.h"
#include "app/winAbout.h"
#include "app/winMainWindow.h"
#include "peers/DiscoveryAnnouncer.h"
#include "peers/WaitFor.h"
#include "questionview/QuestionContainer.h"
#include "questionview/QuestionContainerElements.h"
#include "quiz/Quiz.h"
#include "signin/SignInRoadDriver.h"
#include "signin/winConnecting.h"
#include "signin/winRequestName.h"
#include "streams/SmartWriteBuffer.h"
#include "support/BuiltTestWindow.h"
#include "support/FrontWindow.h"
#include "support/Named.h"
#include "testwindow/QuizInfoBlock.h"
#include "testwindow/TestPageLoader.h"
#include "testwindow/winTest.h"
#include "textfit/ScreenReading.h"
#include "ui/CPEditFieldBig.h"
#include "ui/CPListbox.h"
#include "ui/CPPushButton.h"
#include "ui/CPStaticText.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using AccessibilityBus::BusObject;
using TestPeers::WaitFor;
namespace Elements = QuestionContainerElements;

// A message box as a reader met it, through Qt's interfaces.
struct BoxReading
{
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
    QString description;
    // The explanation the box shows.
    QString explanation;
    // The names of the labels a reader reads in the box besides its name and description.
    QStringList labels;
    QStringList faults;
    // Whether a listener on the bus heard it come up as an alert.
    bool heard = false;
};

class ScreenReaderRoadTest : public ListenedRoad
{
protected:
    void SetUp() override
    {
        ListenedRoad::SetUp();
        server.QuizList = QStringLiteral("Every Question Type;EQ-1");
        auto quiz = std::make_shared<Quiz>();
        quiz->QuizFile = QStringLiteral(PELLIDOR_SOURCE_DIR "/samples/quizzes/every-question-type.qiz");
        quiz->OpenQuiz(nullptr);
        ASSERT_EQ(quiz->QuestionCount(), 8);
        quiz->showStudentsResults = true;
        quiz->onlyShowScore = false;
        SmartWriteBuffer records;
        quiz->writeQuizToStream(records, true, nullptr);
        server.QuizRecords = records.GetBinaryData(true);
        // The teacher's switch is on: Done leads to the graded page.
        server.AfterQuiz = { QStringLiteral("DSHO:1") };
        boxWatch.setInterval(50);
        QObject::connect(&boxWatch, &QTimer::timeout, &boxWatch, [this] { AnswerBox(); });
        boxWatch.start();
    }

    // The window's faults through Qt's interfaces, each a failure; what it reads is saved.
    static void ExpectReadable(QWidget* window, const QString& name)
    {
        ASSERT_NE(window, nullptr) << name.toStdString();
        const QStringList faults = ScreenReading::Faults(window);
        EXPECT_TRUE(faults.isEmpty())
            << name.toStdString() << ":\n  " << faults.join(QStringLiteral("\n  ")).toStdString();
        AccessibilityBus::SaveReading(name, ScreenReading::Reading(window));
    }

    // The next message box that comes up is read and answered with the button of that caption,
    // once the listener on the bus has heard it come up.
    void AnswerNextBoxWith(const QString& caption)
    {
        boxAnswers.append(caption);
        boxHeardFrom = listener.Count();
    }

    void AnswerBox()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (box == nullptr || !box->isVisible() || box->property("read").toBool())
                continue;
            box->setProperty("read", true);
            BoxReading reading;
            if (QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(box)) {
                reading.role = reader->role();
                reading.name = reader->text(QAccessible::Name);
                reading.description = reader->text(QAccessible::Description);
            }
            reading.explanation = box->informativeText();
            for (QLabel* label : box->findChildren<QLabel*>()) {
                QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(label);
                if (label->isVisible() && reader != nullptr && !reader->state().invisible
                    && !reader->text(QAccessible::Name).isEmpty())
                    reading.labels.append(reader->text(QAccessible::Name));
            }
            reading.faults = ScreenReading::Faults(box);
            reading.heard = listener.Hears(boxHeardFrom, [](const FocusListener::Heard& heard) {
                return heard.kind == QLatin1String("window") && heard.role == QLatin1String("alert");
            });
            boxes.append(reading);
            const QString caption = boxAnswers.isEmpty() ? QString() : boxAnswers.takeFirst();
            for (QAbstractButton* button : box->buttons()) {
                if (button->text() == caption) {
                    button->click();
                    return;
                }
            }
            box->reject();
        }
    }

    // The first focus heard in the window from the mark on, after everything heard in any other
    // window (a box, the sending window, the loading window) that came first: where the keyboard
    // lands as the window gets it (back).
    FocusListener::Heard FocusLandingIn(const QString& window, qsizetype mark)
    {
        FocusListener::Heard landing;
        WaitFor(
            [&] {
                landing = {};
                for (const FocusListener::Heard& heard : listener.Since(mark)) {
                    if (heard.window != window)
                        landing = {};
                    else if (heard.IsFocus() && landing.kind.isEmpty())
                        landing = heard;
                }
                return !landing.kind.isEmpty();
            },
            10000);
        return landing;
    }

    // A key typed at the control with the keyboard, once the program has it (with a listener on the
    // bus Qt hands every key to the bus's registry first, and delivers it when the registry
    // answers); true when the keyboard moved.
    static bool TypeAndWaitForFocusMove(Qt::Key key)
    {
        QWidget* was = QApplication::focusWidget();
        if (was == nullptr)
            return false;
        QTest::keyClick(was, key);
        return WaitFor([&] { return QApplication::focusWidget() != was; }, 5000);
    }

    QTimer boxWatch;
    QStringList boxAnswers;
    qsizetype boxHeardFrom = 0;
    QList<BoxReading> boxes;
};

TEST_F(ScreenReaderRoadTest, EveryWindowOnTheRoadNamesItsControlsForAScreenReader)
{
    TestPeers::DiscoveryAnnouncer announcer(discoveryPort);
    announcer.Quizzes = { { QStringLiteral("Every Question Type"), QStringLiteral("EQ-1") } };

    // The start window, with the quiz that discovery found in its list.
    App().Event_Open(QStringLiteral("pellidor"));
    QPointer<winMainWindow> start = FrontWindow<winMainWindow>();
    ASSERT_TRUE(start);
    announcer.Start(300);
    ASSERT_TRUE(WaitFor([&] {
        return start && start->isVisible() && Named<CPListbox>(start, "lstQuizzes")->ListCount() == 1;
    }));
    announcer.Stop();
    ExpectReadable(start, QStringLiteral("start-window"));
    StartListening(start);

    // About.
    QPointer<winAbout> about = winAbout::Shared();
    about->show();
    ASSERT_TRUE(WaitFor([&] { return about && about->isVisible(); }));
    ExpectReadable(about, QStringLiteral("about"));
    about->close();

    // The connecting window with the chooser over it, then with the name window. The name is set
    // rather than typed: with a listener on the bus, keys reach the field only after the bus's
    // registry has seen them.
    Named<CPEditFieldBig>(start, "fldServerAddress")->setText(QStringLiteral("127.0.0.1"));
    driver.Look = [](QWidget* sheet, const QString& what) {
        ExpectReadable(sheet, what);
        ExpectReadable(FrontWindow<winConnecting>(), QStringLiteral("connecting"));
    };
    driver.ChooseQuiz(0, QStringLiteral("quiz-chooser"));
    driver.Add([] {
        winRequestName* w = FrontWindow<winRequestName>();
        if (w == nullptr || !w->isVisible())
            return false;
        Named<CPEditFieldBig>(w, "fldName")->setText(QStringLiteral("Ann Lee"));
        ExpectReadable(w, QStringLiteral("name"));
        ExpectReadable(FrontWindow<winConnecting>(), QStringLiteral("connecting"));
        Named<CPPushButton>(w, "btnBegin")->Push();
        return true;
    });
    const qsizetype beforeTheTest = listener.Count();
    Named<CPPushButton>(start, "btnConnect")->Push();

    // The test page with every question type, through Qt's interfaces and over the bus.
    QPointer<winTest> window = WaitForBuiltTestWindow();
    ASSERT_TRUE(window) << server.Transcript().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(driver.Done());
    ExpectReadable(window, QStringLiteral("test-page"));
    const QString title = window->windowTitle();

    // The window opens with the keyboard on the first question's first answer, and a reader says
    // so: not the bare window.
    const QList<QuestionContainer*> panels = window->MadeQuestionPanels();
    ASSERT_EQ(panels.size(), 8);
    QWidget* firstAnswer = Named<Elements::radChoice>(panels.at(0), "radChoice", 0);
    const QString firstAnswerName
        = QAccessible::queryAccessibleInterface(firstAnswer)->text(QAccessible::Name);
    const FocusListener::Heard opening = FocusLandingIn(title, beforeTheTest);
    EXPECT_EQ(opening.role, QStringLiteral("radio button"))
        << listener.Transcript(beforeTheTest).toStdString();
    EXPECT_EQ(opening.name, firstAnswerName) << listener.Transcript(beforeTheTest).toStdString();

    // What a reader says at each Tab through the page, saved for a reviewer; the essay keeps the
    // focus for the walk over the bus.
    QStringList heard;
    QWidget* essay = Named<QWidget>(window->QuestionPanel(2), "fldEssay");
    window->activateWindow();
    ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() != nullptr; }));
    for (int tab = 0; tab < 40 && QApplication::focusWidget() != Named<CPPushButton>(window, "btnStop");
         ++tab) {
        ASSERT_TRUE(TypeAndWaitForFocusMove(Qt::Key_Tab)) << "Tab " << tab << " did not move the keyboard";
        heard.append(ScreenReading::Announcement(QApplication::focusWidget()));
    }
    AccessibilityBus::SaveReading(QStringLiteral("test-page-tab-by-tab"), heard);
    essay->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(essay->hasFocus());
    const QList<BusObject> bus = AccessibilityBus::ReadOverTheBus();
    AccessibilityBus::SaveReading(QStringLiteral("test-page-over-the-bus"), AccessibilityBus::Lines(bus));
    ASSERT_FALSE(bus.isEmpty());
    const QStringList faults = AccessibilityBus::Faults(bus);
    EXPECT_TRUE(faults.isEmpty()) << "over the bus:\n  " << faults.join(QStringLiteral("\n  ")).toStdString();
    const auto carried = [&](const QString& role, const QString& name) {
        return std::any_of(bus.begin(), bus.end(),
            [&](const BusObject& object) { return object.role == role && object.name == name; });
    };
    EXPECT_TRUE(carried(QStringLiteral("frame"), title)) << "the test window as a frame";
    EXPECT_TRUE(carried(QStringLiteral("radio button"), QStringLiteral("Mercury")));
    // The reader lands on the essay's area itself, named by its question.
    const auto focused = std::count_if(
        bus.begin(), bus.end(), [](const BusObject& object) { return object.Has("focused"); });
    EXPECT_EQ(focused, 1);
    EXPECT_TRUE(std::any_of(bus.begin(), bus.end(), [](const BusObject& object) {
        return object.role == QLatin1String("text") && object.name == QLatin1String("Answer to question 3")
            && object.Has("focused");
    }));

    // Every question but the essay answered, some wrongly.
    Named<Elements::radChoice>(panels.at(0), "radChoice", 1)->click(); // Mercury
    panels.at(1)->fldAnswer()->setText(QStringLiteral("Lyon"));
    Named<Elements::radChoice>(panels.at(3), "radChoice", 0)->click(); // True
    // Bee's letter is the one under which Hive is listed.
    QString hive;
    for (int entry = 0; entry < 3; ++entry) {
        const QString listed = Named<Elements::lblMatchList>(panels.at(4), "lblMatchList", entry)->text();
        if (listed.endsWith(QLatin1String(". Hive"))) {
            Named<Elements::popMatch>(panels.at(4), "popMatch", 0)->setCurrentIndex(entry + 1);
            hive = listed.left(1);
        }
    }
    ASSERT_FALSE(hive.isEmpty());
    // A letter menu is read with its letter and the entry it stands for, after its name.
    {
        const QList<BusObject> answered = AccessibilityBus::ReadOverTheBus(true);
        const auto bee = std::find_if(answered.begin(), answered.end(), [](const BusObject& object) {
            return object.role == QLatin1String("combo box") && object.name == QLatin1String("Bee");
        });
        ASSERT_NE(bee, answered.end())
            << AccessibilityBus::Lines(answered).join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(bee->value, hive + QStringLiteral(", Hive")) << bee->Line().toStdString();
        const auto bird = std::find_if(answered.begin(), answered.end(), [](const BusObject& object) {
            return object.role == QLatin1String("combo box") && object.name == QLatin1String("Bird");
        });
        ASSERT_NE(bird, answered.end());
        EXPECT_EQ(bird->value, QStringLiteral("No letter")) << bird->Line().toStdString();
    }
    Named<Elements::chkChoice>(panels.at(5), "chkChoice", 0)->click(); // 2
    Named<Elements::chkChoice>(panels.at(5), "chkChoice", 1)->click(); // 4
    panels.at(6)->fldAnswer()->setText(QStringLiteral("144"));
    Named<Elements::radChoice>(panels.at(7), "radChoice", 1)->click(); // Just right
    essay->setFocus(Qt::TabFocusReason);
    const QString essayName = QAccessible::queryAccessibleInterface(essay)->text(QAccessible::Name);

    // Done warns of the unanswered essay in an alert named by its message alone, its explanation
    // the description; going back, the keyboard is where it was.
    const auto boxHandled = [&](qsizetype count) {
        return WaitFor([&] { return boxes.size() >= count && QApplication::activeModalWidget() == nullptr; });
    };
    qsizetype mark = listener.Count();
    AnswerNextBoxWith(QStringLiteral("Go Back"));
    Named<CPPushButton>(window, "btnDone")->Push();
    ASSERT_TRUE(boxHandled(1));
    ASSERT_FALSE(window->HasEnded());
    EXPECT_EQ(boxes.at(0).role, QAccessible::AlertMessage);
    EXPECT_TRUE(boxes.at(0).heard) << "no alert over the bus";
    EXPECT_EQ(boxes.at(0).name, winTest::kTestWindow_UnansweredQuestions());
    EXPECT_FALSE(boxes.at(0).explanation.isEmpty());
    EXPECT_EQ(boxes.at(0).description, boxes.at(0).explanation);
    EXPECT_TRUE(boxes.at(0).faults.isEmpty()) << boxes.at(0).faults.join(QLatin1Char('\n')).toStdString();
    FocusListener::Heard back = FocusLandingIn(title, mark);
    EXPECT_EQ(back.name, essayName) << listener.Transcript(mark).toStdString();

    // Quitting is refused in a box of its own, without a title and without a window: it too is
    // named by its message alone, which no label in it repeats, and the keyboard comes back.
    mark = listener.Count();
    AnswerNextBoxWith(QStringLiteral("OK"));
    App().RequestQuit();
    ASSERT_TRUE(boxHandled(2));
    EXPECT_EQ(boxes.at(1).role, QAccessible::AlertMessage);
    EXPECT_TRUE(boxes.at(1).heard) << "no alert over the bus";
    EXPECT_EQ(boxes.at(1).name, PellidorApp::kApp_QuitRefused());
    EXPECT_EQ(boxes.at(1).description, PellidorApp::kApp_QuitRefusedExplain());
    // Neither box's words are read twice: its labels, whose words its name and description carry,
    // are not read besides.
    for (const BoxReading& box : boxes) {
        for (const QString& label : box.labels)
            EXPECT_FALSE(label.contains(box.name) || label.contains(box.description))
                << "read twice: " << label.toStdString();
    }
    EXPECT_TRUE(listener.Hears(mark,
        [](const FocusListener::Heard& heard) {
            return heard.kind == QLatin1String("window") && heard.role == QLatin1String("alert")
                && heard.name == PellidorApp::kApp_QuitRefused();
        }))
        << "the box over the bus:\n"
        << listener.Transcript(mark).toStdString();
    back = FocusLandingIn(title, mark);
    EXPECT_EQ(back.name, essayName) << listener.Transcript(mark).toStdString();

    // Done again, the graded page follows.
    mark = listener.Count();
    AnswerNextBoxWith(QStringLiteral("End Quiz Anyway"));
    Named<CPPushButton>(window, "btnDone")->Push();
    ASSERT_TRUE(WaitFor([&] { return server.BlockCount() >= 1; }));
    ASSERT_TRUE(WaitFor([&] {
        return window && window->HasEnded() && Named<CPStaticTextBig>(window, "lblWait")->isHidden()
            && !window->TestLoadThread1()->IsRunning() && window->QuestionPanel(0) != nullptr
            && !window->QuestionPanel(0)->isHidden();
    }));
    ExpectReadable(window, QStringLiteral("results-page"));

    // The first a reader hears on the results page is the score.
    const QString score
        = Named<CPStaticTextBig>(Named<QuizInfoBlock>(window, "QuizInfoBlock1"), "lblScore")->text();
    ASSERT_FALSE(score.isEmpty());
    const FocusListener::Heard results = FocusLandingIn(title, mark);
    EXPECT_EQ(results.role, QStringLiteral("label")) << listener.Transcript(mark).toStdString();
    EXPECT_TRUE(results.name.startsWith(score)) << listener.Transcript(mark).toStdString();
    EXPECT_TRUE(results.name.contains(
        Named<CPStaticTextBig>(Named<QuizInfoBlock>(window, "QuizInfoBlock1"), "lblUngradedEssays")->text()))
        << results.name.toStdString();

    // The results page read in order: the score, then each question with its review in words.
    const QStringList verdicts {
        QStringLiteral("Mercury: your answer, correct"),
        QStringLiteral("Answer to question 2: your answer Lyon, incorrect; the correct answer Paris"),
        QStringLiteral("True: your answer, correct"),
        QStringLiteral("Bee: your answer %1, correct").arg(hive),
        QStringLiteral("2: your answer, correct"),
        QStringLiteral("4: your answer, incorrect"),
        QStringLiteral("7: the correct answer"),
        QStringLiteral("Answer to question 7: your answer 144, correct"),
        QStringLiteral("2 - Just right: your answer"),
    };
    const QStringList expected {
        QStringLiteral("label '%1'").arg(score),
        QStringLiteral("panel 'Question 1: Which planet is closest to the sun? (2 points)'"),
        QStringLiteral("label 'Which planet is closest to the sun? (2 points)'"),
        QStringLiteral("label 'Venus'"),
        QStringLiteral("label '%1'").arg(verdicts.at(0)),
        QStringLiteral("panel 'Question 2: The capital of France is ____. (1 points)'"),
        QStringLiteral("label '%1'").arg(verdicts.at(1)),
        QStringLiteral("panel 'Question 3: Describe your favourite season and why you like it. (5 points)'"),
        QStringLiteral("text 'Answer to question 3'"),
        QStringLiteral("panel 'Question 4: Water boils at 100 degrees Celsius at sea level. (1 points)'"),
        QStringLiteral("label '%1'").arg(verdicts.at(2)),
        QStringLiteral("panel 'Question 5: Match each animal with its home. (1 points per match)'"),
        QStringLiteral("label '%1'").arg(verdicts.at(3)),
        QStringLiteral("panel 'Question 6: Which of these are prime numbers? (1 points per correct choice)'"),
        QStringLiteral("label '%1'").arg(verdicts.at(4)),
        QStringLiteral("label '%1'").arg(verdicts.at(5)),
        QStringLiteral("label '%1'").arg(verdicts.at(6)),
        QStringLiteral("panel 'Question 7: What is 12 multiplied by 12? (1 points)'"),
        QStringLiteral("label '%1'").arg(verdicts.at(7)),
        QStringLiteral("panel 'Question 8: How did you find this quiz?'"),
        QStringLiteral("label '%1'").arg(verdicts.at(8)),
    };
    const QStringList reading = ScreenReading::Reading(window);
    qsizetype at = 0;
    for (const QString& line : reading) {
        if (at < expected.size() && line.trimmed() == expected.at(at))
            ++at;
    }
    EXPECT_EQ(at, expected.size()) << "not read in its place: " << expected.value(at).toStdString()
                                   << "\nread:\n"
                                   << reading.join(QLatin1Char('\n')).toStdString();

    // Tab goes from the score through every question's verdict and back to the score.
    QWidget* summary = Named<QuizInfoBlock>(window, "QuizInfoBlock1");
    ASSERT_TRUE(summary->hasFocus());
    mark = listener.Count();
    for (int tab = 0; tab < 40; ++tab) {
        ASSERT_TRUE(TypeAndWaitForFocusMove(Qt::Key_Tab)) << "Tab " << tab << " on the results page";
        if (summary->hasFocus())
            break;
    }
    EXPECT_TRUE(summary->hasFocus());
    EXPECT_TRUE(listener.Hears(mark,
        [&](const FocusListener::Heard& heard) { return heard.IsFocus() && heard.name.startsWith(score); }));
    QStringList tabbed;
    for (const FocusListener::Heard& heard : listener.Since(mark))
        tabbed.append(heard.Said());
    AccessibilityBus::SaveReading(QStringLiteral("results-page-tab-by-tab"), tabbed);
    for (const QString& verdict : verdicts) {
        const QList<FocusListener::Heard> since = listener.Since(mark);
        EXPECT_TRUE(std::any_of(since.begin(), since.end(),
            [&](const FocusListener::Heard& heard) { return heard.IsFocus() && heard.name == verdict; }))
            << "Tab never reached " << verdict.toStdString() << "\n"
            << tabbed.join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace

namespace {

// While the results wait for the teacher, a program on the accessibility bus that reads the whole
// tree, hidden objects too (as Accerciser or a script would), finds the score's summary and the
// wait text, and nothing of the questions or their correct answers; once the teacher shows the
// results, the verdicts are there.
TEST_F(ScreenReaderRoadTest, HeldResultsShowNothingOfTheAnswersOverTheBus)
{
    server.AfterQuiz.clear();
    QPointer<winMainWindow> start;
    ASSERT_NO_FATAL_FAILURE(OpenListened(start));
    PrepareTheRoadToTheQuiz(start);
    Named<CPPushButton>(start, "btnConnect")->Push();
    QPointer<winTest> window = WaitForBuiltTestWindow();
    ASSERT_TRUE(window) << server.Transcript().join(QLatin1Char('|')).toStdString();
    const QString title = window->windowTitle();
    window->QuestionPanel(1)->fldAnswer()->setText(QStringLiteral("Lyon"));
    AnswerNextBoxWith(QStringLiteral("End Quiz Anyway"));
    Named<CPPushButton>(window, "btnDone")->Push();
    ASSERT_TRUE(WaitFor([&] { return server.BlockCount() >= 1; }));
    ASSERT_TRUE(WaitFor([&] {
        return window && window->HasEnded() && !Named<CPStaticTextBig>(window, "lblWait")->isHidden()
            && !window->TestLoadThread1()->IsRunning();
    }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The questions' texts and every word of a verdict or a correct answer.
    const QStringList secrets { QStringLiteral("Which planet"), QStringLiteral("Mercury"),
        QStringLiteral("Paris"), QStringLiteral("Lyon"), QStringLiteral("Hive"),
        QStringLiteral("the correct answer"), QStringLiteral("your answer") };
    const auto secretsRead = [&](const QList<BusObject>& read) {
        QStringList found;
        for (const BusObject& object : read) {
            for (const QString& secret : secrets) {
                if (object.name.contains(secret, Qt::CaseInsensitive))
                    found.append(object.Line());
            }
        }
        return found;
    };
    const QList<BusObject> held
        = AccessibilityBus::WindowNamed(AccessibilityBus::ReadOverTheBus(true), title);
    AccessibilityBus::SaveReading(QStringLiteral("held-results-everything"), AccessibilityBus::Lines(held));
    ASSERT_FALSE(held.isEmpty());
    EXPECT_TRUE(std::any_of(held.begin(), held.end(), [](const BusObject& object) {
        return object.name.contains(winTest::kTestWindow_Wait());
    })) << "the summary with the wait text";
    EXPECT_TRUE(secretsRead(held).isEmpty()) << secretsRead(held).join(QLatin1Char('\n')).toStdString();

    // Shown: the verdicts are read.
    server.Connections().first()->SendLine(QStringLiteral("DSHO:1"));
    ASSERT_TRUE(WaitFor([&] {
        return window && Named<CPStaticTextBig>(window, "lblWait")->isHidden()
            && !window->TestLoadThread1()->IsRunning();
    }));
    const QList<BusObject> shown
        = AccessibilityBus::WindowNamed(AccessibilityBus::ReadOverTheBus(true), title);
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const BusObject& object) {
        return object.name
            == QLatin1String("Answer to question 2: your answer Lyon, incorrect; the correct answer Paris");
    })) << AccessibilityBus::Lines(shown).join(QLatin1Char('\n')).toStdString();
}

} // namespace

namespace {

// The About box (the start window's "What is Brelvox Pellidor?") is heard by its words, as every
// other box is by its message. Its message, the program's name, only repeats the title of the start
// window it stands over, and a reader that meets a box with the keyboard already on its button says
// the box's name alone: Orca said "alert Brelvox Pellidor. OK push button." and nothing of the text.
TEST_F(ScreenReaderRoadTest, TheAboutBoxIsHeardByItsWords)
{
    QPointer<winMainWindow> start;
    ASSERT_NO_FATAL_FAILURE(OpenListened(start));
    QString about = winMainWindow::kMainWindow_AboutString();
    about.replace(QLatin1Char('\r'), QLatin1Char('\n'));

    // Opened from the keyboard, as a student without a mouse opens it.
    const qsizetype mark = listener.Count();
    AnswerNextBoxWith(QStringLiteral("OK"));
    QWidget* link = Named<CPStaticTextSmall>(start, "StaticText5");
    link->setFocus(Qt::TabFocusReason);
    QTest::keyClick(link, Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return !boxes.isEmpty() && QApplication::activeModalWidget() == nullptr; }));
    const BoxReading& box = boxes.at(0);
    EXPECT_EQ(box.role, QAccessible::AlertMessage);
    EXPECT_TRUE(box.heard) << "no alert over the bus";
    EXPECT_EQ(box.name, about);
    EXPECT_TRUE(box.faults.isEmpty()) << box.faults.join(QLatin1Char('\n')).toStdString();
    // Its words are read once: not again as its description or a label in it.
    EXPECT_FALSE(!box.description.isEmpty() && box.name.contains(box.description))
        << box.description.toStdString();
    for (const QString& label : box.labels)
        EXPECT_FALSE(box.name.contains(label)) << "read twice: " << label.toStdString();
    // Over the bus, the box comes up as an alert named by its words.
    QString heardName = about;
    heardName.replace(QLatin1Char('\n'), QLatin1Char(' '));
    EXPECT_TRUE(listener.Hears(mark, [&](const FocusListener::Heard& heard) {
        return heard.kind == QLatin1String("window") && heard.role == QLatin1String("alert")
            && heard.name == heardName;
    })) << listener.Transcript(mark).toStdString();
}

} // namespace

namespace {

// The About window, opened from the menu, is heard with its texts as it opens, as the program's
// boxes are. A reader speaks an alert's name and then every label in it that labels nothing else,
// a dialog's labels only from three words on (Orca 43: the version line has two), and a frame's
// name alone: Orca said "About frame." and then the link with the keyboard, nothing of the
// program's name, version or copyright.
TEST_F(ScreenReaderRoadTest, TheAboutWindowIsHeardWithItsTexts)
{
    QPointer<winMainWindow> start;
    ASSERT_NO_FATAL_FAILURE(OpenListened(start));

    const qsizetype mark = listener.Count();
    MainMenuBar::Shared()->Item(QStringLiteral("AppleAbout"))->trigger();
    QPointer<winAbout> about = FrontWindow<winAbout>();
    ASSERT_TRUE(about);
    // The program keeps it open until it is closed; a later case expects no window.
    const auto closeAbout = qScopeGuard([&] {
        if (about)
            about->close();
    });
    ASSERT_TRUE(WaitFor([&] { return about && about->isVisible(); }));
    const QString title = about->windowTitle();
    // Its texts: the program's name, the version (filled in as the window opened) and the
    // copyright notice.
    QList<QLabel*> texts;
    for (const char* name : { "StaticText6", "StaticText2", "StaticText1" })
        texts.append(Named<QLabel>(about, name));
    ASSERT_TRUE(texts.at(1)->text().contains(App().LongVersion())) << texts.at(1)->text().toStdString();

    // Over the bus it comes up as an alert named by its title, as a box does.
    EXPECT_TRUE(listener.Hears(mark, [&](const FocusListener::Heard& heard) {
        return heard.kind == QLatin1String("window") && heard.role == QLatin1String("alert")
            && heard.name == title;
    })) << listener.Transcript(mark).toStdString();

    // Each text is a label of the alert that shows and labels nothing else: a reader reads it with
    // the alert's name.
    const QList<BusObject> window = AccessibilityBus::WindowNamed(AccessibilityBus::ReadOverTheBus(), title);
    AccessibilityBus::SaveReading(QStringLiteral("about-over-the-bus"), AccessibilityBus::Lines(window));
    ASSERT_FALSE(window.isEmpty());
    EXPECT_EQ(window.first().role, QStringLiteral("alert"));
    for (QLabel* text : texts) {
        QString heardName = text->text();
        heardName.replace(QLatin1Char('\n'), QLatin1Char(' '));
        EXPECT_TRUE(std::any_of(window.begin(), window.end(),
            [&](const BusObject& object) {
                return object.role == QLatin1String("label") && object.name == heardName
                    && object.Has("showing");
            }))
            << heardName.toStdString() << " not a label over the bus:\n"
            << AccessibilityBus::Lines(window).join(QLatin1Char('\n')).toStdString();
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(text);
        ASSERT_NE(reader, nullptr);
        EXPECT_TRUE(reader->relations().isEmpty()) << heardName.toStdString() << " labels something";
    }
}

} // namespace

namespace {

// The quiz's name, its author and its instructions are heard as the test page opens, once, before
// the first answer, and the keyboard reaches them again; the results page's summary tells the
// quiz's name and author after the score. Orca had said "Brelvox frame." and then question 1's
// panel and first answer: the header's texts were labels that only its flat review found, and
// Shift+Tab from question 1 went to Stop. A reader speaks a frame's description after its title
// as the window becomes active, before the focus in it.
TEST_F(ScreenReaderRoadTest, TheQuizIsHeardAsItsPagesOpen)
{
    const QString introduction = QStringLiteral("Every Question Type. Sample Teacher. One question of each "
                                                "kind. Take your time and answer each one.");
    QPointer<winMainWindow> start;
    ASSERT_NO_FATAL_FAILURE(OpenListened(start));
    PrepareTheRoadToTheQuiz(start);
    qsizetype mark = listener.Count();
    Named<CPPushButton>(start, "btnConnect")->Push();
    QPointer<winTest> window = WaitForBuiltTestWindow();
    ASSERT_TRUE(window) << server.Transcript().join(QLatin1Char('|')).toStdString();
    const QString title = window->windowTitle();

    // What a reader hears as the page opens, up to the first answer's focus: the window, with its
    // description, and then the answer.
    QWidget* firstAnswer = Named<Elements::radChoice>(window->QuestionPanel(0), "radChoice", 0);
    const QString firstAnswerName
        = QAccessible::queryAccessibleInterface(firstAnswer)->text(QAccessible::Name);
    const FocusListener::Heard opening = FocusLandingIn(title, mark);
    ASSERT_EQ(opening.name, firstAnswerName) << listener.Transcript(mark).toStdString();
    QList<FocusListener::Heard> beforeTheAnswer;
    for (const FocusListener::Heard& heard : listener.Since(mark)) {
        if (heard.IsFocus() && heard.window == title)
            break;
        beforeTheAnswer.append(heard);
    }
    AccessibilityBus::SaveReading(
        QStringLiteral("test-page-opening"), listener.Transcript(mark).split(QLatin1Char('\n')));
    EXPECT_TRUE(std::any_of(beforeTheAnswer.begin(), beforeTheAnswer.end(),
        [&](const FocusListener::Heard& heard) {
            return heard.kind == QLatin1String("window") && heard.name == title
                && heard.role == QLatin1String("frame") && heard.description == introduction;
        }))
        << listener.Transcript(mark).toStdString();

    // Shift+Tab from the first answer reaches the header, read by the same words; Tab goes back to
    // the answer.
    window->activateWindow();
    ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == firstAnswer; }));
    mark = listener.Count();
    ASSERT_TRUE(TypeAndWaitForFocusMove(Qt::Key_Backtab));
    EXPECT_EQ(QApplication::focusWidget(), Named<QuizInfoBlock>(window, "QuizInfoBlock1"));
    EXPECT_TRUE(listener.Hears(mark, [&](const FocusListener::Heard& heard) {
        return heard.IsFocus() && heard.role == QLatin1String("label") && heard.name == introduction;
    })) << listener.Transcript(mark).toStdString();
    ASSERT_TRUE(TypeAndWaitForFocusMove(Qt::Key_Tab));
    EXPECT_EQ(QApplication::focusWidget(), firstAnswer);

    // Once: back from a box, the window is announced by its title alone.
    mark = listener.Count();
    AnswerNextBoxWith(QStringLiteral("Go Back"));
    Named<CPPushButton>(window, "btnDone")->Push();
    ASSERT_TRUE(WaitFor([&] { return boxes.size() == 1 && QApplication::activeModalWidget() == nullptr; }));
    const FocusListener::Heard back = FocusLandingIn(title, mark);
    EXPECT_EQ(back.name, firstAnswerName) << listener.Transcript(mark).toStdString();
    // What was heard from the box on (the listener may still report what came before it).
    QList<FocusListener::Heard> afterTheBox = listener.Since(mark);
    while (!afterTheBox.isEmpty()
        && !(afterTheBox.first().kind == QLatin1String("window")
            && afterTheBox.first().role == QLatin1String("alert")))
        afterTheBox.removeFirst();
    EXPECT_TRUE(std::any_of(afterTheBox.begin(), afterTheBox.end(), [&](const FocusListener::Heard& heard) {
        return heard.kind == QLatin1String("window") && heard.name == title;
    })) << listener.Transcript(mark).toStdString();
    for (const FocusListener::Heard& heard : afterTheBox)
        EXPECT_FALSE(
            heard.kind == QLatin1String("window") && heard.name == title && !heard.description.isEmpty())
            << listener.Transcript(mark).toStdString();

    // The results page: the keyboard lands on the summary, which tells the score and then the
    // quiz's name and author (the instructions are gone from the page).
    mark = listener.Count();
    AnswerNextBoxWith(QStringLiteral("End Quiz Anyway"));
    Named<CPPushButton>(window, "btnDone")->Push();
    ASSERT_TRUE(WaitFor([&] { return server.BlockCount() >= 1; }));
    ASSERT_TRUE(WaitFor([&] {
        return window && window->HasEnded() && Named<CPStaticTextBig>(window, "lblWait")->isHidden()
            && !window->TestLoadThread1()->IsRunning() && window->QuestionPanel(0) != nullptr;
    }));
    const QString score
        = Named<CPStaticTextBig>(Named<QuizInfoBlock>(window, "QuizInfoBlock1"), "lblScore")->text();
    ASSERT_FALSE(score.isEmpty());
    const FocusListener::Heard results = FocusLandingIn(title, mark);
    AccessibilityBus::SaveReading(
        QStringLiteral("results-page-opening"), listener.Transcript(mark).split(QLatin1Char('\n')));
    EXPECT_EQ(results.role, QStringLiteral("label")) << listener.Transcript(mark).toStdString();
    EXPECT_TRUE(results.name.startsWith(score)) << results.name.toStdString();
    EXPECT_TRUE(results.name.endsWith(QLatin1String(" Every Question Type. Sample Teacher.")))
        << results.name.toStdString();
    for (const FocusListener::Heard& heard : listener.Since(mark))
        EXPECT_FALSE(heard.description.contains(QLatin1String("One question of each kind")))
            << heard.Said().toStdString();
}

} // namespace
