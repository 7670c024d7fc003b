// Styled text of scripts Qt shapes only in a font whose tables name them (Bengali, Tamil), beside
// others (Thai, Chinese, Greek), in many styles, measured and drawn: Qt tries no font for a script
// in any style (it would walk fontconfig's fallbacks, setting up each font it tries, for every new
// style), and each word measures as Qt's own font merging measures it, in the same fonts. They hold
// whatever fonts are installed, and run with every font set the tests name.
#include "styledtext/StyleFonts.h"

#include "fonts/TextFonts.h"
#include "styledtext/FontCoverage.h"
#include "styledtext/FontTextMeasurer.h"
#include "styledtext/FormattedText.h"
#include "styledtext/FormattedTextRun.h"
#include "styledtext/StyledTextDrawing.h"
#include "styledtext/UnfoundCharacters.h"
#include "support/FontSearches.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QRawFont>
#include <QSet>
#include <gtest/gtest.h>

namespace {

const QString kWords[] = {
    QString::fromUtf8("\xe0\xa6\xac\xe0\xa6\xbe\xe0\xa6\x82\xe0\xa6\xb2\xe0\xa6\xbe"), // Bengali
    QString::fromUtf8("\xe0\xae\xa4\xe0\xae\xae\xe0\xae\xbf\xe0\xae\xb4\xe0\xaf\x8d"), // Tamil
    QString::fromUtf8("\xe0\xb9\x84\xe0\xb8\x97\xe0\xb8\xa2"), // Thai
    QString::fromUtf8("\xe6\x97\xa5\xe6\x9c\xac"), // Chinese
    QString::fromUtf8("\xce\x95\xce\xbb\xce\xbb\xce\xac\xce\xb4\xce\xb1"), // Greek
    QString::fromUtf8("\xe0\xa4\xb9\xe0\xa4\xbf\xe0\xa4\x82\xe0\xa4\xa6\xe0\xa5\x80"), // Devanagari
};

// Fonts and sizes no other test asks for, so each style is new to Qt's font cache.
QList<TextStyle> stylesNewToQt()
{
    QList<TextStyle> styles;
    const QString families[] = { QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Serif"),
        QStringLiteral("Absent Style Fonts Family") };
    for (int i = 0; i < 9; ++i) {
        TextStyle style;
        style.Font = families[i % 3];
        style.Size = static_cast<float>(51 + i);
        style.Bold = i % 2 == 1;
        style.Italic = i % 4 == 3;
        styles.append(style);
    }
    return styles;
}

QImage drawnInOneStyle(const QString& text, const TextStyle& style)
{
    FormattedText formatted;
    auto run = std::make_shared<FormattedTextRun>(text);
    run->TextFont = style.Font;
    run->TextSize = static_cast<int32_t>(style.Size);
    run->Bold = style.Bold;
    run->Italic = style.Italic;
    formatted.StyleRuns().append(run);
    return StyledTextDrawing::DrawFormattedTextImage(formatted, 3000, Qt::white);
}

TEST(StyleFontsInAnyFontSet, ScriptsOfEveryKindCostQtNoSearchInAnyStyle)
{
    QString text;
    for (const QString& word : kWords)
        text += word + QStringLiteral(" ");
    FontTextMeasurer measurer;
    LogCapture log;
    for (const TextStyle& style : stylesNewToQt()) {
        measurer.TextWidth(style, text);
        drawnInOneStyle(text, style);
    }
    EXPECT_EQ(FontsTriedForAScript(log), 0) << log.All().toStdString();
}

TEST(StyleFontsInAnyFontSet, WordsMeasureAsQtsMergingMeasuresThem)
{
    QImage reference(1, 1, QImage::Format_ARGB32_Premultiplied);
    reference.setDotsPerMeterX(2835);
    reference.setDotsPerMeterY(2835);
    FontTextMeasurer measurer;
    for (const TextStyle& style : stylesNewToQt().mid(0, 3)) {
        const QFontMetricsF merged(FontTextMeasurer::FontFor(style, reference.logicalDpiY()), &reference);
        for (const QString& word : kWords) {
            EXPECT_NEAR(measurer.TextWidth(style, word), merged.horizontalAdvance(word), 0.02)
                << style.Font.toStdString() << ": " << word.toStdString();
        }
    }
}

// A text splits where the font that draws its characters changes: the style's own for what it has
// and for a character no font has, another for each script it lacks; a combining mark stays with
// the letter before it, whichever font draws that.
TEST(StyleFontsInAnyFontSet, StretchesSplitWhereTheirFontChanges)
{
    const QString thaana = QString::fromUtf8("\xde\x8b\xde\xa8\xde\x88\xde\xac\xde\x80\xde\xa8");
    const QString devanagari
        = QString::fromUtf8("\xe0\xa4\xb9\xe0\xa4\xbf\xe0\xa4\x82\xe0\xa4\xa6\xe0\xa5\x80");
    const char32_t unassignedCharacter = 0x7E70E;
    const QString unassigned = QString::fromUcs4(&unassignedCharacter, 1);
    const QString mark(QChar(0x0301));
    const QString text
        = QStringLiteral("ab") + thaana + QStringLiteral(".") + unassigned + mark + devanagari + mark;
    QImage reference(1, 1, QImage::Format_ARGB32_Premultiplied);
    TextStyle style;
    style.Font = QStringLiteral("DejaVu Sans");
    StyleFonts fonts(style, &reference);
    QStringList stretches;
    QList<int> drawnIn;
    fonts.ForEachStretch(text, [&](QStringView stretch, int font) {
        stretches.append(stretch.toString());
        drawnIn.append(font);
    });
    const QStringList expected
        = { QStringLiteral("ab"), thaana, QStringLiteral(".") + unassigned + mark, devanagari + mark };
    EXPECT_EQ(stretches, expected);
    ASSERT_EQ(drawnIn.size(), 4);
    EXPECT_EQ(drawnIn.at(0), 0);
    EXPECT_EQ(drawnIn.at(2), 0);
    EXPECT_NE(drawnIn.at(1), 0);
    EXPECT_NE(drawnIn.at(3), 0);
    EXPECT_NE(drawnIn.at(1), drawnIn.at(3));
    // Each drawn by a font that has its letters, without Qt's merging.
    for (const int font : { drawnIn.at(1), drawnIn.at(3) }) {
        EXPECT_TRUE(fonts.Font(font).styleStrategy() & QFont::NoFontMerging);
        EXPECT_TRUE(fonts.Metrics(font).inFontUcs4(font == drawnIn.at(1) ? 0x078B : 0x0939))
            << fonts.Font(font).family().toStdString();
    }
    EXPECT_FALSE(fonts.AllOwn(text));
    EXPECT_TRUE(fonts.AllOwn(QStringLiteral("ab.") + unassigned));
}

// Coverage that names for every character first a family that lacks Thai, and once that was passed
// over for a character, the family given.
class MisnamingCoverage : public FontCoverage
{
public:
    explicit MisnamingCoverage(QString drawing)
        : myDrawing(std::move(drawing))
    { }
    bool AnyHas(char32_t) const override { return true; }
    bool AnyNames(QChar::Script) const override { return true; }
    QString FamilyFor(const FontFace&, char32_t character) const override
    {
        return myPassedOver.contains(character) ? myDrawing : lacking();
    }
    void NotDrawnBy(const FontFace& drawn, char32_t character) const override
    {
        if (drawn.family == lacking())
            myPassedOver.insert(character);
    }

private:
    static QString lacking() { return QStringLiteral("DejaVu Sans"); }

