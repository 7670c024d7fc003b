/*
 * Feeds a progress bar its maximum and values, repainting the bar's whole window after each value.
 */
#include "signin/ProgressBarSink.h"

#include <QProgressBar>
#include <algorithm>

ProgressBarSink::ProgressBarSink(QProgressBar* bar)
    : myBar(bar)
{ }

void ProgressBarSink::SetMaximum(int maximum)
{
    myBar->setMaximum(std::max(0, maximum));
}

int ProgressBarSink::Value() const
{
    // A bar without a value yet reports -1, which counts as 0 here.
    return std::max(0, myBar->value());
}

void ProgressBarSink::SetValue(int value)
{
    SetClamped(myBar, value);
    myBar->window()->repaint();
}

void ProgressBarSink::SetClamped(QProgressBar* bar, int value)
{
    bar->setValue(std::clamp(value, bar->minimum(), std::max(bar->minimum(), bar->maximum())));
}
