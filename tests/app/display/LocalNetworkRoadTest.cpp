// The whole local-network road, in process on a virtual display, with the program's own routes
// (the ones main() installs) and its own dialogs, against the test teacher's server on 127.0.0.1:
// the quiz is discovered in the start window's list, Connect, the name typed, the quiz downloaded,
// one question of every type answered through the panels' controls, Done through the
// unanswered-questions warning, the server decodes every answer, the waiting page gives way to the
// graded page when the teacher switches it on, Done closes back to a new start window; then a
// quiz chosen in the session's chooser that shows only the score. The warning, the waiting page,
// the graded page and the score-only page are saved in build/test-screenshots/road-*.png.
#include "app/PellidorApp.h"
#include "app/PellidorGlobal.h"
#include "app/display/ProgramOnLoopback.h"
#include "app/winMainWindow.h"
#include "peers/DiscoveryAnnouncer.h"
#include "peers/QuizSamples.h"
#include "peers/TeacherServer.h"
#include "peers/WaitFor.h"
#include "program/DesktopSessionRoutes.h"
#include "questions/questionRecord.h"
#include "questionview/QuestionContainer.h"
#include "questionview/QuestionContainerElements.h"
#include "quiz/Quiz.h"
#include "signin/SignInRoadDriver.h"
#include "streams/BoxedArrays.h"
#include "streams/SmartWriteBuffer.h"
#include "students/studentRecord.h"
#include "support/BuiltTestWindow.h"
#include "support/FrontWindow.h"
#include "support/Named.h"
#include "support/TestScreenshots.h"
#include "testwindow/QuizInfoBlock.h"
#include "testwindow/TestPageLoader.h"
#include "testwindow/winTest.h"
#include "ui/CPEditFieldBig.h"
#include "ui/CPListbox.h"
#include "ui/CPPushButton.h"
#include "ui/CPStaticText.h"
#include "ui/TextArea.h"
#include "util/General.h"
#include "util/gui/GeneralDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QUdpSocket>
#include <algorithm>
#include <gtest/gtest.h>

using TestPeers::WaitFor;

namespace {

QString roadScreenshotPath(const QString& name)
{
    return TestScreenshotPath(QStringLiteral("road-") + name + QStringLiteral(".png"));
}

class LocalNetworkRoadTest : public ProgramOnLoopback
{
protected:
    void SetUp() override
    {
        ProgramOnLoopback::SetUp();
        server.QuizList = QStringLiteral("Every Question Type;EQ-1");
        WatchDialogs();
    }

    // The every-question-type sample, showing the graded answers, and a last question the student
    // leaves unanswered.
    static std::shared_ptr<Quiz> EveryTypeQuiz()
    {
        auto quiz = EveryQuestionTypeSample();
        quiz->showStudentsResults = true;
        quiz->onlyShowScore = false;
        auto last = quiz->AddQuestion();
        last->questionType = questionRecord::kFillInTheBlank;
        last->question = QStringLiteral("The capital of Italy is ____.");
        last->TACorrectAnswer = QStringLiteral("Rome");
        return quiz;
    }

    // Every dialog that comes up is read and answered: the one the test expects with the button
    // of that caption, after its picture is saved; any other fails the test and is dismissed, so
    // that no dialog is left waiting for a click.
    void WatchDialogs()
    {
        dialogWatch.setInterval(50);
        QObject::connect(&dialogWatch, &QTimer::timeout, &dialogWatch, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(widget);
                if (box == nullptr || !box->isVisible() || box->property("roadSeen").toBool())
                    continue;
                box->setProperty("roadSeen", true);
                boxTexts.append(box->text());
                boxTexts.append(box->informativeText());
                const QString caption = expectedCaption;
                const QString picture = expectedPicture;
                expectedCaption.clear();
                // Let it draw before the picture is taken.
                QTimer::singleShot(300, box, [box, caption, picture] {
                    if (caption.isEmpty()) {
                        ADD_FAILURE() << "unexpected dialog: " << box->text().toStdString() << " / "
                                      << box->informativeText().toStdString();
                        box->reject();
                        return;
                    }
                    EXPECT_TRUE(box->grab().save(roadScreenshotPath(picture), "PNG"));
                    for (QAbstractButton* button : box->buttons()) {
                        if (button->text() == caption) {
                            button->click();
                            return;
                        }
                    }
                    ADD_FAILURE() << "no button " << caption.toStdString();
                    box->reject();
                });
            }
        });
        dialogWatch.start();
    }

    void ExpectQuestionBox(const QString& caption, const QString& picture)
    {
        expectedCaption = caption;
        expectedPicture = picture;
    }

    SignInRoad::SheetDriver driver;
    QStringList boxTexts;
    QString expectedCaption;
    QString expectedPicture;
    QTimer dialogWatch;
};

