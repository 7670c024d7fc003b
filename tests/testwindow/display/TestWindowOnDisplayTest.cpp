// The test window on a real (virtual) X display: the header counts down on the event loop's timer
// while the page stands, the loading window shows in front while the page is built, a page of
// twenty questions under a picture scrolls, and a locked-down test covers the screen. Each case
// saves its screenshot into the build folder's test-screenshots/ for review.
#include "../TestWindowSupport.h"
#include "peers/WaitFor.h"
#include "platform/gui/SteppedFirstPaint.h"
#include "questions/resource.h"
#include "questionview/QuestionContainer.h"
#include "support/Named.h"
#include "support/TestScreenshots.h"
#include "ui/StaticText.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

class TestWindowOnDisplayTest : public TestWindowTest
{
protected:
    void SetUp() override
    {
        TestWindowTest::SetUp();
        // The display's own screen.
        winTest::SetScreenForTesting(std::nullopt);
        quiz->timeLimit = 2;
        quiz->period = 1;
    }
    static void Save(const QPixmap& picture, const QString& name)
    {
        const QString path = TestScreenshotPath(name + QStringLiteral(".png"));
        EXPECT_TRUE(picture.save(path, "PNG")) << path.toStdString();
    }
    void AddQuestions(int count)
    {
        for (int i = 0; i < count; ++i) {
            auto q
                = AddQuestion(i % 2 == 0 ? questionRecord::kMultipleChoice : questionRecord::kFillInTheBlank,
                    QStringLiteral("Question %1: which of these is right?").arg(i + 1));
            if (i % 2 == 0) {
                q->SetChoice(1, QStringLiteral("The first answer"));
                q->SetChoice(2, QStringLiteral("The second answer"));
            }
        }
    }
};

TEST_F(TestWindowOnDisplayTest, HeaderCountsDownWhileThePageStands)
{
    AddQuestions(3);
    auto* window = new winTest;
    ManualClock clock;
    Named<QuizInfoBlock>(window, "QuizInfoBlock1")->SetClock(clock.Clock());
    window->ShowFor(quiz, student, false, nullptr);
    RunLoader(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, TestPeers::Deadline(5000)));
    StaticText* line = Named<StaticText>(Named<QuizInfoBlock>(window, "QuizInfoBlock1"), "lblTimeRemaining");
    EXPECT_EQ(line->text(), QStringLiteral("Time Remaining: 2 minutes, 0 seconds"));
    // The ticks come from the event loop's timer (sped up here), the time from the clock: the line
    // counts down as the clock moves, a second at a time.
    Named<QTimer>(Named<QuizInfoBlock>(window, "QuizInfoBlock1"), "timTimer")->setInterval(1);
    clock.AdvanceSeconds(1);
    EXPECT_TRUE(QTest::qWaitFor(
        [line] { return line->text() == QStringLiteral("Time Remaining: 1 minutes, 59 seconds"); },
        TestPeers::Deadline(20000)));
    clock.AdvanceSeconds(1);
    EXPECT_TRUE(QTest::qWaitFor(
        [line] { return line->text() == QStringLiteral("Time Remaining: 1 minutes, 58 seconds"); },
        TestPeers::Deadline(20000)))
        << line->text().toStdString();
    Save(window->grab(), QStringLiteral("test-window-counting-down"));
}

TEST_F(TestWindowOnDisplayTest, LoadingWindowStandsInFrontWhileThePageIsBuilt)
{
    AddQuestions(40);
    auto* window = new winTest;
    window->ShowFor(quiz, student, false, nullptr);
    QPointer<winTestProgress> loading = winTestProgress::Find();
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->isVisible());
    // A short first screen stands within moments, and the loading window goes with it: it may be
    // gone before the display has shown it.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !loading || (loading->windowHandle() && loading->windowHandle()->isExposed()); },
        TestPeers::Deadline(5000)));
    if (loading)
        Save(loading->grab(), QStringLiteral("test-loading-window"));
    RunLoader(window);
    EXPECT_EQ(winTestProgress::Find(), nullptr);
}

TEST_F(TestWindowOnDisplayTest, WindowedPageOfTwentyQuestionsUnderAPicture)
{
    QImage picture(400, 160, QImage::Format_RGB32);
    picture.fill(QColor(0xDD, 0xEE, 0xFF));
    {
        QPainter g(&picture);
        g.setBrush(QColor(0x3C, 0x9A, 0x3C));
        g.drawEllipse(QRect(120, 30, 160, 100));
    }
    auto attachment = std::make_shared<resource>();
    attachment->type = resource::kPicture;
    attachment->name = QStringLiteral("A leaf");
    attachment->SetPicture(picture, false);
    quiz->Resources.append(attachment);
    AddQuestions(20);
    auto* window = new winTest;
    window->ShowFor(quiz, student, false, nullptr);
    RunLoader(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, TestPeers::Deadline(5000)));
    EXPECT_EQ(window->QuestionPanelCount(), 20);
    EXPECT_GT(Named<QScrollBar>(window, "ScrollBar1")->maximum(), 0);
    Save(window->grab(), QStringLiteral("test-page-20-top"));
    // The scroll moves the page at once, and grab() paints it as it stands.
    Named<QScrollBar>(window, "ScrollBar1")->setValue(Named<QScrollBar>(window, "ScrollBar1")->maximum());
    Save(window->grab(), QStringLiteral("test-page-20-end"));
}

TEST_F(TestWindowOnDisplayTest, LockedDownTestCoversTheScreen)
{
    quiz->hideDesktop = true;
    AddQuestions(4);
    auto* window = new winTest;
    window->ShowFor(quiz, student, false, nullptr);
    RunLoader(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, TestPeers::Deadline(5000)));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->geometry() == screen; }, TestPeers::Deadline(20000)))
        << window->geometry().width() << " x " << window->geometry().height();
    // Painted now, so the screen's picture shows the window at its full size.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !SteppedFirstPaint::IsPending(window); }, TestPeers::Deadline(20000)));
    window->repaint();
    Save(QGuiApplication::primaryScreen()->grabWindow(0), QStringLiteral("test-locked-down"));
    window->CloseMyself();
    EXPECT_FALSE(MacKioskServices::DisplaysCaptured());
}

} // namespace
