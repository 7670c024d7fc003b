#pragma once

#include "styledtext/FontTextMeasurer.h"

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
#include <unordered_map>

class QPaintDevice;

// What a panel that measures a long page's questions keeps from one question to the next: a
// styled text measurer that remembers the words of a whole quiz, and the widths of the words of
// the controls' own fonts, from which it tells at once that a plain text stands on one line where
// Qt wraps it at a width. It answers "one line" only where it is sure: the text is of characters
// the font itself draws, without line ends or tabs, and its words and blanks, measured one by one,
// leave the width a margin no kerning across a blank makes up. Every other text is measured by Qt
// as the control measures it.
class PanelMeasures
{
public:
    PanelMeasures();
    PanelMeasures(const PanelMeasures&) = delete;
    PanelMeasures& operator=(const PanelMeasures&) = delete;

    // The styles and words of a quiz that a measured page holds: a classroom's vocabulary in the
    // styles its teacher chose.
    static constexpr qsizetype kStyles = 2048;
    static constexpr qsizetype kWordsPerStyle = 32768;
    static constexpr qsizetype kWords = 262144;

    TextMeasurer& Text() { return myText; }

    // Whether Qt's word wrap at width lays the text out on one line, in the font as measured on
    // device (null: on a scratch picture, as General's label measures measure).
    bool SurelyOneLine(const QFont& font, const QPaintDevice* device, const QString& text, double width);
    // The height a control measures any one line of its own font at, measured once by measure.
    int32_t OneLineHeight(const void* control, const std::function<int32_t()>& measure);

private:
    struct WordHash
    {
        using is_transparent = void;
        size_t operator()(QStringView word) const noexcept { return qHash(word); }
    };
    struct WordEqual
    {
        using is_transparent = void;
        bool operator()(QStringView a, QStringView b) const noexcept { return a == b; }
    };
    struct FontWords
    {
        QFont font;
        const QPaintDevice* device;
        QFontMetricsF metrics;
        double blank;
        std::unordered_map<QString, double, WordHash, WordEqual> widths;
        // Per Latin-1 character: 0 not asked yet, 1 drawn by the font, 2 not.
        std::array<uint8_t, 256> drawn {};
    };
    FontWords& WordsOf(const QFont& font, const QPaintDevice* device);

    FontTextMeasurer myText;
    QImage myScratch;
    std::list<FontWords> myFonts;
    qsizetype myWordCount = 0;
    QHash<const void*, int32_t> myOneLineHeights;
};