TEST_F(LocalNetworkRoadTest, DiscoverSignInAnswerEveryTypeDoneGradedPageAndBackToTheStartWindow)
{
    const auto quiz = EveryTypeQuiz();
    Serve(*quiz);
    TestPeers::DiscoveryAnnouncer announcer(discoveryPort);
    announcer.Quizzes = { { QStringLiteral("Every Question Type"), QStringLiteral("EQ-1") } };

    // The start window lists the quiz the teacher announces; the student picks it and connects.
    App().Event_Open(QStringLiteral("pellidor"));
    QPointer<winMainWindow> start = FrontWindow<winMainWindow>();
    ASSERT_TRUE(start);
    announcer.Start(300);
    ASSERT_TRUE(WaitFor([&] { return start && Named<CPListbox>(start, "lstQuizzes")->ListCount() == 1; }));
    EXPECT_EQ(Named<CPListbox>(start, "lstQuizzes")->Cell(0, 0), QStringLiteral("Every Question Type"));
    EXPECT_EQ(Named<CPListbox>(start, "lstQuizzes")->Cell(0, 1), QStringLiteral("127.0.0.1"));
    Named<CPListbox>(start, "lstQuizzes")->SetListIndex(0);
    EXPECT_EQ(Named<CPEditFieldBig>(start, "fldServerAddress")->text(), QStringLiteral("127.0.0.1/EQ-1"));
    driver.TypeName(QStringLiteral("Ann Lee"), QString());
    Named<CPPushButton>(start, "btnConnect")->Push();
    announcer.Stop();

    // The name typed, the quiz downloads and the program's test window builds its page.
    QPointer<winTest> window = WaitForBuiltTestWindow();
    ASSERT_TRUE(window) << server.Transcript().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(driver.Done());
    ASSERT_TRUE(server.Transcript().contains(QStringLiteral("REQZ:EQ-1,0")));
    const QList<QuestionContainer*> panels = window->MadeQuestionPanels();
    ASSERT_EQ(panels.size(), 9);

    // One answer of each type, through the panels' own controls.
    Named<QuestionContainerElements::radChoice>(panels.at(0), "radChoice", 1)->click(); // Mercury
    panels.at(1)->fldAnswer()->setText(QStringLiteral("Paris"));
    Named<TextArea>(panels.at(2), "fldEssay")
        ->setPlainText(QStringLiteral("Autumn, for the colours of the leaves."));
    Named<QuestionContainerElements::radChoice>(panels.at(3), "radChoice", 0)->click(); // True
    // Each animal gets the letter under which its home is listed.
    QuestionContainer* matching = panels.at(4);
    ASSERT_EQ(NamedCount<QuestionContainerElements::popMatch>(matching, "popMatch"), 3);
    const QStringList homes { QStringLiteral("Hive"), QStringLiteral("Nest"), QStringLiteral("Den") };
    for (int row = 0; row < 3; ++row) {
        for (int entry = 0;
             entry < NamedCount<QuestionContainerElements::lblMatchList>(matching, "lblMatchList"); ++entry) {
            if (Named<QuestionContainerElements::lblMatchList>(matching, "lblMatchList", entry)
                    ->text()
                    .endsWith(QStringLiteral(". ") + homes.at(row)))
                Named<QuestionContainerElements::popMatch>(matching, "popMatch", row)
                    ->setCurrentIndex(entry + 1);
        }
    }
    Named<QuestionContainerElements::chkChoice>(panels.at(5), "chkChoice", 0)->click(); // 2
    Named<QuestionContainerElements::chkChoice>(panels.at(5), "chkChoice", 2)->click(); // 7
    Named<QuestionContainerElements::chkChoice>(panels.at(5), "chkChoice", 3)->click(); // 9
    panels.at(6)->fldAnswer()->setText(QStringLiteral("144"));
    ASSERT_GE(NamedCount<QuestionContainerElements::radChoice>(panels.at(7), "radChoice"), 2);
    Named<QuestionContainerElements::radChoice>(panels.at(7), "radChoice", 1)->click(); // Just right
    EXPECT_TRUE(WaitFor([&] {
        return std::none_of(panels.begin(), panels.begin() + 8, [](auto* p) { return p->IsUnanswered(); });
    }));
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(panels.at(i)->IsUnanswered()) << "question " << i + 1;
    EXPECT_TRUE(panels.at(8)->IsUnanswered());

    // Done: the warning of the one question left, End Quiz Anyway.
    ExpectQuestionBox(QStringLiteral("End Quiz Anyway"), QStringLiteral("unanswered-warning"));
    Named<CPPushButton>(window, "btnDone")->Push();
    EXPECT_EQ(boxTexts.value(0), QStringLiteral("Unanswered Questions Warning"));
    EXPECT_EQ(boxTexts.value(1),
        QStringLiteral("There are 1 questions in this quiz that have not yet been answered."));

    // The server receives the results and decodes every answer.
    ASSERT_TRUE(WaitFor([&] { return server.BlockCount() >= 1; }));
    const auto uploads = server.DecodedUploads();
    ASSERT_EQ(uploads.size(), 1);
    ASSERT_TRUE(uploads.at(0));
    ASSERT_GE(uploads.at(0)->StudentCount(), 1);
    const auto sent = uploads.at(0)->Student(uploads.at(0)->StudentCount());
    EXPECT_EQ(TestPeers::StudentName(*sent), QStringLiteral("Ann Lee"));
    EXPECT_EQ(sent->MCAnswerGiven(1), 2);
    EXPECT_EQ(sent->TAAnswerGiven(2), QStringLiteral("Paris"));
    EXPECT_EQ(sent->TGAnswerGiven(3), QStringLiteral("Autumn, for the colours of the leaves."));
    EXPECT_EQ(sent->TrueFalseAnswer(4), 1);
    EXPECT_EQ(sent->MTAnswerGiven(5, 0), 0);
    EXPECT_EQ(sent->MTAnswerGiven(5, 1), 1);
    EXPECT_EQ(sent->MTAnswerGiven(5, 2), 2);
    const auto chosen = sent->MSAnswerGiven(6);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->integers, (QList<int32_t> { 1, 3, 4 }));
    EXPECT_EQ(sent->NumericAnswerGiven(7), QStringLiteral("144"));
    EXPECT_EQ(sent->SVAnswerGiven(8), 1);
    EXPECT_EQ(sent->TAAnswerGiven(9), QString());

    // The waiting page: the score header above the wait text, no review made.
    ASSERT_TRUE(window);
    ASSERT_TRUE(WaitFor([&] {
        return window->HasEnded() && !Named<CPStaticTextBig>(window, "lblWait")->isHidden()
            && !window->TestLoadThread1()->IsRunning();
    }));
    EXPECT_FALSE(window->HoldsUnsentAnswers());
    EXPECT_EQ(window->QuestionPanelCount(), 0);
    // 9 of the 11 points the computer grades: one prime too many, the last question unanswered;
    // the essay waits for the teacher and the survey counts nothing.
    EXPECT_EQ(Named<CPStaticTextBig>(Named<QuizInfoBlock>(window, "QuizInfoBlock1"), "lblScore")->text(),
        QStringLiteral("81.8% (9 points earned out of 11 possible)"));
    // grab() paints the window as it stands.
    EXPECT_TRUE(window->grab().save(roadScreenshotPath(QStringLiteral("waiting-page")), "PNG"));

    // The teacher switches the graded answers on: the graded page.
    server.Connections().first()->SendLine(QStringLiteral("DSHO:1"));
    ASSERT_TRUE(WaitFor([&] { return window && Named<CPStaticTextBig>(window, "lblWait")->isHidden(); }));
    ASSERT_TRUE(WaitFor([&] { return window && !window->TestLoadThread1()->IsRunning(); }));
    EXPECT_FALSE(window->MadeQuestionPanels().isEmpty());
    for (QuestionContainer* panel : window->MadeQuestionPanels())
        EXPECT_FALSE(panel->isHidden());
    EXPECT_FALSE(Named<CPPushButton>(window, "btnDone")->isHidden());
    EXPECT_FALSE(
        Named<CPStaticTextBig>(Named<QuizInfoBlock>(window, "QuizInfoBlock1"), "lblScore")->text().isEmpty());
    EXPECT_TRUE(window->grab().save(roadScreenshotPath(QStringLiteral("graded-page")), "PNG"));

    // Done closes the window; a new start window comes up, and the program does not quit.
    Named<CPPushButton>(window, "btnDone")->Push();
    ASSERT_TRUE(WaitFor([&] { return window.isNull() || window->isHidden(); }));
    ASSERT_TRUE(WaitFor(
        [] { return FrontWindow<winMainWindow>() != nullptr && FrontWindow<winMainWindow>()->isVisible(); }));
    EXPECT_NE(FrontWindow<winMainWindow>(), start.data());
    EXPECT_EQ(quitRequests, 0);
}

