#pragma once

// Where model readers and writers report progress; the windows implement it with a progress
// bar, tests with a recorder. Readers never see a widget.
class ProgressSink
{
public:
    virtual ~ProgressSink() = default;

    virtual void SetMaximum(int maximum) = 0;
    virtual int Value() const = 0;
    virtual void SetValue(int value) = 0;
};
