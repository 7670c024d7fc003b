// A movie that never finishes loading, on a real (virtual) X display: the student's wheel and keys
// come through the X server, queued as a keyboard and mouse queue them, while the movie's question
// is made again as it comes into view. Nothing waits for the movie: the keys land at once.
#include "../TestWindowSupport.h"
#include "peers/HostileBlocks.h"
#include "peers/WaitFor.h"
#include "questions/resource.h"
#include "questionview/MovieContainer.h"
#include "questionview/MoviePlayer.h"
#include "questionview/QuestionContainer.h"
#include "questionview/RecordingPlayback.h"
#include "support/LoopAnswered.h"
#include "support/Named.h"
#include "ui/CPEditFieldBig.h"

#include <QProcess>
#include <QScrollBar>
#include <QTest>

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
// once. The keys land before the loop has come round more than a few times, and the loop is never
// busy for long.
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

    TestPeers::LoopWatch watch;
    // Wheel and keys wait in the X server and the program's queue while xdotool runs.
    const QPoint over = bar->mapToGlobal(bar->rect().center());
    const int notches = bar->maximum() / 20 + 1;
    ASSERT_TRUE(xdotool({ QStringLiteral("mousemove"), QString::number(over.x()), QString::number(over.y()),
        QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(notches),
        QStringLiteral("--delay"), QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("type"),
        QStringLiteral("--delay"), QStringLiteral("1"), QStringLiteral("wings") }));
    const int turns = watch.Turns();
    ASSERT_TRUE(TestPeers::WaitFor([&] { return field->text() == QStringLiteral("wings"); }))
        << field->text().toStdString();
    EXPECT_LE(watch.Turns() - turns, 5) << "the keys waited while the loop came round";
    EXPECT_EQ(bar->value(), 0);
    QuestionContainer* panel = window->QuestionPanel(0);
    ASSERT_NE(panel, nullptr) << "made as it came into view";
    EXPECT_EQ(playback->log.count(QStringLiteral("Open held")), openings + 1);
    // Some turns more with the movie still loading.
    const int later = watch.Turns();
    ASSERT_TRUE(TestPeers::WaitFor([&] { return watch.Turns() >= later + 20; }));
    watch.Stop();
    ExpectLoopAnswered(watch);
    EXPECT_EQ(QApplication::focusWidget(), field);

    // Its panel stands at its first size with an empty player, as a movie that does not open.
    ASSERT_EQ(panel->resources.size(), 1);
    EXPECT_EQ(panel->resources.at(0)->height(), MovieContainer::kInitialHeight);
    EXPECT_FALSE(Named<MoviePlayer>(panel->resources.at(0), "MoviePlayer1")->CurrentMovie());
}

} // namespace
