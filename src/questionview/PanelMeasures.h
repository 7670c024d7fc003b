#pragma once

#include "styledtext/TextMeasurer.h"
#include "styledtext/WordWidths.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>

class FontTextMeasurer;
class QPaintDevice;

// What a panel that measures a long page's questions keeps from one question to the next: a
// styled text measurer that remembers the words of a whole quiz, and the widths of the words of
// the controls' own fonts, from which it tells at once that a plain text stands on one line where
// Qt wraps it at a width. It answers "one line" only where it is sure: the text is of characters
// the font itself draws, without line ends or tabs, and its words and blanks, measured one by one,
// leave the width a margin no kerning across a blank makes up. Every other text is measured by Qt
// as the control measures it.
//
// Made to estimate (kEstimates), it measures a text by adding its characters' advances, each
// measured once per font (AdvanceSumMeasurer), and tells the lines Qt's word wrap is expected to
// take by the same sums: a long page is placed at once by such estimates, and its heights are
// measured exactly later.
class PanelMeasures
{
public:
    enum Kind
    {
        kExact,
        kEstimates
    };
    explicit PanelMeasures(Kind kind = kExact);
    ~PanelMeasures();
    PanelMeasures(const PanelMeasures&) = delete;
    PanelMeasures& operator=(const PanelMeasures&) = delete;

    // The styles and words of a quiz that a measured page holds: a classroom's vocabulary in the
    // styles its teacher chose.
    static constexpr qsizetype kStyles = 2048;
    static constexpr qsizetype kWordsPerStyle = 32768;
    static constexpr qsizetype kWords = 262144;

    bool Estimates() const { return myKind == kEstimates; }
    // Lets go of part of what it remembers (a few thousand words' widths, or a few fonts): measures
    // that hold a whole quiz's words are let go of in such steps, as at once they would hold the
    // event loop for tens of milliseconds. True once nothing is left.
    bool ForgetSome();
    TextMeasurer& Text() { return *myText; }

    // Whether Qt's word wrap at width lays the text out on one line, in the font as measured on
    // device (null: on a scratch picture, as General's label measures measure).
    bool SurelyOneLine(const QFont& font, const QPaintDevice* device, const QString& text, double width);
    // The height a control measures any one line of its own font at, measured once by measure.
    int32_t OneLineHeight(const void* control, const std::function<int32_t()>& measure);

    // A height of the page's that every question measures the same (the true or false rows, the
    // one-line answer's page), by the control that measures it, measured once by measure.
    int32_t Remembered(const void* control, const std::function<int32_t()>& measure);

    // The lines Qt's word wrap at width is expected to lay the text out on, in the font as
    // measured on device: its words' advances added, each line ending before the word that would
    // pass the width (a word wider than the line stands alone), and at each line end.
    int32_t EstimatedLines(const QFont& font, const QPaintDevice* device, const QString& text, double width);
    // The height a control is expected to measure the text at, wrapped at width in its font: its
    // height for one line and for two (measure's for "x" and for two lines of it, each measured
    // once), one line's more for each line past the first.
    int32_t EstimatedWrappedHeight(const void* control, const QFont& font, const QPaintDevice* device,
        const QString& text, double width, const std::function<int32_t(const QString&)>& measure);

private:
    struct FontWords
    {
        QFont font;
        const QPaintDevice* device;
        QFontMetricsF metrics;
        double blank;
        WordWidths widths;
        // Per Latin-1 character: 0 not asked yet, 1 drawn by the font, 2 not.
        std::array<uint8_t, 256> drawn {};
        // The characters' advances, for estimates: Latin-1 ones (negative: not measured yet), the
        // others.
        std::array<float, 256> advances {};
        QHash<char32_t, float> otherAdvances;
    };
    FontWords& WordsOf(const QFont& font, const QPaintDevice* device);

    Kind myKind;
    std::unique_ptr<TextMeasurer> myText;
    // myText, where it measures with the installed fonts (null for estimates).
    FontTextMeasurer* myFontText = nullptr;
    QImage myScratch;
    std::list<FontWords> myFonts;
    qsizetype myWordCount = 0;
    QHash<const void*, int32_t> myOneLineHeights;
    QHash<const void*, int32_t> myTwoLineHeights;
    QHash<const void*, int32_t> myRemembered;
};
