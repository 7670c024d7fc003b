// The results are sent when the teacher's machine has acknowledged them. The road in process on a
// virtual display, with the program's own routes, windows and dialogs, against the test teacher's
// server on 127.0.0.1 that goes silent as a teacher behind a dropped line does (it reads nothing
// more and closes nothing; its small receive buffer leaves a long essay unacknowledged):
// - Done while it is silent: Ctrl+Q is refused while the answers go out, the upload fails once
//   nothing more is acknowledged for the stall limit ("Results Not Sent", not the results page),
//   the teacher comes back and Send Again delivers every answer, once;
// - the same with Stop Taking Quiz;
// - a teacher silent for less than the stall limit: the upload waits for it and completes, with
//   one results block, and only then the results page.
// The boxes are saved in build/test-screenshots/unacknowledged-*.png.
#include "app/PellidorApp.h"
#include "app/PellidorGlobal.h"
#include "app/display/ProgramOnLoopback.h"
#include "app/winMainWindow.h"
#include "peers/DiscoveryAnnouncer.h"
#include "peers/TeacherServer.h"
#include "peers/WaitFor.h"
#include "program/DesktopSessionRoutes.h"
#include "questions/questionRecord.h"
#include "questionview/QuestionContainer.h"
#include "questionview/QuestionContainerElements.h"
#include "quiz/Quiz.h"
#include "session/ConnectionSocket.h"
#include "signin/SignInRoadDriver.h"
#include "signin/winSendProgress.h"
#include "streams/SmartWriteBuffer.h"
#include "students/studentRecord.h"
#include "support/BuiltTestWindow.h"
#include "support/FrontWindow.h"
#include "support/Named.h"
#include "support/TestScreenshots.h"
#include "testwindow/TestPageLoader.h"
#include "testwindow/winTest.h"
#include "ui/CPEditFieldBig.h"
#include "ui/CPPushButton.h"
#include "ui/TextArea.h"
#include "util/General.h"
#include "util/gui/GeneralDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>
#include <functional>
#include <gtest/gtest.h>

using TestPeers::WaitFor;

namespace {

QString unacknowledgedScreenshotPath(const QString& name)
{
    return TestScreenshotPath(QStringLiteral("unacknowledged-") + name + QStringLiteral(".png"));
}

// A long essay of made-up words, the same every time: it compresses no better than prose, so
// its block is far longer than what the kernels of both ends hold for a silent teacher.
QString longEssay()
{
    QString essay;
    quint32 seed = 52;
    while (essay.size() < 120 * 1024) {
        seed = seed * 1664525U + 1013904223U;
        const int length = 2 + static_cast<int>((seed >> 24) % 8);
        for (int i = 0; i < length; ++i) {
            seed = seed * 1664525U + 1013904223U;
            essay += QChar(u'a' + static_cast<char16_t>((seed >> 24) % 26));
        }
        essay += (seed & 0x7000) == 0 ? QStringLiteral(". ") : QStringLiteral(" ");
    }
    return essay;
}

// A fill-in question, a multiple-choice question and an essay, in their own order; the results
// page shows the score while the teacher's switch of the graded answers is off.
QByteArray silentRoadQuiz()
{
    Quiz quiz;
    quiz.name = QStringLiteral("Silent Road");
    quiz.hideDesktop = false;
    quiz.giveRandomOrder = false;
    quiz.MCRandom = false;
    quiz.showStudentsResults = true;
    quiz.onlyShowScore = false;
    const auto blank = quiz.AddQuestion();
    blank->questionType = questionRecord::kFillInTheBlank;
    blank->question = QStringLiteral("The capital of France is ____.");
    blank->TACorrectAnswer = QStringLiteral("Paris");
    const auto choice = quiz.AddQuestion();
    choice->questionType = questionRecord::kMultipleChoice;
    choice->question = QStringLiteral("Which planet is closest to the sun?");
    choice->SetChoice(1, QStringLiteral("Venus"));
    choice->SetChoice(2, QStringLiteral("Mercury"));
    choice->MCCorrectAnswer = 2;
    const auto essay = quiz.AddQuestion();
    essay->questionType = questionRecord::kEssay;
    essay->question = QStringLiteral("Write as much as you can about the sea.");
    SmartWriteBuffer buffer;
    quiz.writeQuizToStream(buffer, true, nullptr);
    return buffer.GetBinaryData(true);
}

class UnacknowledgedResultsRoad : public ProgramOnLoopback
{
protected:
    void SetUp() override
    {
        ProgramOnLoopback::SetUp();
        // Set on the listening socket before the program connects.
        server.SetReceiveBufferSize(4096);
        server.QuizList = QStringLiteral("Silent Road;SR-1");
        server.QuizRecords = silentRoadQuiz();
        boxWatch.setInterval(50);
        QObject::connect(&boxWatch, &QTimer::timeout, &boxWatch, [this] { AnswerBoxes(); });
        boxWatch.start();
    }

