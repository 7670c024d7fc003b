// The download's road with the program's own windows on a virtual display, in process, against a
// hostile teacher's server on 127.0.0.1: the student connects with "--connect=" and the server
// answers with a decompression bomb, a block of zeros, a picture of 50 MB in small pieces, a
// record that never ends, a hundred thousand empty questions, word banks of a hundred thousand
// and a million words, a movie question on a machine without a sound server or a sound of 200 MB.
// Throughout, the work is watched as it goes in steps (support/SteppedWorkWatch.h): none of them
// large, with the event loop that serves the windows turning between them; the connecting window's
// Cancel ends the download at once, and what is no quiz (or no quiz the windows can show) ends in
// the download's message, after the connection has closed, which stands under a key held down as
// it comes up until the student's own key answers it. How long the loop waits for a step in
// these cases is hostile_road_bench's figure. The connecting window is saved as it stands during
// the download (build/test-screenshots/hostile-*.png).
#include "app/PellidorApp.h"
#include "app/display/ProgramOnLoopback.h"
#include "app/winMainWindow.h"
#include "peers/HostileBlocks.h"
#include "peers/TeacherServer.h"
#include "peers/WaitFor.h"
#include "platform/PlantedFaults.h"
#include "program/DesktopSession.h"
#include "questions/Movie.h"
#include "questions/questionRecord.h"
#include "questions/resource.h"
#include "questionview/MoviePlayer.h"
#include "questionview/QuestionContainer.h"
#include "quiz/Quiz.h"
#include "quiz/QuizBlockDecoder.h"
#include "session/ConnectionSocket.h"
#include "signin/winConnecting.h"
#include "streams/BackgroundInflater.h"
#include "streams/BlockLimits.h"
#include "support/FrontWindow.h"
#include "support/Named.h"
#include "support/SteppedWorkWatch.h"
#include "support/TestScreenshots.h"
#include "testwindow/TestPageLoader.h"
#include "testwindow/winTest.h"
#include "testwindow/winTestProgress.h"
#include "ui/CPEditFieldBig.h"
#include "ui/CPListboxSmall.h"
#include "ui/CPPushButton.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

using SteppedWork::Kind;
using TestPeers::WaitFor;

namespace {

// The most the decoder takes on in one step: a block inflated in one go (larger ones inflate in
// pieces on a thread of their own), or the bytes that arrived together, which the kernel's receive
// buffer of a few megabytes bounds.
constexpr qint64 kLargestReadingStep = QuizBlockDecoder::kMostInOneGo;

class HostileDownloadRoadTest : public ProgramOnLoopback
{
protected:
    void SetUp() override
    {
        ProgramOnLoopback::SetUp();
        // No name to ask: the road is about the download.
        server.Mode = 3;
        server.QuizBytesPerSecond = 200'000'000;
        // Every message box is read and dismissed.
        boxWatch.setInterval(20);
        QObject::connect(&boxWatch, &QTimer::timeout, &boxWatch, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(widget);
                if (box == nullptr || !box->isVisible() || box->property("roadSeen").toBool())
                    continue;
                box->setProperty("roadSeen", true);
                boxes.append(box->text() + box->informativeText());
                if (onBox)
                    onBox(box);
                else
                    QTimer::singleShot(0, box, [box] { box->accept(); });
            }
        });
        boxWatch.start();
    }

    void TearDown() override
    {
        boxWatch.stop();
        ProgramOnLoopback::TearDown();
    }

    // Connects as the command line does; the watch starts with it.
    void Connect()
    {
        watch = std::make_unique<SteppedWorkWatch>();
        App().Event_Open(QStringLiteral("pellidor --connect=127.0.0.1/Q1"));
    }

    // Saves the connecting window once the bar shows the download under way.
    void SaveConnectingWindowWhileDownloading(const QString& name)
    {
        QObject::connect(&connectingWatch, &QTimer::timeout, &connectingWatch, [this, name] {
            winConnecting* window = FrontWindow<winConnecting>();
            if (window == nullptr || !window->isVisible()
                || Named<QProgressBar>(window, "ProgressBar1")->maximum() != 1000
                || Named<QProgressBar>(window, "ProgressBar1")->value() <= 0)
                return;
            EXPECT_TRUE(window->grab().save(
                TestScreenshotPath(QStringLiteral("hostile-") + name + QStringLiteral(".png")), "PNG"));
            connectingWatch.stop();
        });
        connectingWatch.start(5);
    }

    // Waits until the download has ended: in a test window, or in a message on the start window.
    void WaitForTheEnd()
    {
        ASSERT_TRUE(WaitFor([this] { return FrontWindow<winTest>() != nullptr || !boxes.isEmpty(); }))
            << server.Transcript().join(QLatin1Char('|')).toStdString();
    }

    void ExpectTheDownloadsError()
    {
        ASSERT_EQ(boxes.size(), 1) << boxes.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(boxes.first().startsWith(QStringLiteral("Error While Loading Quiz")))
            << boxes.first().toStdString();
        EXPECT_TRUE(boxes.first().contains(QStringLiteral("(Error code: 0.)")))
            << boxes.first().toStdString();
        EXPECT_EQ(FrontWindow<winTest>(), nullptr);
        EXPECT_TRUE(WaitFor([] { return FrontWindow<winMainWindow>() != nullptr; })) << "back home";
        EXPECT_FALSE(server.Transcript().contains(QStringLiteral("OKAY:")));
    }

    QTimer boxWatch;
    QTimer connectingWatch;
    QStringList boxes;
    // Takes over each message box as it comes up, instead of dismissing it at once.
    std::function<void(QMessageBox*)> onBox;
    std::unique_ptr<SteppedWorkWatch> watch;
};

