// The countdown: the time line from a monotonic clock that the test moves, the end of the time
// raised once, and the time left after a stop.
#include "TestWindowSupport.h"
#include "support/Named.h"
#include "support/QtPrinters.h"
#include "ui/StaticText.h"

#include <QSignalSpy>
#include <QTimer>

namespace {

class CountdownTest : public TestWindowTest
{
protected:
    // A header with a limit of `seconds` seconds, reading the manual clock.
    std::unique_ptr<QuizInfoBlock> Header(int32_t seconds, int32_t alreadyUsed = 0)
    {
        quiz->timeLimit = seconds;
        quiz->period = 0;
        student->TimeLimitAlreadyUsed = alreadyUsed;
        auto header = std::make_unique<QuizInfoBlock>();
        header->Initialize(*quiz, student.get());
        header->SetClock(clock.Clock());
        return header;
    }
    static QString Line(const QuizInfoBlock& header)
    {
        return Named<StaticText>(&header, "lblTimeRemaining")->text();
    }

    ManualClock clock;
};

TEST_F(CountdownTest, TimeLineCountsDownAndTheEndComesOnce)
{
    auto header = Header(60);
    QSignalSpy expired(header.get(), &QuizInfoBlock::TimeExpired);
    header->StartTimer();
    EXPECT_TRUE(header->IsCounting());
    EXPECT_EQ(Line(*header), QStringLiteral("Time Remaining: 1 minutes, 0 seconds"));

    clock.AdvanceSeconds(1.999);
    header->timTimer_Action();
    EXPECT_EQ(Line(*header), QStringLiteral("Time Remaining: 0 minutes, 59 seconds"));

    clock.AdvanceSeconds(58.001);
    header->timTimer_Action();
    EXPECT_EQ(Line(*header), QStringLiteral("Time Remaining: 0 minutes, 0 seconds"));
    EXPECT_EQ(expired.count(), 0);

    // The limit passed by a whole second: the timer goes off, the line keeps its last text.
    clock.AdvanceSeconds(1.0);
    header->timTimer_Action();
    EXPECT_EQ(expired.count(), 1);
    EXPECT_FALSE(header->IsCounting());
    EXPECT_EQ(Line(*header), QStringLiteral("Time Remaining: 0 minutes, 0 seconds"));

    clock.AdvanceSeconds(5.0);
    header->timTimer_Action();
    header->timTimer_Action();
    EXPECT_EQ(expired.count(), 1);
}

TEST_F(CountdownTest, LateTicksShowTheClocksTimeNotTheTicksCount)
{
    auto header = Header(125);
    header->StartTimer();
    EXPECT_EQ(Line(*header), QStringLiteral("Time Remaining: 2 minutes, 5 seconds"));
    clock.AdvanceSeconds(7.5);
    header->timTimer_Action();
    EXPECT_EQ(Line(*header), QStringLiteral("Time Remaining: 1 minutes, 58 seconds"));
    // A tick far too late, past the limit, ends the time at once.
    QSignalSpy expired(header.get(), &QuizInfoBlock::TimeExpired);
    clock.AdvanceSeconds(500);
    header->timTimer_Action();
    EXPECT_EQ(expired.count(), 1);
}

TEST_F(CountdownTest, AttemptStartsFromTheTimeLeft)
{
    auto header = Header(120, 50);
    header->StartTimer();
    EXPECT_EQ(Line(*header), QStringLiteral("Time Remaining: 1 minutes, 10 seconds"));
}

TEST_F(CountdownTest, UsedUpOrMissingLimitRunsNoCountdown)
{
    for (int32_t used : { 60, 61, 500 }) {
        SCOPED_TRACE(used);
        auto header = Header(60, used);
        QSignalSpy expired(header.get(), &QuizInfoBlock::TimeExpired);
        header->StartTimer();
        EXPECT_FALSE(header->IsCounting());
        EXPECT_EQ(Line(*header), QStringLiteral("Timed Quiz"));
        clock.AdvanceSeconds(1000);
        header->timTimer_Action();
        EXPECT_EQ(expired.count(), 0);
        EXPECT_EQ(Line(*header), QStringLiteral("Timed Quiz"));
    }
    auto untimed = Header(0);
    untimed->StartTimer();
    EXPECT_FALSE(untimed->IsCounting());
    EXPECT_EQ(Named<StaticText>(untimed.get(), "lblTimeRemaining"), nullptr);
}

TEST_F(CountdownTest, TimeLeftCountsUpToTheCallEvenAfterAStop)
{
    auto header = Header(300);
    // Before the countdown starts no time of this attempt has been used.
    EXPECT_EQ(header->TimeLimitLeft(), 300);
    header->StartTimer();
    clock.AdvanceSeconds(10.9);
    EXPECT_EQ(header->TimeLimitLeft(), 290);
    header->StopTimer();
    EXPECT_FALSE(header->IsCounting());
    clock.AdvanceSeconds(20);
    EXPECT_EQ(header->TimeLimitLeft(), 270);
    clock.AdvanceSeconds(400);
    EXPECT_EQ(header->TimeLimitLeft(), -130);
    EXPECT_EQ(Line(*header), QStringLiteral("Time Remaining: 5 minutes, 0 seconds"));
}

TEST_F(CountdownTest, TimerTicksEverySecondOnTheEventLoop)
{
    auto header = Header(1);
    QSignalSpy expired(header.get(), &QuizInfoBlock::TimeExpired);
    header->StartTimer();
    EXPECT_TRUE(Named<QTimer>(header.get(), "timTimer")->isActive());
    EXPECT_EQ(Named<QTimer>(header.get(), "timTimer")->interval(), 1000);
    // The timer's own ticks, sped up, with the clock past the limit: the end comes from the event
    // loop alone, once, and the timer stops with it.
    Named<QTimer>(header.get(), "timTimer")->setInterval(1);
    clock.AdvanceSeconds(2);
    ASSERT_TRUE(expired.wait(20000));
    EXPECT_FALSE(Named<QTimer>(header.get(), "timTimer")->isActive());
    EXPECT_EQ(expired.count(), 1);
}

TEST_F(CountdownTest, ProgramClockNeverGoesBack)
{
    double last = QuizInfoBlock::Microseconds();
    for (int i = 0; i < 1000; ++i) {
        const double now = QuizInfoBlock::Microseconds();
        EXPECT_GE(now, last);
        last = now;
    }
}

} // namespace