TEST_F(LocalNetworkRoadTest, ChosenInTheSessionsChooserAQuizThatShowsOnlyTheScore)
{
    auto quiz = EveryTypeQuiz();
    quiz->onlyShowScore = true;
    Serve(*quiz);
    server.AfterQuiz = { QStringLiteral("DSHO:1") };

    // The address typed by hand: the teacher's list comes up in the chooser.
    App().Event_Open(QStringLiteral("pellidor"));
    QPointer<winMainWindow> start = FrontWindow<winMainWindow>();
    ASSERT_TRUE(start);
    Named<CPEditFieldBig>(start, "fldServerAddress")->setText(QStringLiteral("127.0.0.1"));
    driver.ChooseQuiz(0);
    driver.TypeName(QStringLiteral("Bo Chen"), QString());
    Named<CPPushButton>(start, "btnConnect")->Push();
    QPointer<winTest> window = WaitForBuiltTestWindow();
    ASSERT_TRUE(window) << server.Transcript().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(driver.Seen.value(0), QStringLiteral("quizzes 1 parent 1"));

    const QList<QuestionContainer*> panels = window->MadeQuestionPanels();
    ASSERT_EQ(panels.size(), 9);
    Named<QuestionContainerElements::radChoice>(panels.at(0), "radChoice", 0)->click(); // Venus: wrong
    panels.at(1)->fldAnswer()->setText(QStringLiteral("Paris"));
    Named<TextArea>(panels.at(2), "fldEssay")->setPlainText(QStringLiteral("Spring."));
    Named<QuestionContainerElements::radChoice>(panels.at(3), "radChoice", 0)->click();
    for (int row = 0; row < 3; ++row)
        Named<QuestionContainerElements::popMatch>(panels.at(4), "popMatch", row)->setCurrentIndex(row + 1);
    Named<QuestionContainerElements::chkChoice>(panels.at(5), "chkChoice", 0)->click();
    panels.at(6)->fldAnswer()->setText(QStringLiteral("144"));
    Named<QuestionContainerElements::radChoice>(panels.at(7), "radChoice", 0)->click();
    panels.at(8)->fldAnswer()->setText(QStringLiteral("Rome"));
    EXPECT_TRUE(WaitFor([&] {
        return std::none_of(panels.begin(), panels.begin() + 9, [](auto* p) { return p->IsUnanswered(); });
    }));
    for (int i = 0; i < 9; ++i)
        EXPECT_FALSE(panels.at(i)->IsUnanswered()) << "question " << i + 1;
    Named<CPPushButton>(window, "btnDone")->Push();
    EXPECT_TRUE(boxTexts.isEmpty()) << "no warning when every question is answered";

    ASSERT_TRUE(WaitFor([&] { return server.BlockCount() >= 1; }));
    const auto uploads = server.DecodedUploads();
    ASSERT_EQ(uploads.size(), 1);
    ASSERT_TRUE(uploads.at(0));
    const auto sent = uploads.at(0)->Student(uploads.at(0)->StudentCount());
    EXPECT_EQ(TestPeers::StudentName(*sent), QStringLiteral("Bo Chen"));
    EXPECT_EQ(sent->MCAnswerGiven(1), 1);
    EXPECT_EQ(sent->TAAnswerGiven(9), QStringLiteral("Rome"));

    // Only the score, even with the switch on: no graded panels, no wait text.
    ASSERT_TRUE(WaitFor([&] { return window && window->HasEnded(); }));
    EXPECT_TRUE(WaitFor([&] {
        return !Named<CPStaticTextBig>(Named<QuizInfoBlock>(window, "QuizInfoBlock1"), "lblScore")
                    ->text()
                    .isEmpty();
    }));
    EXPECT_TRUE(Named<CPStaticTextBig>(window, "lblWait")->isHidden());
    for (QuestionContainer* panel : window->MadeQuestionPanels())
        EXPECT_TRUE(panel->isHidden());
    EXPECT_TRUE(window->grab().save(roadScreenshotPath(QStringLiteral("score-only-page")), "PNG"));

    Named<CPPushButton>(Named<QuizInfoBlock>(window, "QuizInfoBlock1"), "btnTopDone")->Push();
    ASSERT_TRUE(WaitFor([&] { return window.isNull() || window->isHidden(); }));
    ASSERT_TRUE(WaitFor(
        [] { return FrontWindow<winMainWindow>() != nullptr && FrontWindow<winMainWindow>()->isVisible(); }));
    EXPECT_EQ(quitRequests, 0);
}

} // namespace
