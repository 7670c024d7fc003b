#include "peers/WaitFor.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <algorithm>

namespace TestPeers {

double TimeFactor()
{
    static const double factor = [] {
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
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

void RunPendingEvents()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace TestPeers
