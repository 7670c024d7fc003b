#pragma once

#include "styledtext/StyleFonts.h"
#include "styledtext/TextMeasurer.h"
#include "styledtext/WordWidths.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QString>
#include <QStringView>

class QPaintDevice;

// Measures with the installed fonts. Keeps the fonts of each set of attributes (StyleFonts: the
// style's own font for the characters it has, the installed font that has each other one), made
// on first use, on one small reference picture, so measuring needs no picture of its own; and the
// widths of the short words it measured, since layout asks for most words more than once.
// Sizes are pixel sizes: one point is one pixel, as on the screens the quiz layouts were made
// for, whatever the resolution of the picture drawn into. A text is measured in the fonts it is
// drawn in (DrawnSection). For use on the GUI thread.
class FontTextMeasurer : public TextMeasurer
{
public:
    // Remembers the metrics of up to mostStyles styles, and the widths of up to mostWordsPerStyle
    // words of each and mostWords words in all; past any of them it starts again.
    explicit FontTextMeasurer(qsizetype mostStyles = kMostCachedStyles,
        qsizetype mostWordsPerStyle = kMostCachedWords, qsizetype mostWords = kMostCachedWordsInAll);

    static constexpr qsizetype kMostCachedStyles = 256;
    static constexpr qsizetype kMostCachedWords = 4096;
    static constexpr qsizetype kMostCachedWordsInAll = 65536;

    double TextHeight(const TextStyle& style) override;
    double TextAscent(const TextStyle& style) override;
    double TextWidth(const TextStyle& style, QStringView piece) override;

    // The font that draws a style on a device of the given resolution at the size measured here.
    // A size of 0 or less means the default size; sizes are capped at kLargestSize.
    static QFont FontFor(const TextStyle& style, int dotsPerInch);

    static constexpr float kLargestSize = 1000;

    // Lets go of part of what it remembers: up to words of the words' widths, or once none is
    // left, up to styles of the styles' metrics (each may hold a font engine). A measurer that
    // remembers a whole quiz's words is let go of in such steps: at once, it would hold the
    // event loop for tens of milliseconds. True once it remembers nothing.
    bool ForgetSome(qsizetype words, qsizetype styles);

private:
    struct StyleMetrics
    {
        StyleFonts fonts;
        WordWidths wordWidths;
    };
    StyleMetrics& Metrics(const TextStyle& style);
    // The width of piece in the style of entry (the style last asked for).
    double Measure(StyleMetrics& entry, QStringView piece);

    QImage myReference;
    QHash<TextStyle, StyleMetrics> myMetrics;
    // The style last asked for, which the next word is most often in: found without hashing it.
    TextStyle myLastStyle;
    StyleMetrics* myLast = nullptr;
    qsizetype myMostStyles;
    qsizetype myMostWordsPerStyle;
    qsizetype myMostWords;
    qsizetype myWordCount = 0;
};
