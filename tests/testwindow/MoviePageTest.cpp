// Movies on the test page open beside it and are never waited for: a movie that opens after its
// panel stands gets its room, and what the student sees stays where it is. (A movie that never
// loads, with the student typing: tests/testwindow/display/MovieOnDisplayTest.cpp.)
#include "TestWindowSupport.h"
#include "questions/resource.h"
#include "questionview/MovieContainer.h"
#include "questionview/MoviePlayer.h"
#include "questionview/QuestionContainer.h"
#include "questionview/RecordingPlayback.h"
#include "support/Named.h"
#include "support/QtPrinters.h"
#include "ui/CPEditFieldBig.h"
#include "ui/CPPushButton.h"

#include <QScrollBar>
#include <QTest>

namespace {

class MoviePageTest : public TestWindowTest
{
protected:
    void SetUp() override
    {
        TestWindowTest::SetUp();
        playback = RecordingPlayback::Install();
        // The media framework never tells whether a movie opened, unless the test says.
        playback->holdOpenings = true;
    }
    void TearDown() override
    {
        TestWindowTest::TearDown();
        MoviePlayback::SetFactory(nullptr);
    }

    static std::shared_ptr<resource> MovieAttachment(const QString& fileName)
    {
        auto attachment = std::make_shared<resource>();
        attachment->type = resource::kSoundMovie;
        attachment->originalName = fileName;
        attachment->mySoundMovieDAT = QByteArray("movie bytes of ") + fileName.toUtf8();
        return attachment;
    }

    // A question with a movie, then essays enough for a page of several screens, then a question
    // answered on one line.
    void AddMovieQuestionAndEssays()
    {
        auto moving = AddQuestion(questionRecord::kFillInTheBlank, QStringLiteral("What moves?"));
        moving->resources.append(MovieAttachment(QStringLiteral("clip.mov")));
        for (int i = 0; i < 20; ++i)
            AddQuestion(questionRecord::kEssay, QStringLiteral("Essay %1.").arg(i + 1));
        AddQuestion(questionRecord::kFillInTheBlank, QStringLiteral("The last question?"));
    }

    std::shared_ptr<RecordingPlayback::Shared> playback;
};

// Movies that open only once their panels stand, one of the quiz's own above the questions and
// one of a question: each panel takes its movie's size, the questions and the buttons below move,
// and a student who reads further down sees the page where it was. A panel made again stands at
// the movie's size from the start.
TEST_F(MoviePageTest, AMovieThatOpensLaterGetsItsRoomAndTheViewStays)
{
    playback->playable.insert(QStringLiteral("clip.mov"), QSize(320, 240));
    playback->playable.insert(QStringLiteral("intro.mov"), QSize(400, 300));
    quiz->Resources.append(MovieAttachment(QStringLiteral("intro.mov")));
    AddMovieQuestionAndEssays();
    winTest* window = OpenActive();
    auto* bar = Named<QScrollBar>(window, "ScrollBar1");
    auto* intro = window->findChild<MovieContainer*>(QStringLiteral("ResourceContainer_0"));
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->height(), MovieContainer::kInitialHeight);
    ASSERT_NE(window->QuestionPanel(0), nullptr);
    const int32_t movingHeight = window->QuestionPanel(0)->height();
    // The view starts a little below the movie's question, which stays made near it.
    const int32_t movingBottom = window->WindowTop(window->QuestionPanel(0)) + movingHeight;
    bar->setValue(movingBottom + 40);
    TestPeers::RunPendingEvents();
    ASSERT_NE(window->QuestionPanel(0), nullptr);
    QuestionContainer* read = window->QuestionPanel(3);
    ASSERT_NE(read, nullptr);
    const int32_t readTop = window->WindowTop(read);
    auto* done = Named<CPPushButton>(window, "btnDone");
    const int32_t doneTop = window->WindowTop(done);
    const int32_t value = bar->value();
    const int32_t maximum = bar->maximum();

    RecordingPlayback::FinishHeldOpenings(*playback);
    // 400 x 300 with its bar and margin; 320 x 240 likewise.
    const int32_t grown
        = (300 + 16 + 10 - MovieContainer::kInitialHeight) + (240 + 16 + 10 - MovieContainer::kInitialHeight);
    EXPECT_EQ(intro->height(), 300 + 16 + 10);
    EXPECT_EQ(
        window->QuestionPanel(0)->height(), movingHeight + 240 + 16 + 10 - MovieContainer::kInitialHeight);
    EXPECT_EQ(bar->value(), value + grown);
    EXPECT_EQ(bar->maximum(), maximum + grown);
    EXPECT_EQ(window->WindowTop(read), readTop) << "what the student reads stays where it is";
    EXPECT_EQ(window->WindowTop(done), doneTop);
    EXPECT_EQ(window->WindowTop(window->QuestionPanel(0)) + window->QuestionPanel(0)->height(),
        window->WindowTop(window->QuestionPanel(1)));
    EXPECT_EQ(window->WindowTop(intro) + intro->height(), window->WindowTop(window->QuestionPanel(0)));

    // Far down the page the movie's question is let go; back at the top it is made again at its
    // movie's size, and nothing moves when the movie opens.
    // (The keyboard, on its first answer from the start, would keep it: it goes to the last.)
    bar->setValue(bar->maximum());
    Named<CPEditFieldBig>(window->QuestionPanel(window->QuestionPanelCount() - 1), "fldAnswer")
        ->setFocus(Qt::MouseFocusReason);
    bar->setValue(bar->maximum() - 20);
    TestPeers::RunPendingEvents();
    ASSERT_EQ(window->QuestionPanel(0), nullptr);
    bar->setValue(0);
    TestPeers::RunPendingEvents();
    ASSERT_NE(window->QuestionPanel(0), nullptr);
    EXPECT_EQ(
        window->QuestionPanel(0)->height(), movingHeight + 240 + 16 + 10 - MovieContainer::kInitialHeight);
    const int32_t bottom = bar->maximum();
    RecordingPlayback::FinishHeldOpenings(*playback);
    EXPECT_EQ(bar->maximum(), bottom);
    EXPECT_EQ(bar->value(), 0);
}

} // namespace