TEST_F(HostileDownloadRoadTest, ABombEndsInTheDownloadsMessageWhileTheWindowsAnswer)
{
    server.QuizOverride = TestPeers::CompressedAnnouncement(
        TestPeers::DeflateRepeated(0, 300 * 1024 * 1024), BlockLimits::kMaxBlockSize);
    Connect();
    WaitForTheEnd();
    ExpectTheDownloadsError();
    ExpectInSteps(Kind::kBlockReading, kLargestReadingStep,
        BlockLimits::kMaxBlockSize - 2 * BackgroundInflater::kPieceBytes, 10, "reading");
}

// The message of a refused block waits for the student's OK; the teacher's connection and the
// connecting window do not wait with it.
TEST_F(HostileDownloadRoadTest, ARefusedBombClosesTheConnectionWhileItsMessageIsUp)
{
    server.QuizOverride = TestPeers::CompressedAnnouncement(
        TestPeers::DeflateRepeated(0, 64 * 1024 * 1024), BlockLimits::kMaxBlockSize / 8);
    bool closedWhileUp = false;
    bool connectingGoneWhileUp = false;
    QTimer check;
    onBox = [&](QMessageBox* box) {
        // The box runs its own loop: the road looks at the connection from inside it.
        QElapsedTimer up;
        up.start();
        QObject::connect(&check, &QTimer::timeout, box, [&, box, up] {
            closedWhileUp = !server.Connections().first()->IsOpen();
            winConnecting* connecting = FrontWindow<winConnecting>();
            connectingGoneWhileUp = connecting == nullptr || !connecting->isVisible();
            if ((closedWhileUp && connectingGoneWhileUp) || up.elapsed() > TestPeers::Deadline(2000)) {
                check.stop();
                box->accept();
            }
        });
        check.start(20);
    };
    Connect();
    WaitForTheEnd();
    ExpectTheDownloadsError();
    EXPECT_TRUE(closedWhileUp) << "the teacher's connection closed before the student's OK";
    EXPECT_TRUE(connectingGoneWhileUp) << "the connecting window went before the student's OK";
}

