// The program's windows as a blind student's screen reader meets them: in process on a virtual
// display with the desktop's accessibility bus running (scripts/run-on-accessibility-bus.sh), with
// the program's own routes and dialogs against the test teacher's server on 127.0.0.1. Along the
// road (the start window listing a discovered quiz, About, the connecting window with the quiz
// chooser and the name window over it, the test page of the every-question-type sample, the
// unanswered-questions warning, the graded results page) each window's accessible tree is walked
// through Qt's accessibility interfaces, and the test page's once more over the bus itself, as a
// screen reader reads it (AT-SPI, tests/accessibility/display/read_accessible_tree.py). Every
// focusable control that shows must have a name and its kind's role, every window its title and
// the role of a frame, a dialog or an alert. What a reader finds is saved for a reviewer in
// build/test-screenshots/screen-reader-*.txt.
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
#include "streams/SmartWriteBuffer.h"
#include "support/BuiltTestWindow.h"
#include "support/FrontWindow.h"
#include "support/Named.h"
#include "support/TestScreenshots.h"
#include "testwindow/QuizInfoBlock.h"
#include "testwindow/TestPageLoader.h"
#include "testwindow/winTest.h"
#include "textfit/ScreenReading.h"
#include "ui/CPListbox.h"
#include "ui/CPPushButton.h"
#include "ui/CPStaticText.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using TestPeers::WaitFor;
namespace Elements = QuestionContainerElements;

