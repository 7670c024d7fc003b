#pragma once

#include "util/ProgressSink.h"

#include <QList>

// A progress bar for tests: remembers the maximum it was given, its value, and every value it was
// set to, in order.
class RecordingProgress : public ProgressSink
{
public:
    RecordingProgress() = default;
    // A bar that already stands at start.
    explicit RecordingProgress(int start)
        : value(start)
    { }

    void SetMaximum(int m) override { maximum = m; }
    int Value() const override { return value; }
    void SetValue(int v) override
    {
        value = v;
        values.append(v);
    }

    int maximum = -1; // -1 until a maximum is set
    int value = 0;
    QList<int> values;
};