// The message of a refused block is the program's, not the ended session's: it shows once the
// session has gone, its connecting window and its connection deleted, so that nothing of what the
// session's end disposes of runs inside the box's own loop; and what the loop still runs there (the
// deferred deletions, the events after them) leaves it standing until the student's OK.
TEST_F(HostileDownloadRoadTest, TheRefusalStandsOverTheEndOfItsSession)
{
    server.QuizOverride = TestPeers::CompressedAnnouncement(TestPeers::DeflateRepeated(0, 1 << 20), 1 << 20);
    Connect();
    QPointer<winConnecting> connecting = FrontWindow<winConnecting>();
    ASSERT_FALSE(connecting.isNull());
    QPointer<ConnectionSocket> connection;
    if (auto* session = dynamic_cast<DesktopSession*>(connecting->Session().get()))
        connection = session->Connection();
    ASSERT_FALSE(connection.isNull());
    bool sessionGoneBeforeTheBox = false;
    bool stoodThroughTheLoop = false;
    onBox = [&](QMessageBox* box) {
        sessionGoneBeforeTheBox = connection.isNull() && connecting.isNull();
        QPointer<QMessageBox> standing(box);
        QTimer::singleShot(0, box, [&stoodThroughTheLoop, standing] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            for (int round = 0; round < 10; ++round)
                QCoreApplication::processEvents();
            stoodThroughTheLoop = standing && standing->isVisible();
            if (standing)
                standing->accept();
        });
    };
    WaitForTheEnd();
    ExpectTheDownloadsError();
    EXPECT_TRUE(sessionGoneBeforeTheBox) << "the session's connection and connecting window were gone";
    EXPECT_TRUE(stoodThroughTheLoop);
}

// Counts the presses of a key that reach a window, before the window or anything of the program
// sees them.
class PressCounter : public QObject
{
public:
    PressCounter(QWidget* window, Qt::Key key)
        : QObject(window)
        , myWindow(window->windowHandle())
        , myKey(key)
    {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == myWindow && event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent*>(event)->key() == myKey)
            ++presses;
        return false;
    }

    int presses = 0;

private:
    QWindow* myWindow;
    Qt::Key myKey;
};

// The student's keyboard through the X server (xdotool types into the window that has the X
// keyboard, as a keyboard does).
bool xdotool(const QStringList& arguments)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), arguments);
    return xdotool.waitForFinished(TestPeers::Deadline(30000)) && xdotool.exitStatus() == QProcess::NormalExit
        && xdotool.exitCode() == 0;
}

// A key held down as the refusal comes up (Return, held on the X server since before the
// download began: a student's held key, a stuck one, a release that went astray) repeats into the
// box once the box has the keyboard, forty times a second. The box stands through the repeats and
// goes with the student's own press of the key.
TEST_F(HostileDownloadRoadTest, TheRefusalStandsUnderAKeyHeldSinceBeforeIt)
{
    server.QuizOverride = TestPeers::CompressedAnnouncement(TestPeers::DeflateRepeated(0, 1 << 20), 1 << 20);
    const QString returnKey = QStringLiteral("Return");
    ASSERT_TRUE(xdotool({ QStringLiteral("keydown"), returnKey }));
    auto released = qScopeGuard([&] { xdotool({ QStringLiteral("keyup"), returnKey }); });
    int repeatsInTheBox = 0;
    bool stoodThroughTheRepeats = false;
    bool answered = false;
    onBox = [&](QMessageBox* box) {
        QPointer<QMessageBox> standing(box);
        auto* counter = new PressCounter(box, Qt::Key_Return);
        // The box gets the X keyboard as a click on it would give it.
        const bool managed = !qEnvironmentVariableIsEmpty("PELLIDOR_TEST_WINDOW_MANAGER");
        const QString id = QString::number(box->winId());
        EXPECT_TRUE(WaitFor([&] {
            return standing.isNull() || QApplication::activeWindow() == standing
                || (xdotool({ managed ? QStringLiteral("windowactivate") : QStringLiteral("windowfocus"),
                        QStringLiteral("--sync"), id })
                    && QApplication::activeWindow() == standing);
        })) << "the box has the keyboard";
        // The X server's repeats of the held key, one after another, until some have reached the
        // box (or one took it down).
        EXPECT_TRUE(
            WaitFor([&] { return standing.isNull() || !standing->isVisible() || counter->presses >= 5; }));
        stoodThroughTheRepeats = standing && standing->isVisible();
        if (standing)
            repeatsInTheBox = counter->presses;
        // The student lets go of the key and presses it.
        released.dismiss();
        ASSERT_TRUE(xdotool({ QStringLiteral("keyup"), returnKey }));
        if (!standing)
            return;
        ASSERT_TRUE(xdotool({ QStringLiteral("key"), returnKey }));
        answered = WaitFor([&] { return standing.isNull() || !standing->isVisible(); });
        if (standing && standing->isVisible())
            standing->accept();
    };
    Connect();
    WaitForTheEnd();
    ExpectTheDownloadsError();
    EXPECT_TRUE(stoodThroughTheRepeats) << "the box went under the held key";
    EXPECT_GE(repeatsInTheBox, 5);
    EXPECT_TRUE(answered) << "the student's own Return answered the box";
}

