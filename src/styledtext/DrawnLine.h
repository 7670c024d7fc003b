#pragma once

#include "styledtext/DrawnSection.h"

#include <QList>
#include <cstdint>

// One laid-out line: its sections in the order of the text (LineReadingOrder says where they stand
// when drawn).
class DrawnLine
{
public:
    // The largest ascent of the sections; 0 without sections.
    int32_t LineTextAscent() const;
    // The largest height of the sections; 0 without sections.
    int32_t LineTextHeight() const;
    // The sections' widths added up.
    int32_t LineWidth() const;

    QList<DrawnSection> Sections;
    // 0 or 1 left, 2 centred, 3 right. Layout leaves lines left-aligned.
    int32_t LineAlignment = 0;
    // The direction of the paragraph the line is part of (its first strong character's): every line
    // of a wrapped paragraph reads in it, whatever its own first word. Lines still stand from the
    // left edge either way.
    bool RightToLeft = false;
};
