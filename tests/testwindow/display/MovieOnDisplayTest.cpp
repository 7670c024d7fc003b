// Movies on a real (virtual) X display. A movie that never finishes loading: the student's wheel
// and keys come through the X server, queued as a keyboard and mouse queue them, while the movie's
// question is made again as it comes into view; nothing waits for the movie, and the keys land at
// once. The first movie's shared graphics context, which the program holds back at start, is made
// beside the windows' thread where the platform says OpenGL works there, else by the windows'
// thread; a making that never ends does not hold the windows.
#include "../TestWindowSupport.h"
#include "peers/HostileBlocks.h"
#include "peers/WaitFor.h"
#include "platform/PlantedFaults.h"
#include "platform/gui/SharedGraphicsContext.h"
#include "questions/resource.h"
#include "questionview/MovieContainer.h"
#include "questionview/MoviePlayer.h"
#include "questionview/QuestionContainer.h"
#include "questionview/RecordingPlayback.h"
#include "support/Named.h"
#include "support/SteppedWorkWatch.h"
#include "ui/CPEditFieldBig.h"

#include <QOpenGLContext>
#include <QProcess>
#include <QScrollBar>
#include <QTest>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

// Qt's getter of the shared context, which QtGui exports without a public header.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
QT_END_NAMESPACE

namespace {

class MovieOnDisplayTest : public TestWindowTest
{
protected:
    void SetUp() override
    {
        TestWindowTest::SetUp();
        // The display's own screen.
        winTest::SetScreenForTesting(std::nullopt);
        // The media framework never tells whether a movie opened.
        playback = RecordingPlayback::Install();
        playback->holdOpenings = true;
    }
    void TearDown() override
    {
        TestWindowTest::TearDown();
        MoviePlayback::SetFactory(nullptr);
    }

    std::shared_ptr<RecordingPlayback::Shared> playback;
};

// What the student does through the X server (xdotool): the events wait there, and in the
// program's queue, until the event loop takes them.
bool xdotool(const QStringList& arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

// The student, at the end of the page with the keyboard in the last answer, turns the wheel back
// to the top, where the movie's question is made again as it comes into view, and types on at
// once. The keys land while the movie is still opening, which it never finishes: nothing waits
// for it, and the loop goes on turning.
TEST_F(MovieOnDisplayTest, AMovieThatNeverLoadsComesIntoViewWithoutHoldingTheKeys)
{
    auto moving = AddQuestion(questionRecord::kFillInTheBlank, QStringLiteral("What moves?"));
    auto movie = std::make_shared<resource>();
    movie->type = resource::kSoundMovie;
    movie->originalName = QStringLiteral("clip.mov");
    movie->mySoundMovieDAT = QByteArray("movie bytes");
    moving->resources.append(movie);
    for (int i = 0; i < 20; ++i)
        AddQuestion(questionRecord::kEssay, QStringLiteral("Essay %1.").arg(i + 1));
    AddQuestion(questionRecord::kFillInTheBlank, QStringLiteral("The last question?"));
    auto* window = new winTest;
    window->ShowFor(quiz, student, false, nullptr);
    RunLoader(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, TestPeers::Deadline(5000)));
    ASSERT_TRUE(xdotool(
        { QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window->winId()) }));
    ASSERT_TRUE(TestPeers::WaitFor([&] { return window->isActiveWindow(); }));

    auto* bar = Named<QScrollBar>(window, "ScrollBar1");
    const int32_t count = window->QuestionPanelCount();
    ASSERT_EQ(count, 22);
    bar->setValue(bar->maximum());
    TestPeers::RunPendingEvents();
    ASSERT_NE(window->QuestionPanel(count - 1), nullptr);
    auto* field = Named<CPEditFieldBig>(window->QuestionPanel(count - 1), "fldAnswer");
    field->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), field);
    // Without the keyboard, the movie's question is let go far from the view.
    bar->setValue(bar->maximum() - 20);
    TestPeers::RunPendingEvents();
    ASSERT_EQ(window->QuestionPanel(0), nullptr);
    const qsizetype openings = playback->log.count(QStringLiteral("Open held"));

    // Wheel and keys wait in the X server and the program's queue while xdotool runs.
    const QPoint over = bar->mapToGlobal(bar->rect().center());
    const int notches = bar->maximum() / 20 + 1;
    ASSERT_TRUE(xdotool({ QStringLiteral("mousemove"), QString::number(over.x()), QString::number(over.y()),
        QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(notches),
        QStringLiteral("--delay"), QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("type"),
        QStringLiteral("--delay"), QStringLiteral("1"), QStringLiteral("wings") }));
    ASSERT_TRUE(TestPeers::WaitFor([&] { return field->text() == QStringLiteral("wings"); }))
        << field->text().toStdString();
    EXPECT_EQ(bar->value(), 0);
    QuestionContainer* panel = window->QuestionPanel(0);
    ASSERT_NE(panel, nullptr) << "made as it came into view";
    EXPECT_EQ(playback->log.count(QStringLiteral("Open held")), openings + 1);
    // Some turns more with the movie still loading.
    for (int turn = 0; turn < 20; ++turn)
        ASSERT_TRUE(LoopAnswers());
    EXPECT_EQ(QApplication::focusWidget(), field);

    // Its panel stands at its first size with an empty player, as a movie that does not open.
    ASSERT_EQ(panel->resources.size(), 1);
    EXPECT_EQ(panel->resources.at(0)->height(), MovieContainer::kInitialHeight);
    EXPECT_FALSE(Named<MoviePlayer>(panel->resources.at(0), "MoviePlayer1")->CurrentMovie());
}