TEST_F(HostileDownloadRoadTest, ABlockOfZerosIsNoQuiz)
{
    server.QuizOverride = TestPeers::CompressedAnnouncement(TestPeers::DeflateRepeated(0, 1 << 20), 1 << 20);
    Connect();
    WaitForTheEnd();
    ExpectTheDownloadsError();
    ExpectInSteps(Kind::kBlockReading, kLargestReadingStep, 1 << 20, 0, "reading");
}

TEST_F(HostileDownloadRoadTest, APictureOf50MegabytesInSmallPiecesOpensItsTest)
{
    const QByteArray picture = TestPeers::PictureBytes(50 * 1024 * 1024);
    const QByteArray raw = TestPeers::QuizWithPictureRecords(picture);
    server.QuizOverride = TestPeers::CompressedAnnouncement(TestPeers::Compress(raw), raw.size());
    SaveConnectingWindowWhileDownloading(QStringLiteral("large-picture"));
    Connect();
    WaitForTheEnd();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();
    QPointer<winTest> window = FrontWindow<winTest>();
    ASSERT_TRUE(window);
    ASSERT_EQ(window->TheQuiz()->Resources.size(), 1);
    EXPECT_TRUE(window->TheQuiz()->Resources.at(0)->mySoundMovieDAT == picture);
    ExpectInSteps(Kind::kBlockReading, kLargestReadingStep, raw.size(), 10, "reading");
}

