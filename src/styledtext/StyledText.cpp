/*
 * Keeps style runs in the order they were appended and returns copies by index, refusing a
 * negative or too large index with an exception.
 */
#include "styledtext/StyledText.h"

#include "platform/RuntimeException.h"

int32_t StyledText::StyleRunCount() const
{
    return static_cast<int32_t>(myRuns.size());
}

::StyleRun StyledText::StyleRun(int32_t index) const
{
    if (index < 0 || index >= myRuns.size())
        throw OutOfBoundsException(
            QStringLiteral("StyledText.StyleRun: index %1 is out of bounds.").arg(index));
    return myRuns.at(index);
}

void StyledText::AppendStyleRun(const ::StyleRun& run)
{
    myRuns.append(run);
}