    void TearDown() override
    {
        boxWatch.stop();
        ProgramOnLoopback::TearDown();
        qunsetenv("PELLIDOR_RESULTS_STALL_SECONDS");
    }

    // The results upload's stall limit: seconds on a quiet machine, longer on a busy one as the
    // tests' deadlines are, where a loaded machine could keep the upload from moving as long.
    static void SetStallLimit(int seconds)
    {
        qputenv("PELLIDOR_RESULTS_STALL_SECONDS", QByteArray::number(seconds * TestPeers::TimeFactor()));
    }

    // Signs in from the start window with a typed name and answers every question, the essay at
    // length. The test window, its page built and answered.
    winTest* SignInAndAnswer()
    {
        App().Event_Open(QStringLiteral("pellidor"));
        winMainWindow* start = FrontWindow<winMainWindow>();
        if (start == nullptr)
            return nullptr;
        Named<CPEditFieldBig>(start, "fldServerAddress")->setText(QStringLiteral("127.0.0.1/SR-1"));
        driver.TypeName(QStringLiteral("Ann Lee"), QString());
        Named<CPPushButton>(start, "btnConnect")->Push();
        winTest* window = WaitForBuiltTestWindow();
        if (window == nullptr || window->QuestionPanelCount() != 3)
            return nullptr;
        const QList<QuestionContainer*> panels = window->MadeQuestionPanels();
        panels.at(0)->fldAnswer()->setText(QStringLiteral("Paris"));
        Named<QuestionContainerElements::radChoice>(panels.at(1), "radChoice", 1)->click();
        Named<TextArea>(panels.at(2), "fldEssay")->setPlainText(essay);
        const bool answered = WaitFor([&] {
            return std::none_of(panels.begin(), panels.end(), [](auto* p) { return p->IsUnanswered(); });
        });
        return answered ? window : nullptr;
    }

    // The next box whose text holds `text` is answered with the button of that caption, after
    // `before` has run and the box's picture is saved.
    void Expect(const QString& text, const QString& button, const QString& picture,
        std::function<void()> before = nullptr)
    {
        expected.append({ text, button, picture, std::move(before) });
    }