// The program holds the shared OpenGL context back at start (these tests' application makes it at
// start; the test puts the program's placeholder in its place). A movie's panel, as the page's
// loader builds it, waits in turns until the context is made on a thread of its own where the
// platform says OpenGL works beside the windows' thread: the windows' thread only puts it in
// place, where making it would take a tenth of a second (the display's OpenGL driver loaded and
// set up). Where the platform says no, the windows' thread makes it as the movie's panel asks.
// Either way a video output then shares its drawing through it.
TEST_F(MovieOnDisplayTest, TheFirstMovieHasTheSharedGraphicsContextMadeBesideTheWindowsWhereOpenGLWorksThere)
{
    if (!PlantedFaults::SeamsCompiledIn())
        GTEST_SKIP() << "this build has no seams to hold the context back";
    MoviePlayback::SetFactory(nullptr);
    struct Case
    {
        const char* platform;
        std::optional<bool> threadedOpenGL;
    };
    // The display's own answer, and each answer the platform may give.
    const Case cases[]
        = { { "this display", std::nullopt }, { "threaded OpenGL", true }, { "no threaded OpenGL", false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.platform);
        const bool beside = c.threadedOpenGL.value_or(QOpenGLContext::supportsThreadedOpenGL());
        SharedGraphicsContext::PostponeForTesting();
        SharedGraphicsContext::AnswerThreadedOpenGLForTesting(c.threadedOpenGL);
        struct Restore
        {
            ~Restore() { SharedGraphicsContext::RestoreForTesting(); }
        } restore;
        ASSERT_FALSE(qt_gl_global_share_context()->isValid()) << "the placeholder stands";

        ASSERT_TRUE(TestPeers::WaitFor([] { return MoviePlayback::Ready(std::chrono::milliseconds(1)); }));
        // What the first video output does as it is made.
        SharedGraphicsContext::Ensure();
        QOpenGLContext* shared = qt_gl_global_share_context();
        ASSERT_NE(shared, nullptr);
        EXPECT_TRUE(shared->isValid()) << "made, on a display with OpenGL";
        EXPECT_EQ(shared->thread(), QThread::currentThread()) << "handed to the windows' thread";
        EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts));
        EXPECT_EQ(SharedGraphicsContext::MadeBesideTheWindowsForTesting(), beside);

        // A video output shares its drawing through it.
        QWidget host;
        host.resize(400, 300);
        host.show();
        MoviePlayer player(&host);
        player.setGeometry(0, 0, 400, 300);
        ASSERT_NE(player.Playback().VideoView(), nullptr);
        EXPECT_EQ(qt_gl_global_share_context(), shared);
    }
}

// A web view wants the shared context while a movie's panel has it made ahead, and the making does
// not finish (a driver that takes minutes): the windows wait for it a while, not for ever, then
// make one themselves. The one made ahead, when it comes, is let go.
TEST_F(MovieOnDisplayTest, AContextMadeAheadThatNeverComesDoesNotHoldTheWindows)
{
    if (!PlantedFaults::SeamsCompiledIn())
        GTEST_SKIP() << "this build has no seams to hold the context back";
    MoviePlayback::SetFactory(nullptr);
    SharedGraphicsContext::PostponeForTesting();
    SharedGraphicsContext::AnswerThreadedOpenGLForTesting(true);
    struct Restore
    {
        ~Restore() { SharedGraphicsContext::RestoreForTesting(); }
    } restore;
    SharedGraphicsContext::HoldMakingAheadForTesting(true);
    EXPECT_FALSE(SharedGraphicsContext::MakeAhead(std::chrono::milliseconds(1)));
    // Should the windows wait for the making, the test lets it go on at last rather than hang.
    std::mutex lock;
    std::condition_variable ended;
    bool testEnded = false;
    std::atomic<bool> letGo = false;
    std::thread rescue([&] {
        std::unique_lock<std::mutex> guard(lock);
        if (!ended.wait_for(
                guard, std::chrono::milliseconds(TestPeers::Deadline(20000)), [&] { return testEnded; })) {
            letGo = true;
            SharedGraphicsContext::HoldMakingAheadForTesting(false);
        }
    });
    struct EndRescue
    {
        std::mutex& lock;
        std::condition_variable& ended;
        bool& testEnded;
        std::thread& rescue;
        ~EndRescue()
        {
            {
                const std::lock_guard<std::mutex> guard(lock);
                testEnded = true;
            }
            ended.notify_all();
            rescue.join();
        }
    } endRescue { lock, ended, testEnded, rescue };

    // What a web view does as it is made.
    SharedGraphicsContext::Ensure();
    EXPECT_FALSE(letGo) << "the windows waited until the making ahead went on";
    QOpenGLContext* shared = qt_gl_global_share_context();
    ASSERT_NE(shared, nullptr);
    EXPECT_TRUE(shared->isValid());
    EXPECT_EQ(shared->thread(), QThread::currentThread());
    EXPECT_FALSE(SharedGraphicsContext::MadeBesideTheWindowsForTesting()) << "made by the windows";
    // The making ahead, let go on now, changes nothing of what is in place.
    SharedGraphicsContext::HoldMakingAheadForTesting(false);
    EXPECT_TRUE(SharedGraphicsContext::MakeAhead(std::chrono::milliseconds(1)));
    EXPECT_EQ(qt_gl_global_share_context(), shared);
}

} // namespace