// A hundred thousand questions of nothing (about 0.6 MB compressed): the page stands after its
// first screen with no window over it while the rest is still placed, Page Down moves it at once,
// only the panels near the view are made, and the windows answer throughout the loading, which
// takes seconds.
TEST_F(HostileDownloadRoadTest, AHundredThousandEmptyQuestionsGiveAPageThatAnswersWhileItLoads)
{
    Quiz quiz;
    quiz.name = QStringLiteral("Everything");
    for (int i = 0; i < 100000; ++i)
        quiz.AddQuestion()->questionType = questionRecord::kFirstType + i % questionRecord::kTypeCount;
    Serve(quiz);
    Connect();
    WaitForTheEnd();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();
    ExpectInSteps(Kind::kBlockReading, kLargestReadingStep, 1, 1, "reading");
    QPointer<winTest> window = FrontWindow<winTest>();
    ASSERT_TRUE(window);
    ASSERT_TRUE(WaitFor([&] {
        return window->QuestionPanel(0) != nullptr && window->isVisible()
            && QApplication::activeModalWidget() == nullptr;
    })) << "the loading window goes once the first screen stands";
    ASSERT_TRUE(window->TestLoadThread1()->IsRunning()) << "usable long before the page is placed";

    window->activateWindow();
    QScrollBar* bar = Named<QScrollBar>(window, "ScrollBar1");
    for (int press = 0; press < 5; ++press) {
        ASSERT_TRUE(WaitFor([&] { return bar->maximum() > bar->value(); }));
        const int before = bar->value();
        QTest::keyClick(window, Qt::Key_PageDown);
        EXPECT_GT(bar->value(), before) << press;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    // The page is placed by estimates, a question a step, and then measured, a batch of questions a
    // step, the loop turning between the steps. Every step ends its turn (the watch's slow machine)
    // over the first few thousand steps of each, which shows it; the rest goes at this machine's
    // pace, as two hundred thousand turns would cost the suite seconds.
    const auto loading = [&] { return window && window->TestLoadThread1()->IsRunning(); };
    const auto stepsTaken = [] { return SteppedWork::TallyOf(Kind::kPageLoading).steps; };
    const auto expectTurnsBetween = [&](qint64 from, const char* what) {
        ASSERT_TRUE(WaitFor([&] { return stepsTaken() >= from || !loading(); }, 60000)) << what;
        SteppedWork::SetOneStepATurnForTesting(true);
        const SteppedWork::Tally start = SteppedWork::TallyOf(Kind::kPageLoading);
        ASSERT_TRUE(WaitFor([&] { return stepsTaken() >= start.steps + 2000 || !loading(); }, 60000)) << what;
        const SteppedWork::Tally end = SteppedWork::TallyOf(Kind::kPageLoading);
        SteppedWork::SetOneStepATurnForTesting(false);
        EXPECT_GE(end.steps - start.steps, 2000) << what;
        EXPECT_GE(end.turns - start.turns, (end.steps - start.steps) / 3) << what << ": turns between steps";
    };
    if (PlantedFaults::SeamsCompiledIn()) {
        expectTurnsBetween(0, "placing");
        expectTurnsBetween(100000, "measuring");
    }
    // Every question is placed; the panels made follow the screen, not the quiz. Measuring the
    // rest exactly would take this machine's time and show nothing more.
    ASSERT_TRUE(WaitFor([&] { return window->QuestionPanelCount() == 100000; }, 60000));
    EXPECT_LT(window->MadeQuestionPanels().size(), 300) << "of " << window->QuestionPanelCount() << " placed";
    if (PlantedFaults::SeamsCompiledIn()) {
        EXPECT_GE(stepsTaken(), 100000);
    }

    // Closing the window while the page is still measured ends the loader.
    EXPECT_TRUE(window->CloseMyself());
    EXPECT_TRUE(WaitFor([&] { return !window || !window->TestLoadThread1()->IsRunning(); }));
}

// A word bank of a hundred thousand words, the most a quiz may have: the page stands and
// answers while the words are gathered, sorted and listed; typing an answer, clicking a word and
// typing in the list to find a word each answer at once among them.
TEST_F(HostileDownloadRoadTest, TheLargestWordBankFillsWhileThePageAnswers)
{
    // With the question's answer, the most words a quiz may have.
    constexpr int kWords = Quiz::kMostWordBankWords - 1;
    {
        const QByteArray raw = TestPeers::QuizWithWordBankRecords(kWords);
        server.QuizOverride = TestPeers::CompressedAnnouncement(TestPeers::Compress(raw), raw.size());
    }
    Connect();
    ASSERT_TRUE(WaitFor([] { return FrontWindow<winTest>() != nullptr; }));
    QPointer<winTest> window = FrontWindow<winTest>();
    auto* list = Named<CPListboxSmall>(window, "lstWordBank");
    ASSERT_TRUE(WaitFor([&] { return window->QuestionPanel(0) != nullptr && window->isVisible(); }));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();

    // While the list fills, an answer is typed; the word bank follows each key.
    CPEditFieldBig* field = window->QuestionPanel(0)->fldAnswer();
    window->activateWindow();
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClicks(field, QStringLiteral("zz"));
    EXPECT_EQ(field->text(), QStringLiteral("zz"));
    ASSERT_TRUE(WaitFor([&] { return list->ListCount() == kWords + 1; }, 60000)) << list->ListCount();

    // A click on the last word puts it into the field.
    QTreeWidgetItem* lastWord = list->topLevelItem(kWords);
    list->scrollToItem(lastWord);
    TestPeers::RunPendingEvents();
    const QRect last = list->visualItemRect(lastWord);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, last.topLeft() + QPoint(3, last.height() / 2));
    EXPECT_EQ(field->text(), lastWord->text(0));
    // Typing in the list brings the first word from there into view.
    list->setFocus();
    QTest::keyClicks(list, QStringLiteral("zz"));
    TestPeers::RunPendingEvents();
    // Gathered, sorted and listed a few thousand words a step at most, the loop turning between.
    ExpectInSteps(Kind::kWordBank, 4096, 3 * kWords, 20, "word_bank");
    ExpectInSteps(Kind::kBlockReading, kLargestReadingStep, 1, 1, "reading");

    ASSERT_TRUE(list->currentItem());
    EXPECT_EQ(list->currentItem()->text(0), QStringLiteral("zz"));
    EXPECT_TRUE(list->viewport()->rect().intersects(list->visualItemRect(list->currentItem())));
    // Every number once, and "apple", in dictionary order.
    EXPECT_EQ(list->Cell(0, 0), QStringLiteral("0"));
    EXPECT_EQ(lastWord->text(0), QStringLiteral("zzz"));
    for (int row = 1; row <= kWords; ++row)
        ASSERT_LT(list->Cell(row - 1, 0).compare(list->Cell(row, 0), Qt::CaseInsensitive), 0) << row;
}

