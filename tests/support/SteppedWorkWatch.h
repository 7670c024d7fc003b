#pragma once

#include "peers/WaitFor.h"
#include "platform/SteppedWork.h"
#include "support/TestSeams.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>
#include <string>

// What keeps the windows free while the program works through something large is the shape of
// the work: steps of a bounded size, with the event loop turning between them. A test checks that
// shape on the program's counts of its steps (platform/SteppedWork.h), which come out the same on
// any machine; how long the loop waits for a step is the benchmarks' figure (bench/FIGURES.md).
//
// While the watch lasts, the counts start from nought and every step ends its turn, as on a
// machine so slow that each step uses up the few milliseconds of a turn: work that gives the loop
// back between its steps then does so after each one, whatever the machine's speed, and work that
// does not shows it in the count of the turns between its steps.
class SteppedWorkWatch
{
public:
    SteppedWorkWatch()
    {
        SteppedWork::ResetForTesting();
        SteppedWork::SetOneStepATurnForTesting(true);
    }
    ~SteppedWorkWatch() { SteppedWork::SetOneStepATurnForTesting(false); }
    SteppedWorkWatch(const SteppedWorkWatch&) = delete;
    SteppedWorkWatch& operator=(const SteppedWorkWatch&) = delete;
};

// The most steps of one kind of work that one turn of the event loop may hold while the watch
// lasts: the bytes that arrived together, their taking in and the reading they allow.
constexpr qint64 kMostStepsInOneTurn = 4;

// The work of the kind went in steps: none of more than `largest` bytes or items, `total` of them
// at least in all (the work was done), and the event loop turned between them: at least `turns`
// times, and never more than a few steps in one turn. The figures go to the test's report. A
// build without the counts has nothing to check them on: the case is marked skipped, saying so
// (the case's other checks, before and after this one, still count).
inline void ExpectInSteps(
    SteppedWork::Kind kind, qint64 largest, qint64 total, qint64 turns, const std::string& what)
{
    if (!HasTestSeams())
        GTEST_SKIP() << "the " << what << " work's steps are not counted: " << kNoTestSeams;
    const SteppedWork::Tally tally = SteppedWork::TallyOf(kind);
    ::testing::Test::RecordProperty(what + "_steps", std::to_string(tally.steps));
    ::testing::Test::RecordProperty(what + "_largest_step", std::to_string(tally.largest));
    ::testing::Test::RecordProperty(what + "_turns_between_steps", std::to_string(tally.turns));
    ::testing::Test::RecordProperty(what + "_most_steps_in_one_turn", std::to_string(tally.mostInOneTurn));
    EXPECT_LE(tally.largest, largest) << what << ": the largest of " << tally.steps << " steps";
    EXPECT_GE(tally.total, total) << what << ": in all, in " << tally.steps << " steps";
    EXPECT_GE(tally.turns, turns) << what << ": the event loop's turns between " << tally.steps << " steps";
    EXPECT_LE(tally.mostInOneTurn, kMostStepsInOneTurn)
        << what << ": the most steps in one turn of the event loop, of " << tally.steps;
}

// The event loop answers a message posted to it: it is not held for good. The deadline only stops
// a test that would hang.
inline bool LoopAnswers()
{
    auto answered = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [answered] { *answered = true; }, Qt::QueuedConnection);
    return TestPeers::WaitFor([&] { return *answered; });
}
