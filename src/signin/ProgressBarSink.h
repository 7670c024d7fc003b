#pragma once

#include "util/ProgressSink.h"

class QProgressBar;

// A window's progress bar as the quiz decoder reports into it: every new value is clamped to the
// bar's range and drawn at once, with the whole window redrawn, since the decoder holds the event
// loop while it reads.
class ProgressBarSink : public ProgressSink
{
public:
    explicit ProgressBarSink(QProgressBar* bar);

    void SetMaximum(int maximum) override;
    int Value() const override;
    void SetValue(int value) override;

    // Sets the bar's value clamped to its range (0 while its maximum is 0).
    static void SetClamped(QProgressBar* bar, int value);

private:
    QProgressBar* myBar;
};