// A word bank of a million words (2.5 MB compressed) is more than the test window can list: the
// download ends in its message, and the windows answer throughout.
TEST_F(HostileDownloadRoadTest, AMillionWordBankIsRefusedWhileTheWindowsAnswer)
{
    {
        const QByteArray raw = TestPeers::QuizWithWordBankRecords(1000000);
        server.QuizOverride = TestPeers::CompressedAnnouncement(TestPeers::Compress(raw), raw.size());
    }
    Connect();
    WaitForTheEnd();
    ExpectTheDownloadsError();
    ExpectInSteps(Kind::kBlockReading, kLargestReadingStep, 1, 1, "reading");
}

// A question with a movie, on a machine without a sound server: the media framework, which the
// first player would start on the thread of the windows, starts beside them, and the page goes on
// answering while it does.
TEST_F(HostileDownloadRoadTest, AMovieQuestionWithoutASoundServerLeavesThePageAnswering)
{
    // No sound server, wherever the test runs: none where the sound client looks, and none it
    // may start.
    QTemporaryDir noServer;
    ASSERT_TRUE(noServer.isValid());
    QFile clientSettings(noServer.filePath(QStringLiteral("client.conf")));
    ASSERT_TRUE(clientSettings.open(QIODevice::WriteOnly));
    clientSettings.write("autospawn = no\n");
    clientSettings.close();
    qputenv("PULSE_RUNTIME_PATH", noServer.path().toUtf8());
    qputenv("PULSE_CLIENTCONFIG", clientSettings.fileName().toUtf8());
    qunsetenv("PULSE_SERVER");
    Quiz quiz;
    TestPeers::MakeMovieQuiz(quiz);
    Serve(quiz);
    Connect();
    ASSERT_TRUE(WaitFor([] { return FrontWindow<winTest>() != nullptr; }));
    QPointer<winTest> window = FrontWindow<winTest>();
    ASSERT_TRUE(WaitFor([&] { return !window->TestLoadThread1()->IsRunning(); }));
    // The movie opens beside the page, once the media framework is set up beside the windows.
    const std::shared_ptr<resource> shown = window->TheQuiz()->Questions.at(1)->resources.at(0);
    ASSERT_TRUE(WaitFor([&] {
        return shown->mySoundMovie() && shown->mySoundMovie()->Opened() != ::Movie::Opening::NotYet;
    }));
    TestPeers::RunPendingEvents();
    EXPECT_TRUE(LoopAnswers());
    qunsetenv("PULSE_RUNTIME_PATH");
    qunsetenv("PULSE_CLIENTCONFIG");
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();
    // The movie's file written and its panel made in steps of the page's loader.
    ExpectInSteps(Kind::kTemporaryCopy, resource::kWriteStepBytes,
        quiz.Questions.at(1)->resources.at(0)->mySoundMovieDAT.size(), 0, "movie_file");
    ExpectInSteps(Kind::kPageLoading, 1, 1, 0, "loading");

    ASSERT_NE(window->QuestionPanel(0), nullptr);
    auto* player = Named<MoviePlayer>(window->QuestionPanel(0), "MoviePlayer1");
    if (!player->CurrentMovie())
        GTEST_SKIP() << "no media backend reads Y4M files here";
    EXPECT_EQ(player->NaturalSize(), QSize(32, 24));
}

