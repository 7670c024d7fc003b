#include "util/RateLimit.h"

#include "peers/WaitFor.h"

#include <QObject>
#include <QTimer>
#include <chrono>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using TestPeers::WaitFor;

// At most so many times a period: the times beyond are refused until the period is over, and then
// counted anew.
TEST(RateLimitTest, AtMostSoManyTimesAPeriod)
{
    for (const int most : { 1, 3, 5 }) {
        SCOPED_TRACE(most);
        RateLimit hour(most, 1h);
        for (int time = 0; time < most; ++time)
            EXPECT_TRUE(hour.Take()) << time;
        EXPECT_FALSE(hour.Take());
        EXPECT_FALSE(hour.Take());
        hour.Reset();
        EXPECT_TRUE(hour.Take());

        RateLimit brief(most, 50ms);
        while (brief.Take()) { }
        EXPECT_TRUE(WaitFor([&] { return brief.Take(); }));
    }
}

// What is put off runs once the period is over, once however often it was put off meanwhile.
TEST(RateLimitTest, WhatIsPutOffRunsOnceWhenThePeriodIsOver)
{
    RateLimit limit(2, 100ms);
    QObject context;
    int runs = 0;
    const auto step = [&] { ++runs; };
    for (int time = 0; time < 6; ++time)
        limit.RunOrPutOff(&context, step);
    EXPECT_EQ(runs, 2);
    ASSERT_TRUE(WaitFor([&] { return runs == 3; }));
    // Anything else put off would have run by the end of the next period.
    bool nextPeriodOver = false;
    QTimer::singleShot(250ms, &context, [&] { nextPeriodOver = true; });
    ASSERT_TRUE(WaitFor([&] { return nextPeriodOver; }));
    EXPECT_EQ(runs, 3);
}

} // namespace
