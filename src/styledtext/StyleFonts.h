#pragma once

#include "styledtext/TextMeasurer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>
#include <QStringView>
#include <vector>

class QPaintDevice;

// The fonts one style draws a text in on one device, none of them with Qt's font merging: the
// style's own font for the characters it has (and for those no installed font has: its box), and
// for every other character the installed family the program names for it
// (UnfoundCharacters::FamilyFor), in the style's size, weight and slant. Each font is loaded for
// common characters before it measures or draws: Qt serves every script with the first font it
// loads for a font without merging, but looks it up by the script it is first asked for, which for
// a script it takes no font for means trying every installed font.
//
// Qt's merging would find such fonts itself, but for each new size, weight or family and each
// script it walks the fallback families fontconfig sorts for it, setting up a font for every one
// it tries: a page of styled text in many styles and scripts cost a minute on a desktop with the
// whole Noto set. Without the facts of the installed fonts (UnfoundCharacters::HasCoverage) the
// style's own font with Qt's merging draws everything, as before. For use on the GUI thread.
class StyleFonts
{
public:
    StyleFonts(const TextStyle& style, const QPaintDevice* device);

    // The font that draws character: 0 is the style's own.
    int FontOf(char32_t character);
    const QFont& Font(int index) const { return myFonts.at(size_t(index)).font; }
    // The font's metrics, loaded for common characters again if Qt has let go of its fonts since
    // (as registering an application font makes it do): asked first for another script, it would
    // look the font up by that script.
    const QFontMetricsF& Metrics(int index);

    // Whether text holds only characters every font has (Basic Latin to Latin Extended-B): the
    // style's own font draws them, and no other script's font is asked for.
    static bool EveryFontHasAll(QStringView text);
    // Loads every font made so far for common characters again where Qt has let go of it.
    void LoadAll();
    // Whether the style's own font draws the whole of text.
    bool AllOwn(QStringView text);
    // Calls each(stretch, font) for the stretches of text each font draws, left to right. A
    // combining mark, a joiner or a variation selector stays with the character before it, to be
    // shaped with it.
    template <typename Each> void ForEachStretch(QStringView text, Each&& each);
    // The width of text: its stretches' widths added.
    double Width(QStringView text);

private:
    struct Drawing
    {
        QString family;
        QFont font;
        QFontMetricsF metrics;
    };
    // The font of family, made on first need.
    int FontOfFamily(const QString& family);
    // Where the stretch that starts at start ends, and its font.
    qsizetype StretchEnd(QStringView text, qsizetype start, int& font);

    TextStyle myStyle;
    const QPaintDevice* myDevice;
    bool myMerging;
    std::vector<Drawing> myFonts;
    // The fonts of the characters met beyond those every font set has.
    QHash<char32_t, int> myChoices;
};

template <typename Each> void StyleFonts::ForEachStretch(QStringView text, Each&& each)
{
    for (qsizetype start = 0; start < text.size();) {
        int font = 0;
        const qsizetype end = StretchEnd(text, start, font);
        each(text.sliced(start, end - start), font);
        start = end;
    }
}
