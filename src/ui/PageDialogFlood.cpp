/*
 * Keeps a count that grows with quick repeats and falls back to 1 otherwise.
 */
#include "ui/PageDialogFlood.h"

bool PageDialogFlood::Asked(Clock::time_point now)
{
    if (myLastAnswer && now - *myLastAnswer <= kInARowGap)
        ++myInARow;
    else
        myInARow = 1;
    return myInARow >= kOfferAt;
}

void PageDialogFlood::Answered(Clock::time_point now)
{
    myLastAnswer = now;
}
