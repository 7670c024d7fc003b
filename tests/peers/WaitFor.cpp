#include "peers/WaitFor.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace TestPeers {

double TimeFactor()
{
    static const double factor = [] {
        if (qEnvironmentVariableIsEmpty("PELLIDOR_TEST_TIME_FACTOR")) {
            // A plain `ctest` sets nothing: the load as the program starts, per core it may use
            // (which taskset narrows, as QThread counts them).
            double load = 0.0;
            if (getloadavg(&load, 1) != 1)
                return 1.0;
            const int cores = std::max(1, QThread::idealThreadCount());
            return std::clamp(std::ceil(load / cores), 1.0, 10.0);
        }
        bool ok = false;
        const double value = qEnvironmentVariable("PELLIDOR_TEST_TIME_FACTOR").toDouble(&ok);
        // Below 1, unreadable or not a number: a quiet machine's deadlines.
        return ok && value >= 1.0 ? std::min(value, 10.0) : 1.0;
    }();
    return factor;
}

int Deadline(int ms)
{
    return static_cast<int>(ms * TimeFactor());
}

bool WaitFor(const std::function<bool()>& condition, int deadlineMs, std::source_location where)
{
    QDeadlineTimer deadline(Deadline(deadlineMs));
    // The thread sleeps until an event comes, and the timer's ticks bring one now and then, for a
    // condition no event tells of. processEvents with a time limit would never sleep: it leaves
    // out waiting for events, and the wait would take a whole core from the processes it waits
    // for (a web engine's, a program's).
    QTimer tick;
    tick.start(20);
    while (!condition()) {
        if (deadline.hasExpired()) {
            std::printf(
                "[ WAITED   ] %s:%u: the condition did not come true in %d ms (%d ms on a quiet machine, "
                "times the deadlines' factor %g)\n",
                where.file_name(), static_cast<unsigned>(where.line()), Deadline(deadlineMs), deadlineMs,
                TimeFactor());
            std::fflush(stdout);
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void RunPendingEvents()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace TestPeers