    QString myDrawing;
    mutable QSet<char32_t> myPassedOver;
};

// The installed fonts' coverage given back as the test ends.
struct CoverageGivenBack
{
    ~CoverageGivenBack() { TextFonts::UseInstalledFonts(); }
};

// Qt can draw a family from another font than the one the installed fonts' list ranks first for a
// character (a file the list names that is gone, another face of the family): a family Qt draws
// none of the character in is passed over for the next one named, which draws it, not left to
// show the character as the empty box of a font without it.
TEST(StyleFontsInAnyFontSet, AFamilyQtDrawsNoneOfACharacterInIsPassedOver)
{
    const char32_t thai = 0x0E44;
    QString drawing;
    for (const QString& family : QFontDatabase::families(QFontDatabase::Thai)) {
        if (QRawFont::fromFont(QFont(family)).supportsCharacter(uint(thai))) {
            drawing = family;
            break;
        }
    }
    ASSERT_FALSE(drawing.isEmpty());
    const CoverageGivenBack givenBack;
    const MisnamingCoverage coverage(drawing);
    UnfoundCharacters::UseFontCoverage(&coverage);
    QImage reference(1, 1, QImage::Format_ARGB32_Premultiplied);
    TextStyle style;
    style.Font = QStringLiteral("Liberation Serif");
    style.Size = 61;
    StyleFonts fonts(style, &reference);
    const int font = fonts.FontOf(thai);
    EXPECT_NE(font, 0);
    EXPECT_TRUE(fonts.Metrics(font).inFontUcs4(uint(thai))) << fonts.Font(font).family().toStdString();
}

} // namespace