// A sound of 200 MB, the quiz's own attachment: its temporary file is written a few megabytes a
// turn while the windows answer, and the page opens with it whole.
TEST_F(HostileDownloadRoadTest, ASoundOf200MegabytesIsWrittenWhileTheWindowsAnswer)
{
    constexpr qint64 kSound = qint64(200) * 1024 * 1024;
    server.QuizOverride = TestPeers::QuizWithSilenceAnnouncement(kSound, true);
    Connect();
    ASSERT_TRUE(WaitFor([] { return FrontWindow<winTest>() != nullptr; }, 60000));
    QPointer<winTest> window = FrontWindow<winTest>();
    ASSERT_TRUE(WaitFor([&] { return !window->TestLoadThread1()->IsRunning(); }, 60000));
    TestPeers::RunPendingEvents();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();
    // Written a few megabytes a step, the loop turning between.
    ExpectInSteps(Kind::kTemporaryCopy, resource::kWriteStepBytes, kSound,
        kSound / resource::kWriteStepBytes - 1, "sound_file");
    ExpectInSteps(Kind::kBlockReading, kLargestReadingStep, kSound, 10, "reading");
    EXPECT_EQ(winTestProgress::Find(), nullptr) << "the loading window has gone";

    ASSERT_EQ(window->TheQuiz()->Resources.size(), 1);
    const std::shared_ptr<::Movie> written = window->TheQuiz()->Resources.at(0)->mySoundMovie();
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(QFileInfo(written->FilePath()).size(), TestPeers::WaveHeader(kSound).size() + kSound);
}

// Cancel in the connecting window, pressed while the program is busy with half of a record that
// never ends: the download ends at once and the start window comes back.
TEST_F(HostileDownloadRoadTest, CancelEndsARecordWithoutEndAtOnce)
{
    const QByteArray endless = TestPeers::DeflateRepeated('A', 200 << 20);
    const QByteArray all = TestPeers::CompressedAnnouncement(endless, 200 << 20);
    const qsizetype half = all.indexOf("\r\n") + 2 + endless.size() / 2;
    server.OnLine = [&](TestPeers::TeacherConnection& connection, const QString& code, const QString&) {
        if (code != QLatin1String("REQZ"))
            return false;
        connection.SendRaw("QMDE:3\r\n" + all.left(half));
        return true;
    };
    SaveConnectingWindowWhileDownloading(QStringLiteral("endless-record"));
    Connect();
    QPointer<winConnecting> connecting;
    ASSERT_TRUE(WaitFor([&] {
        connecting = FrontWindow<winConnecting>();
        return connecting && Named<QProgressBar>(connecting, "ProgressBar1")->value() > 0;
    }));
    // A few turns of the loop with the half block on its way through the decoder.
    for (int turn = 0; turn < 5; ++turn)
        ASSERT_TRUE(LoopAnswers());

    // The click stops the inflating where it is, whatever is left of the block: two pieces may
    // wait for the reader and one be under way, and nothing more is inflated.
    const qint64 inflatedBefore = SteppedWork::TallyOf(Kind::kBlockInflating).steps;
    QTest::mouseClick(Named<CPPushButton>(connecting, "btnCancel"), Qt::LeftButton);
    EXPECT_LE(SteppedWork::TallyOf(Kind::kBlockInflating).steps - inflatedBefore, 3);
    ASSERT_TRUE(WaitFor([&] {
        return (!connecting || !connecting->isVisible()) && FrontWindow<winMainWindow>() != nullptr
            && !server.Connections().first()->IsOpen();
    })) << "the download ended and the start window came back";
    ExpectInSteps(Kind::kBlockReading, kLargestReadingStep, 1, 1, "reading");
    TestPeers::RunPendingEvents();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(FrontWindow<winTest>(), nullptr);
}

} // namespace
