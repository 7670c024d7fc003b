#pragma once

#include "styledtext/StyleFonts.h"
#include "styledtext/TextMeasurer.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <array>
#include <memory>

// Measures styled text for an estimate of its layout: a piece's width is the sum of its
// characters' advances in the style's font, each character's advance measured once per style, so
// a text is measured without shaping its words (kerning and ligatures, which shaping adds, move a
// word's width by a fraction of a pixel a character at most). A line's height and ascent are the
// font's own, as FontTextMeasurer measures them. Each character is measured in the font that
// draws it (StyleFonts), as FontTextMeasurer measures it: the style's own font at the style's size;
// the installed font that draws a character the style's own lacks at kReferenceSize, scaled to
// the style's (a font's advances grow with its size to within a 64th of a pixel), so that a page
// whose texts mix many scripts in many sizes sets up a font for each script and emphasis, not for
// every size as well (setting up a font asks fontconfig to match it, milliseconds on a desktop with
// thousands of fonts). For use on the GUI thread.
class AdvanceSumMeasurer : public TextMeasurer
{
public:
    AdvanceSumMeasurer();

    // The styles remembered; past it they are measured again.
    static constexpr qsizetype kMostStyles = 2048;
    // The size, in pixels, every style is measured at before it is scaled to its own.
    static constexpr float kReferenceSize = 100;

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
        // The style's own font at its size, and its fonts at kReferenceSize (myReferenceFonts).
        QFontMetricsF own;
        StyleFonts* reference;
        double scale;
        double height;
        double ascent;
        std::array<float, 256> advances;
        // Each character's advance in the font that draws it.
        QHash<char32_t, float> others;
    };
    StyleAdvances& Advances(const TextStyle& style);

    QImage myReference;
    QHash<TextStyle, StyleAdvances> myStyles;
    // Each family and emphasis at kReferenceSize.
    QHash<TextStyle, std::shared_ptr<StyleFonts>> myReferenceFonts;
    TextStyle myLastStyle;
    StyleAdvances* myLast = nullptr;
};