    // Every box that comes up is recorded and answered as expected; an unexpected one fails the
    // test and is dismissed, so that none is left waiting for a click.
    void AnswerBoxes()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (box == nullptr || !box->isVisible() || box->property("unacknowledgedSeen").toBool())
                continue;
            box->setProperty("unacknowledgedSeen", true);
            const QString text = box->text() + QLatin1Char('\n') + box->informativeText();
            boxes.append(text);
            boxTimes.append(sinceDone.isValid() ? sinceDone.elapsed() : -1);
            qsizetype at = 0;
            while (at < expected.size() && !text.contains(expected.at(at).text))
                ++at;
            if (at == expected.size()) {
                ADD_FAILURE() << "unexpected box: " << text.toStdString();
                box->reject();
                continue;
            }
            const ExpectedBox answer = expected.takeAt(at);
            if (answer.before)
                answer.before();
            // Drawn before its picture is taken.
            QTimer::singleShot(300, box, [box, answer] {
                EXPECT_TRUE(box->grab().save(unacknowledgedScreenshotPath(answer.picture), "PNG"));
                for (QAbstractButton* button : box->buttons()) {
                    // A standard button's caption carries its mnemonic ("&OK").
                    if (QString(button->text()).remove(QLatin1Char('&')) == answer.button) {
                        button->click();
                        return;
                    }
                }
                ADD_FAILURE() << "no button " << answer.button.toStdString();
                box->reject();
            });
        }
    }

    // Presses Ctrl+Q once in the sending window, as soon as it stands.
    void QuitWhileSending()
    {
        auto* press = new QTimer(&boxWatch);
        press->setInterval(50);
        QObject::connect(press, &QTimer::timeout, press, [this, press] {
            winSendProgress* sending = FrontWindow<winSendProgress>();
            if (sending == nullptr || !sending->isVisible())
                return;
            press->stop();
            press->deleteLater();
            quitPressedWhileGoingOut = ConnectionSocket::ResultsGoingOut();
            QTest::keyClick(sending, Qt::Key_Q, Qt::ControlModifier);
        });
        press->start();
    }

    // The server decoded one results block, on a connection after the first when the first upload
    // failed, and it holds every answer.
    void ExpectEveryAnswerOnce(bool onALaterConnection)
    {
        ASSERT_TRUE(WaitFor([&] { return server.BlockCount() >= 1; }));
        TestPeers::RunPendingEvents();
        const QList<std::shared_ptr<Quiz>> uploads = server.DecodedUploads();
        ASSERT_EQ(uploads.size(), 1);
        ASSERT_TRUE(uploads.at(0));
        ASSERT_EQ(uploads.at(0)->StudentCount(), 1);
        const auto sent = uploads.at(0)->Student(1);
        EXPECT_EQ(TestPeers::StudentName(*sent), QStringLiteral("Ann Lee"));
        EXPECT_EQ(sent->TAAnswerGiven(1), QStringLiteral("Paris"));
        EXPECT_EQ(sent->MCAnswerGiven(2), 2);
        EXPECT_EQ(sent->TGAnswerGiven(3), essay);
        EXPECT_EQ(server.Connections().first()->Blocks.isEmpty(), onALaterConnection);
        if (onALaterConnection) {
            EXPECT_TRUE(server.Connections().last()->Lines.contains(QStringLiteral("RECO:")));
        }
    }

    struct ExpectedBox
    {
        QString text;
        QString button;
        QString picture;
        std::function<void()> before;
    };

    SignInRoad::SheetDriver driver;
    QString essay = longEssay();
    QTimer boxWatch;
    QList<ExpectedBox> expected;
    QStringList boxes;
    QList<qint64> boxTimes;
    QElapsedTimer sinceDone;
    bool quitPressedWhileGoingOut = false;
};

TEST_F(UnacknowledgedResultsRoad, DoneWhileTheTeacherIsSilentFailsAndSendAgainDeliversOnce)
{
    SetStallLimit(2);
    QPointer<winTest> window = SignInAndAnswer();
    ASSERT_TRUE(window) << server.Transcript().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(driver.Done());

    // The line drops without a word: the teacher reads nothing more.
    server.GoSilent();
    bool resultsPageWhileSilent = true;
    bool answersKeptWhileSilent = false;
    Expect(PellidorApp::kApp_QuitRefusedSending(), QStringLiteral("OK"), QStringLiteral("quit-refused"));
    Expect(ConnectionSocket::kConnectionSocket_ErrorSendingResults(), QStringLiteral("OK"),
        QStringLiteral("send-failed"), [&] {
            resultsPageWhileSilent = window && !Named<CPStaticTextBig>(window, "lblWait")->isHidden();
            answersKeptWhileSilent = window && window->HoldsUnsentAnswers();
        });
    // The teacher is back before the student sends again.
    Expect(winTest::kTestWindow_NotSent(), winTest::kTestWindow_NotSentSendAgain(),
        QStringLiteral("not-sent"), [&] { server.SpeakAgain(); });
    QuitWhileSending();
    sinceDone.start();
    Named<CPPushButton>(window, "btnDone")->Push();

    EXPECT_TRUE(expected.isEmpty()) << "every expected box came";
    ASSERT_EQ(boxes.size(), 3) << boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(boxes.at(0).contains(PellidorApp::kApp_QuitRefusedSending()));
    EXPECT_TRUE(quitPressedWhileGoingOut);
    EXPECT_EQ(quitRequests, 0);
    // The code and its number on one line, whole: its words joined by no-break spaces.
    EXPECT_TRUE(boxes.at(1).contains(
        QString::fromUtf16(u"(Error code: WRITING\u00A0Not\u00A0all\u00A0data\u00A0sent\u00A00.)")))
        << boxes.at(1).toStdString();
    EXPECT_GE(boxTimes.at(1), TestPeers::Deadline(2000)) << "not before the stall limit";
    EXPECT_FALSE(resultsPageWhileSilent) << "no results page while the answers had not arrived";
    EXPECT_TRUE(answersKeptWhileSilent);

    ExpectEveryAnswerOnce(true);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->HasEnded());
    EXPECT_FALSE(window->HoldsUnsentAnswers());
    EXPECT_FALSE(Named<CPStaticTextBig>(window, "lblWait")->isHidden())
        << "the results page, once the answers arrived";
    EXPECT_TRUE(window->grab().save(unacknowledgedScreenshotPath(QStringLiteral("results-page")), "PNG"));
    EXPECT_EQ(quitRequests, 0);
}

