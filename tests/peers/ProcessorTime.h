#pragma once

#include <QtGlobal>

// The clocks of the bounds a test sets on how long the program takes. A busy machine that gives a
// process no processor for a while makes its wall-clock time longer: a bound on the wall clock
// fails beside other work (a build, the other test programs of `ctest -j`), however sound the
// program. So a test bounds the processor time the work took, or the time its thread was held (busy,
// or waiting on something) less its waits for a processor. Speed goals on the wall clock belong in
// the benchmarks, which run on a quiet machine.
namespace TestPeers {

// The processor time the calling thread has used, in nanoseconds.
qint64 ThreadProcessorNs();

// The processor time every thread of the process has used, in nanoseconds.
qint64 ProcessProcessorNs();

// How long the calling thread has waited, runnable, for a processor (the kernel's run queue), in
// nanoseconds: what a busy machine adds to the thread's wall-clock time. 0 where the kernel does
// not tell it.
qint64 ThreadRunQueueNs();

// The processor time of the whole process since the clock was made: the work of every thread (a
// background inflater's too), however late the machine ran it.
class ProcessorClock
{
public:
    ProcessorClock();
    qint64 ElapsedMs() const;

private:
    qint64 myStartNs;
};

// How long the calling thread was held since the clock was made: the wall-clock time less the
// thread's waits for a processor. It counts the thread's own work and its waits on anything else
// (a lock, another thread, a socket), which a bound on one call must see, but not the time a busy
// machine kept it from running.
class HeldClock
{
public:
    HeldClock();
    qint64 ElapsedMs() const;

private:
    qint64 myWallStartNs;
    qint64 myRunQueueStartNs;
};

} // namespace TestPeers