// What a reader found, saved beside the screenshots.
void saveReading(const QString& name, const QStringList& lines)
{
    QFile file(TestScreenshotPath(QStringLiteral("screen-reader-") + name + QStringLiteral(".txt")));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

// One object of the tree as the bus carries it.
struct BusObject
{
    int depth = 0;
    QString role;
    QString name;
    QStringList states;
};

// The AT-SPI roles a control the keyboard reaches may have: each a kind a reader can tell.
bool isControlRole(const QString& role)
{
    static const QStringList roles { QStringLiteral("push button"), QStringLiteral("check box"),
        QStringLiteral("radio button"), QStringLiteral("combo box"), QStringLiteral("text"),
        QStringLiteral("entry"), QStringLiteral("password text"), QStringLiteral("list"),
        QStringLiteral("list item"), QStringLiteral("tree"), QStringLiteral("tree item"),
        QStringLiteral("tree table"), QStringLiteral("table"), QStringLiteral("table cell"),
        QStringLiteral("link"), QStringLiteral("slider"), QStringLiteral("scroll bar"),
        QStringLiteral("menu item"), QStringLiteral("page tab"), QStringLiteral("spin button") };
    return roles.contains(role);
}

// The faults of what the bus carries: a window that shows must be a frame, dialog or alert with a
// title; a focusable object that shows must have a name and a control's role.
QStringList busFaults(const QList<BusObject>& objects)
{
    QStringList faults;
    QString window;
    for (const BusObject& object : objects) {
        if (object.role == QLatin1String("error")) {
            faults.append(QStringLiteral("unreadable: ") + object.name);
            continue;
        }
        if (!object.states.contains(QLatin1String("showing")))
            continue;
        const QString what = QStringLiteral("%1 '%2'").arg(object.role, object.name);
        if (object.depth == 1) {
            window = object.name;
            static const QStringList windowRoles { QStringLiteral("frame"), QStringLiteral("dialog"),
                QStringLiteral("alert") };
            if (!windowRoles.contains(object.role) || object.name.isEmpty())
                faults.append(QStringLiteral("window ") + what);
        } else if (object.depth > 1 && object.states.contains(QLatin1String("focusable"))) {
            if (object.name.trimmed().isEmpty() || !isControlRole(object.role))
                faults.append(window + QStringLiteral(" > ") + what);
        }
    }
    return faults;
}

class ScreenReaderRoadTest : public ProgramOnLoopback
{
protected:
    void SetUp() override
    {
        ProgramOnLoopback::SetUp();
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            << "run through scripts/run-on-accessibility-bus.sh";
        // The bridge reaches the bus in the event loop's first turns.
        ASSERT_TRUE(WaitFor([] { return QAccessible::isActive(); })) << "Qt's accessibility bridge is off";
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
    }

    // The window's faults through Qt's interfaces, each a failure; what it reads is saved.
    static void ExpectReadable(QWidget* window, const QString& name)
    {
        ASSERT_NE(window, nullptr) << name.toStdString();
        const QStringList faults = ScreenReading::Faults(window);
        EXPECT_TRUE(faults.isEmpty())
            << name.toStdString() << ":\n  " << faults.join(QStringLiteral("\n  ")).toStdString();
        saveReading(name, ScreenReading::Reading(window));
    }

    // The program's windows as the accessibility bus carries them to a screen reader, read by a
    // process of its own while this one's event loop answers.
    static QList<BusObject> ReadOverTheBus()
    {
        QString python
            = QStandardPaths::findExecutable(QStringLiteral("python3"), { QStringLiteral("/usr/bin") });
        if (python.isEmpty())
            python = QStringLiteral("python3");
        QProcess reader;
        reader.start(python,
            { QStringLiteral(PELLIDOR_SOURCE_DIR "/tests/accessibility/display/read_accessible_tree.py"),
                QString::number(QCoreApplication::applicationPid()) });
        const bool ended = WaitFor([&] { return reader.state() == QProcess::NotRunning; }, 60000);
        EXPECT_TRUE(ended) << "the reader did not finish";
        EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
        QList<BusObject> objects;
        for (const QString& line :
            QString::fromUtf8(reader.readAllStandardOutput()).split(QLatin1Char('\n'))) {
            const QStringList fields = line.split(QLatin1Char('\t'));
            if (fields.size() < 4)
                continue;
            objects.append({ fields.at(0).toInt(), fields.at(1), fields.at(2),
                fields.at(3).split(QLatin1Char(','), Qt::SkipEmptyParts) });
        }
        return objects;
    }

    // Answers the message box that comes up with the button of that caption, after reading it.
    void AnswerBoxWith(const QString& caption)
    {
        boxWatch.setInterval(50);
        QObject::connect(&boxWatch, &QTimer::timeout, &boxWatch, [this, caption] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(widget);
                if (box == nullptr || !box->isVisible() || box->property("read").toBool())
                    continue;
                box->setProperty("read", true);
                QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(box);
                boxRoles.append(reader != nullptr ? reader->role() : QAccessible::NoRole);
                boxFaults += ScreenReading::Faults(box);
                for (QAbstractButton* button : box->buttons()) {
                    if (button->text() == caption) {
                        button->click();
                        return;
                    }
                }
                box->reject();
            }
        });
        boxWatch.start();
    }

    SignInRoad::SheetDriver driver;
    QTimer boxWatch;
    QList<QAccessible::Role> boxRoles;
    QStringList boxFaults;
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

    // About.
    QPointer<winAbout> about = winAbout::Shared();
    about->show();
    ASSERT_TRUE(WaitFor([&] { return about && about->isVisible(); }));
    ExpectReadable(about, QStringLiteral("about"));
    about->close();

    // The connecting window with the chooser over it, then with the name window.
    Named<CPEditFieldBig>(start, "fldServerAddress")->setText(QStringLiteral("127.0.0.1"));
    driver.Look = [](QWidget* sheet, const QString& what) {
        ExpectReadable(sheet, what);
        ExpectReadable(FrontWindow<winConnecting>(), QStringLiteral("connecting"));
    };
    driver.ChooseQuiz(0, QStringLiteral("quiz-chooser"));
    driver.TypeName(QStringLiteral("Ann Lee"), QString(), QStringLiteral("name"));
    Named<CPPushButton>(start, "btnConnect")->Push();

    // The test page with every question type, through Qt's interfaces and over the bus.
    QPointer<winTest> window = WaitForBuiltTestWindow();
    ASSERT_TRUE(window) << server.Transcript().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(driver.Done());
    ExpectReadable(window, QStringLiteral("test-page"));

    // What a reader says at each Tab through the page, saved for a reviewer; the essay keeps the
    // focus for the walk over the bus.
    QStringList heard;
    QWidget* essay = Named<QWidget>(window->QuestionPanel(2), "fldEssay");
    window->activateWindow();
    ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() != nullptr; }));
    for (int tab = 0; tab < 40 && QApplication::focusWidget() != Named<CPPushButton>(window, "btnStop");
         ++tab) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        heard.append(ScreenReading::Announcement(QApplication::focusWidget()));
    }
    saveReading(QStringLiteral("test-page-tab-by-tab"), heard);
    essay->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(essay->hasFocus());
    const QList<BusObject> bus = ReadOverTheBus();
    QStringList busLines;
    for (const BusObject& object : bus)
        busLines.append(QStringLiteral("%1%2 '%3' %4")
                            .arg(QString(object.depth * 2, QLatin1Char(' ')), object.role, object.name,
                                object.states.join(QLatin1Char(','))));
    saveReading(QStringLiteral("test-page-over-the-bus"), busLines);
    ASSERT_FALSE(bus.isEmpty());
    const QStringList faults = busFaults(bus);
    EXPECT_TRUE(faults.isEmpty()) << "over the bus:\n  " << faults.join(QStringLiteral("\n  ")).toStdString();
    const auto carried = [&](const QString& role, const QString& name) {
        return std::any_of(bus.begin(), bus.end(),
            [&](const BusObject& object) { return object.role == role && object.name == name; });
    };
    EXPECT_TRUE(carried(QStringLiteral("frame"), window->windowTitle())) << "the test window as a frame";
    EXPECT_TRUE(carried(QStringLiteral("radio button"), QStringLiteral("Mercury")));
    // The reader lands on the essay's area itself, named by its question.
    const auto focused = std::count_if(bus.begin(), bus.end(),
        [](const BusObject& object) { return object.states.contains(QLatin1String("focused")); });
    EXPECT_EQ(focused, 1);
    EXPECT_TRUE(std::any_of(bus.begin(), bus.end(), [](const BusObject& object) {
        return object.role == QLatin1String("text") && object.name == QLatin1String("Answer to question 3")
            && object.states.contains(QLatin1String("focused"));
    }));

    // Every question but the essay answered, some wrongly: Done warns in an alert, and the graded
    // page follows.
    const QList<QuestionContainer*> panels = window->MadeQuestionPanels();
    ASSERT_EQ(panels.size(), 8);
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
    Named<Elements::chkChoice>(panels.at(5), "chkChoice", 0)->click(); // 2
    Named<Elements::chkChoice>(panels.at(5), "chkChoice", 1)->click(); // 4
    panels.at(6)->fldAnswer()->setText(QStringLiteral("144"));
    Named<Elements::radChoice>(panels.at(7), "radChoice", 1)->click(); // Just right
    AnswerBoxWith(QStringLiteral("End Quiz Anyway"));
    Named<CPPushButton>(window, "btnDone")->Push();
    ASSERT_TRUE(WaitFor([&] { return server.BlockCount() >= 1; }));
    EXPECT_EQ(boxRoles, QList<QAccessible::Role> { QAccessible::AlertMessage });
    EXPECT_TRUE(boxFaults.isEmpty()) << boxFaults.join(QStringLiteral("\n  ")).toStdString();
    ASSERT_TRUE(WaitFor([&] {
        return window && window->HasEnded() && Named<CPStaticTextBig>(window, "lblWait")->isHidden()
            && !window->TestLoadThread1()->IsRunning() && window->QuestionPanel(0) != nullptr
            && !window->QuestionPanel(0)->isHidden();
    }));
    ExpectReadable(window, QStringLiteral("results-page"));

    // The results page read in order: the score, then each question with its review in words.
    const QString score
        = Named<CPStaticTextBig>(Named<QuizInfoBlock>(window, "QuizInfoBlock1"), "lblScore")->text();
    ASSERT_FALSE(score.isEmpty());
    const QStringList expected {
        QStringLiteral("label '%1'").arg(score),
        QStringLiteral("panel 'Question 1: Which planet is closest to the sun? (2 points)'"),
        QStringLiteral("label 'Which planet is closest to the sun? (2 points)'"),
        QStringLiteral("label 'Venus'"),
        QStringLiteral("label 'Mercury: your answer, correct'"),
        QStringLiteral("panel 'Question 2: The capital of France is ____. (1 points)'"),
        QStringLiteral("label 'Answer to question 2: your answer Lyon, incorrect; the correct answer Paris'"),
        QStringLiteral("panel 'Question 3: Describe your favourite season and why you like it. (5 points)'"),
        QStringLiteral("text 'Answer to question 3'"),
        QStringLiteral("panel 'Question 4: Water boils at 100 degrees Celsius at sea level. (1 points)'"),
        QStringLiteral("label 'True: your answer, correct'"),
        QStringLiteral("panel 'Question 5: Match each animal with its home. (1 points per match)'"),
        QStringLiteral("label 'Bee: your answer %1, correct'").arg(hive),
        QStringLiteral("panel 'Question 6: Which of these are prime numbers? (1 points per correct choice)'"),
        QStringLiteral("label '2: your answer, correct'"),
        QStringLiteral("label '4: your answer, incorrect'"),
        QStringLiteral("label '7: the correct answer'"),
        QStringLiteral("panel 'Question 7: What is 12 multiplied by 12? (1 points)'"),
        QStringLiteral("label 'Answer to question 7: your answer 144, correct'"),
        QStringLiteral("panel 'Question 8: How did you find this quiz?'"),
        QStringLiteral("label '2 - Just right: your answer'"),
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
}

} // namespace
