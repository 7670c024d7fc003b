#include "peers/WaitFor.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cmath>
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

bool WaitFor(const std::function<bool()>& condition, int deadlineMs)
{
    QDeadlineTimer deadline(Deadline(deadlineMs));
    // The thread sleeps until an event comes, and the timer's ticks bring one now and then, for a
    // condition no event tells of. processEvents with a time limit would never sleep: it leaves
    // out waiting for events, and the wait would take a whole core from the processes it waits
    // for (a web engine's, a program's).
    QTimer tick;
    tick.start(20);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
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
