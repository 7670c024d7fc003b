#pragma once

#include "styledtext/TextMeasurer.h"

// Font-free metrics: at size 12 every character is 10 wide and a blank 5, the height is 1.5 times
// the size and the ascent the size. Counts the UTF-16 units it is asked to measure.
class FakeTextMeasurer : public TextMeasurer
{
public:
    double TextHeight(const TextStyle& style) override { return style.Size * 1.5; }
    double TextAscent(const TextStyle& style) override { return style.Size; }
    double TextWidth(const TextStyle& style, QStringView piece) override
    {
        MeasuredUnits += piece.size();
        double width = 0;
        for (QChar c : piece)
            width += (c == u' ' ? 5.0 : 10.0) * style.Size / 12.0;
        return width;
    }

    qsizetype MeasuredUnits = 0;
};
