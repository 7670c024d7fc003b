/*
 * Allows a set number of takes per period. A period starts with the first take after a reset or
 * after the previous period ran out, not on a fixed clock, and refused takes do not extend it.
 */
#include "util/RateLimit.h"

#include <QObject>
#include <QTimer>
#include <algorithm>

RateLimit::RateLimit(int most, std::chrono::milliseconds period)
    : myMost(most)
    , myPeriod(period)
{ }

bool RateLimit::Take()
{
    if (!mySince.isValid() || mySince.elapsed() >= myPeriod.count()) {
        mySince.start();
        myTaken = 0;
    }
    if (myTaken >= myMost)
        return false;
    ++myTaken;
    return true;
}

std::chrono::milliseconds RateLimit::Left() const
{
    if (!mySince.isValid())
        return std::chrono::milliseconds(0);
    return std::chrono::milliseconds(
        std::clamp<qint64>(myPeriod.count() - mySince.elapsed(), 0, myPeriod.count()));
}

void RateLimit::PutOff(QObject* context, std::function<void()> then)
{
    if (myWaiting || context == nullptr)
        return;
    myWaiting = true;
    // Reset raises this number too, so a timer started earlier finds a different one and drops its
    // action.
    const int putOff = ++myPutOff;
    QTimer::singleShot(Left(), context, [this, putOff, then = std::move(then)] {
        if (putOff != myPutOff)
            return; // reset meanwhile
        // Cleared before the call, so the action itself can put off another.
        myWaiting = false;
        then();
    });
}

void RateLimit::Reset()
{
    myTaken = 0;
    mySince.invalidate();
    myWaiting = false;
    ++myPutOff;
}
