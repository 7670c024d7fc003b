/*
 * Tests work written as coroutines that a caller advances one turn at a time with Step or drives
 * through with RunToEnd. Small coroutines append to a log or raise a count of live objects, and
 * the tests read these after a step to see how far the work got. Nested work awaited with co_await
 * shares the step of the outer work, hands its turns and exceptions outwards and is destroyed
 * along with it. The log and the count are taken by reference, so they must outlive the coroutine.
 */
#include "util/CooperativeSteps.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace {

CooperativeSteps inner(QStringList& log, int turns)
{
    for (int i = 0; i < turns; ++i) {
        log.append(QStringLiteral("inner %1").arg(i));
        co_yield CooperativeSteps::Turn {};
    }
    log.append(QStringLiteral("inner done"));
}

CooperativeSteps outer(QStringList& log)
{
    log.append(QStringLiteral("outer start"));
    co_await inner(log, 2);
    log.append(QStringLiteral("outer between"));
    co_await inner(log, 0); // nested work without a turn runs within the step
    co_yield CooperativeSteps::Turn {};
    log.append(QStringLiteral("outer end"));
}

CooperativeSteps failing(QStringList& log)
{
    log.append(QStringLiteral("failing"));
    co_yield CooperativeSteps::Turn {};
    throw std::runtime_error("broken");
}

CooperativeSteps catching(QStringList& log)
{
    try {
        co_await failing(log);
    } catch (const std::runtime_error& error) {
        log.append(QString::fromLatin1(error.what()));
    }
    // Outside the try, so this failure leaves the coroutine and the next line is not reached.
    co_await failing(log);
    log.append(QStringLiteral("never"));
}

// Counts itself while it lives, which makes the destruction of a coroutine's locals visible from
// outside.
struct Tracked
{
    explicit Tracked(int& count)
        : myCount(count)
    {
        ++myCount;
    }
    ~Tracked() { --myCount; }
    int& myCount;
};

CooperativeSteps holding(int& alive)
{
    Tracked held(alive);
    co_yield CooperativeSteps::Turn {};
    co_yield CooperativeSteps::Turn {};
}

CooperativeSteps holdingNested(int& alive)
{
    Tracked held(alive);
    // While this waits, both frames hold a Tracked, which gives the count of 2 that the test
    // expects.
    co_await holding(alive);
}

TEST(CooperativeSteps, NestedWorkGivesTurnsOfTheWholeNestAndGoesOnWithinAStep)
{
    QStringList log;
    CooperativeSteps steps = outer(log);
    EXPECT_TRUE(log.isEmpty()); // nothing runs before the first step
    EXPECT_FALSE(steps.Done());
    QList<QStringList> turns;
    while (steps.Step()) {
        turns.append(log);
        log.clear();
    }
    // The step that returns false still ran the code after the last turn, so its log is collected
    // here.
    turns.append(log);
    EXPECT_EQ(turns,
        (QList<QStringList> { { QStringLiteral("outer start"), QStringLiteral("inner 0") },
            { QStringLiteral("inner 1") },
            { QStringLiteral("inner done"), QStringLiteral("outer between"), QStringLiteral("inner done") },
            { QStringLiteral("outer end") } }));
    EXPECT_TRUE(steps.Done());
    EXPECT_FALSE(steps.Step());
}

TEST(CooperativeSteps, AFailureComesOutOfTheStepThatRaisedItThroughEveryCoAwait)
{
    QStringList log;
    CooperativeSteps steps = catching(log);
    EXPECT_TRUE(steps.Step());
    EXPECT_TRUE(steps.Step()); // the first failure is caught inside
    EXPECT_THROW(steps.Step(), std::runtime_error);
    EXPECT_EQ(log,
        (QStringList { QStringLiteral("failing"), QStringLiteral("broken"), QStringLiteral("failing") }));
    // After the exception the work counts as finished: a further step returns false and does not
    // throw again.
    EXPECT_FALSE(steps.Step());
    EXPECT_TRUE(steps.Done());

    QStringList again;
    CooperativeSteps whole = failing(again);
    EXPECT_THROW(whole.RunToEnd(), std::runtime_error);
}

TEST(CooperativeSteps, DestroyingUnfinishedWorkDestroysWhatItWaitsFor)
{
    int alive = 0;
    {
        CooperativeSteps steps = holdingNested(alive);
        EXPECT_TRUE(steps.Step());
        EXPECT_EQ(alive, 2);
        CooperativeSteps moved = std::move(steps);
        EXPECT_TRUE(steps.Done());
        EXPECT_FALSE(steps.Step());
        EXPECT_EQ(alive, 2);
    }
    EXPECT_EQ(alive, 0);

    CooperativeSteps finished = holding(alive);
    finished.RunToEnd();
    EXPECT_EQ(alive, 0);
    CooperativeSteps none;
    EXPECT_TRUE(none.Done());
    none.RunToEnd();
}

} // namespace
