#pragma once

#include <QtGlobal>

// How the program's long work goes in steps, counted for the tests: that the event loop of the
// windows stays free while the program works through something large is a matter of the work's
// shape (steps of a bounded size, with the loop turning between them), which a test checks on
// these counts on any machine; how long a step takes is the benchmarks' figure.
//
// The counts exist only in builds with the test seams (PELLIDOR_PLANTED_FAULTS: the test and fuzz
// builds, never a release): elsewhere counting is an empty inline function, and the program holds
// no trace of them. A test run that switched the seams off (PlantedFaults::SwitchOffSeamsForTesting)
// sees what such a build shows: no counts, and the work's own turns.
namespace SteppedWork {

enum class Kind
{
    // The downloaded block's bytes taken in and read into the quiz on the receiving thread: a
    // step is the work between two looks at the turn's deadline, or the taking of the bytes that
    // arrived together. Bytes.
    kBlockReading,
    // The downloaded block inflated on its thread of its own: a step is one inflated piece.
    // Bytes.
    kBlockInflating,
    // The word bank gathered from the quiz, sorted and listed. Words.
    kWordBank,
    // An attachment written into its temporary file (a movie or a sound). Bytes.
    kTemporaryCopy,
    // The test page built by its loader: a panel made or a question placed, or a batch of
    // questions measured. Questions.
    kPageLoading,
};
constexpr int kKindCount = 5;

// The counts of one kind of work since the last reset.
struct Tally
{
    qint64 steps = 0;
    // The most bytes or items one step held.
    qint64 largest = 0;
    qint64 total = 0;
    // How many times the application's event loop turned between two steps taken on its thread
    // (a message posted at a step was handed over before the next one), and the most steps taken
    // on it with no turn between them.
    qint64 turns = 0;
    qint64 mostInOneTurn = 0;
};

#ifdef PELLIDOR_PLANTED_FAULTS

// One step of the work, of `size` bytes or items. Any thread; the turns are the application's
// thread's.
void Count(Kind kind, qint64 size);
// Whether each step is to end its turn, whatever the time left in it: a work that looks at its
// turn's deadline between steps asks this too.
bool OneStepATurn();

// For tests: the counts, and a machine so slow that every step uses up its turn, so that a test
// sees the event loop turn between any two steps that would each give it back (on a real machine
// the work takes as many steps in a turn as a few milliseconds hold). The reset sets the counts to
// nought and the turns to the program's own.
Tally TallyOf(Kind kind);
void SetOneStepATurnForTesting(bool oneStep);
void ResetForTesting();

#else

// A build without the seams counts nothing, and its turns are the program's own.
inline void Count(Kind, qint64)
{ }
constexpr bool OneStepATurn()
{
    return false;
}
inline Tally TallyOf(Kind)
{
    return {};
}
inline void SetOneStepATurnForTesting(bool)
{ }
inline void ResetForTesting()
{ }

#endif

} // namespace SteppedWork
