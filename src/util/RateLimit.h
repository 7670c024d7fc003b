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

    // Calls `then` once the period is over, on the context's thread; once, however many times it
    // is put off meanwhile, unless the context is gone by then. The context is what holds the
    // limit.
    void PutOff(QObject* context, std::function<void()> then);

    // Takes one more time and calls `step` now when within the limit; puts it off otherwise, to be
    // taken again once the period is over.
    void RunOrPutOff(QObject* context, const std::function<void()>& step);

    // Forgets the times taken and what was put off.
    void Reset();

private:
    std::chrono::milliseconds Left() const;

    int myMost;
    std::chrono::milliseconds myPeriod;
    int myTaken = 0;
    QElapsedTimer mySince;
    // Counts the calls put off: only the last one's timer runs its step.
    int myPutOff = 0;
    bool myWaiting = false;
};
