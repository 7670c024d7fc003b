#pragma once

#include <chrono>
#include <optional>

// Counts the dialogs one web page asks for in a row, as browsers do against a page that asks
// without end: a dialog asked within kInARowGap of the answer to the page's previous one follows
// it in the row; the third in a row (and every later one) offers the student to stop the page's
// dialogs. Once stopped, the page gets no dialog more. A page that loops asks again the moment its
// dialog is answered; a page that asks as the student works leaves gaps that end the row. Times
// come from the caller, on the steady clock.
class PageDialogFlood
{
public:
    using Clock = std::chrono::steady_clock;

    static constexpr Clock::duration kInARowGap = std::chrono::seconds(3);
    static constexpr int kOfferAt = 3;

    // The page asks for a dialog: whether its box offers to stop the page's dialogs.
    bool Asked(Clock::time_point now);
    // The dialog was answered (or dismissed).
    void Answered(Clock::time_point now);

    void Stop() { myStopped = true; }
    bool Stopped() const { return myStopped; }

private:
    int myInARow = 0;
    std::optional<Clock::time_point> myLastAnswer;
    bool myStopped = false;
};
