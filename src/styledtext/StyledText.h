#pragma once

#include "styledtext/StyleRun.h"

#include <QList>
#include <cstdint>

// The desktop framework's styled text: an ordered list of style runs, read by 0-based index.
class StyledText
{
public:
    int32_t StyleRunCount() const;
    // The run at a 0-based index; an index outside the list raises OutOfBoundsException.
    ::StyleRun StyleRun(int32_t index) const;
    void AppendStyleRun(const ::StyleRun& run);

private:
    QList<::StyleRun> myRuns;
};