TEST_F(UnacknowledgedResultsRoad, StopWhileTheTeacherIsSilentFailsAndSendAgainDeliversOnce)
{
    SetStallLimit(2);
    QPointer<winTest> window = SignInAndAnswer();
    ASSERT_TRUE(window) << server.Transcript().join(QLatin1Char('|')).toStdString();

    server.GoSilent();
    bool closedWhileSilent = true;
    Expect(winTest::kTestWindow_StopQuizExplainPellidor(), winTest::kTestWindow_StopQuizStop(),
        QStringLiteral("stop-asked"));
    Expect(ConnectionSocket::kConnectionSocket_ErrorSendingResults(), QStringLiteral("OK"),
        QStringLiteral("stop-send-failed"), [&] { closedWhileSilent = !window || window->isHidden(); });
    Expect(winTest::kTestWindow_NotSent(), winTest::kTestWindow_NotSentSendAgain(),
        QStringLiteral("stop-not-sent"), [&] { server.SpeakAgain(); });
    sinceDone.start();
    Named<CPPushButton>(window, "btnStop")->Push();

    EXPECT_TRUE(expected.isEmpty()) << "every expected box came";
    ASSERT_EQ(boxes.size(), 3) << boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_GE(boxTimes.at(1), TestPeers::Deadline(2000)) << "not before the stall limit";
    EXPECT_FALSE(closedWhileSilent) << "the window kept the answers while they had not arrived";
    ExpectEveryAnswerOnce(true);
    // Sent, the stopped quiz closes, and a start window stands.
    ASSERT_TRUE(WaitFor([&] { return window.isNull() || window->isHidden(); }));
    ASSERT_TRUE(WaitFor(
        [] { return FrontWindow<winMainWindow>() != nullptr && FrontWindow<winMainWindow>()->isVisible(); }));
    EXPECT_EQ(quitRequests, 0);
}

TEST_F(UnacknowledgedResultsRoad, ATeacherSilentForLessThanTheStallLimitGetsOneUpload)
{
    // The default stall limit of 20 seconds; the teacher is silent for a second or more.
    SetStallLimit(20);
    QPointer<winTest> window = SignInAndAnswer();
    ASSERT_TRUE(window) << server.Transcript().join(QLatin1Char('|')).toStdString();

    server.GoSilent();
    bool resultsPageWhileSilent = true;
    bool sendingWhileSilent = false;
    // The teacher is silent for a second at least, and until the program waits on it with the
    // sending window standing: not for a set time alone, within which a slow machine may not yet
    // have begun to send. Ten seconds without the sending window end the silence all the same,
    // within the stall limit (the check then fails).
    QElapsedTimer silence;
    silence.start();
    QTimer speakAgain;
    speakAgain.setInterval(50);
    QObject::connect(&speakAgain, &QTimer::timeout, &server, [&] {
        sendingWhileSilent = FrontWindow<winSendProgress>() != nullptr && ConnectionSocket::ResultsGoingOut();
        if (silence.elapsed() < 1000 || (!sendingWhileSilent && silence.elapsed() < 10000))
            return;
        speakAgain.stop();
        resultsPageWhileSilent = window && !Named<CPStaticTextBig>(window, "lblWait")->isHidden();
        server.SpeakAgain();
    });
    speakAgain.start();
    Named<CPPushButton>(window, "btnDone")->Push();

    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(resultsPageWhileSilent);
    EXPECT_TRUE(sendingWhileSilent) << "the sending window stood while the teacher was silent";
    ExpectEveryAnswerOnce(false);
    EXPECT_EQ(server.Connections().size(), 1);
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->HoldsUnsentAnswers());
    EXPECT_FALSE(Named<CPStaticTextBig>(window, "lblWait")->isHidden()) << "the results page";
}

} // namespace
