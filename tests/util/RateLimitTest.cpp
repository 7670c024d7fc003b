#include "util/RateLimit.h"

#include "peers/WaitFor.h"

#include <QObject>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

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

// What is put off runs once the period is over, once however often it was put off meanwhile, as
// the keeper puts off a step the limit refused. A call put off after that run is due a whole period
// later: anything else put off during the first period was due before it and, Qt's timers firing in
// the order they are due, would have run first, however slow the machine.
TEST(RateLimitTest, WhatIsPutOffRunsOnceWhenThePeriodIsOver)
{
    RateLimit limit(2, 100ms);
    QObject context;
    int runs = 0;
    std::function<void()> step;
    step = [&] {
        if (limit.Take())
            ++runs;
        else
            limit.PutOff(&context, step);
    };
    for (int time = 0; time < 6; ++time)
        step();
    EXPECT_EQ(runs, 2);
    ASSERT_TRUE(WaitFor([&] { return runs > 2; }));
    EXPECT_EQ(runs, 3);
    std::optional<int> runsBeforeTheNextPeriodsEnd;
    limit.PutOff(&context, [&] { runsBeforeTheNextPeriodsEnd = runs; });
    ASSERT_TRUE(WaitFor([&] { return runsBeforeTheNextPeriodsEnd.has_value(); }));
    EXPECT_EQ(runsBeforeTheNextPeriodsEnd, 3);
    EXPECT_EQ(runs, 3);
}

} // namespace
