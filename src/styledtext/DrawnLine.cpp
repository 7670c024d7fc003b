/*
 * Derives a line's measures from its sections anew on each call, so changed sections need no
 * refresh here.
 */
#include "styledtext/DrawnLine.h"

#include <algorithm>
#include <climits>

int32_t DrawnLine::LineTextAscent() const
{
    if (Sections.isEmpty())
        return 0;
    int32_t ascent = Sections.first().SectionTextAscent();
    for (const DrawnSection& section : Sections)
        ascent = std::max(ascent, section.SectionTextAscent());
    return ascent;
}

int32_t DrawnLine::LineTextHeight() const
{
    if (Sections.isEmpty())
        return 0;
    int32_t height = Sections.first().SectionTextHeight();
    for (const DrawnSection& section : Sections)
        height = std::max(height, section.SectionTextHeight());
    return height;
}

int32_t DrawnLine::LineWidth() const
{
    // Each width has lost its fraction before it is added: two sections of 10.6 give 20, not 21.
    // The 64-bit sum keeps large widths from wrapping before the clamp.
    int64_t width = 0;
    for (const DrawnSection& section : Sections)
        width += section.SectionWidth();
    return static_cast<int32_t>(std::clamp<int64_t>(width, INT32_MIN, INT32_MAX));
}
