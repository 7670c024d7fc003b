#pragma once

#include <QElapsedTimer>
#include <chrono>
#include <functional>

class QObject;

// At most so many times a period, then put off: what answers a window manager's doings keeps to
// a few tries a second, so that one that undoes them again and again gets no loop. The period
// starts with the first time taken and runs its length; the first time taken after it starts
// another.
class RateLimit
{
public:
    explicit RateLimit(int most, std::chrono::milliseconds period = std::chrono::seconds(1));

    // Counts one more time now; false, counting nothing, when the period already had its most.
    bool Take();

    // Calls `then` once the period is over, on the context's thread, unless the context is gone or
    // the limit was reset by then. One call at a time: while one is put off, a later call puts
    // nothing off (the first one's `then` runs). The context is what holds the limit.
    void PutOff(QObject* context, std::function<void()> then);

    // Forgets the times taken and what was put off.
    void Reset();

private:
    std::chrono::milliseconds Left() const;

    int myMost;
    std::chrono::milliseconds myPeriod;
    int myTaken = 0;
    QElapsedTimer mySince;
    // Numbers the calls put off, and each reset: a timer runs its call only while its number is
    // still the last one, so a reset drops what was put off before it.
    int myPutOff = 0;
    // A call is put off and waits for its timer.
    bool myWaiting = false;
};
