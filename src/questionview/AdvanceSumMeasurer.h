#pragma once

#include "styledtext/TextMeasurer.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <array>
#include <optional>

// Measures styled text for an estimate of its layout: a piece's width is the sum of its
// characters' advances in the style's font, each character's advance measured once per style, so
// a text is measured without shaping its words (kerning and ligatures, which shaping adds, move a
// word's width by a fraction of a pixel a character at most). A line's height and ascent are the
// font's own, as FontTextMeasurer measures them. The characters Qt's font merging finds no font
// for are measured in the style's own font without merging, as FontTextMeasurer measures them.
// For use on the GUI thread.
class AdvanceSumMeasurer : public TextMeasurer
{
public:
    AdvanceSumMeasurer();

    // The styles remembered; past it they are measured again.
    static constexpr qsizetype kMostStyles = 2048;

    double TextHeight(const TextStyle& style) override;
    double TextAscent(const TextStyle& style) override;
    double TextWidth(const TextStyle& style, QStringView piece) override;

    // The sum of the characters' advances in the font's metrics, each Latin-1 character's advance
    // kept in advances (negative: not measured yet), the others' in others.
    static double AdvanceSum(const QFontMetricsF& metrics, std::array<float, 256>& advances,
        QHash<char32_t, float>& others, QStringView piece);

private:
    struct StyleAdvances
    {
        QFontMetricsF metrics;
        double height;
        double ascent;
        std::array<float, 256> advances;
        // Each character's advance in the one of the two fonts it is measured in.
        QHash<char32_t, float> others;
        // Without font merging, made when the style first meets an unfound character.
        std::optional<QFontMetricsF> unmerged;
    };
    StyleAdvances& Advances(const TextStyle& style);

    QImage myReference;
    QHash<TextStyle, StyleAdvances> myStyles;
    TextStyle myLastStyle;
    StyleAdvances* myLast = nullptr;
};
