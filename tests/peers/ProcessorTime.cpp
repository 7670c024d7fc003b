/*
 * Reads Linux's per-thread and per-process clocks as nanoseconds and turns their differences into
 * milliseconds for two stopwatch classes. Each stopwatch takes its start readings when
 * constructed, and ElapsedMs reads the clocks afresh and subtracts, so it can be asked repeatedly.
 */
#include "peers/ProcessorTime.h"

#include <QFile>
#include <QList>
#include <ctime>

namespace TestPeers {

namespace {

qint64 clockNs(clockid_t clock)
{
    timespec now {};
    ::clock_gettime(clock, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

} // namespace

qint64 ThreadProcessorNs()
{
    return clockNs(CLOCK_THREAD_CPUTIME_ID);
}

qint64 ProcessProcessorNs()
{
    return clockNs(CLOCK_PROCESS_CPUTIME_ID);
}

qint64 ThreadRunQueueNs()
{
    // Linux's scheduler statistics of the thread: the time on a processor, the time waiting for
    // one, the number of turns.
    QFile stats(QStringLiteral("/proc/thread-self/schedstat"));
    if (!stats.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = stats.readAll().simplified().split(' ');
    return fields.size() >= 2 ? fields.at(1).toLongLong() : 0;
}

ProcessorClock::ProcessorClock()
    : myStartNs(ProcessProcessorNs())
{ }

qint64 ProcessorClock::ElapsedMs() const
{
    return (ProcessProcessorNs() - myStartNs) / 1000000;
}

HeldClock::HeldClock()
    : myWallStartNs(clockNs(CLOCK_MONOTONIC))
    , myRunQueueStartNs(ThreadRunQueueNs())
{ }

// Must run on the thread that made the clock, since the run-queue figure is the calling thread's
// own. With 50 ms of wall time and 20 ms of queueing it gives 30.
qint64 HeldClock::ElapsedMs() const
{
    const qint64 wall = clockNs(CLOCK_MONOTONIC) - myWallStartNs;
    return (wall - (ThreadRunQueueNs() - myRunQueueStartNs)) / 1000000;
}

} // namespace TestPeers
