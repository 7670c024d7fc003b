// The installed fonts as the program's text takes them: which characters Qt finds no font for is
// read from fontconfig's list, without Qt searching; the program's own font for the characters no
// installed font has draws exactly those, as boxes, and names to Qt exactly the scripts no
// installed font names, so that Qt takes it for their text instead of searching every font.
#include "fonts/TextFonts.h"

#include "fonts/FontFileScripts.h"
#include "fonts/InstalledFonts.h"
#include "fonts/UnfoundCharacterFont.h"
#include "styledtext/FontCoverage.h"
#include "styledtext/UnfoundCharacters.h"
#include "support/FontSearches.h"

#include <QFile>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QPainterPath>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace {

const char32_t kUnassigned = 0x7E70E;
const char32_t kThaana = 0x078B;
const char32_t kLimbu = 0x1901;

using FontFileScripts::Tag;

// Which characters they are is read from the installed fonts' list and their own tables: learning
// it makes Qt search nothing, not even once in the run.
TEST(TextFonts, UnfoundCharactersAreLearnedWithoutQtSearchingTheFonts)
{
    TextFonts::ForgetForTesting();
    LogCapture log;
    const struct
    {
        const char* name;
        char32_t character;
        bool unfound;
    } cases[] = {
        { "Thaana, which no installed font names for shaping", kThaana, true },
        { "an unassigned character", kUnassigned, true },
        { "a private-use character", 0xE000, true },
        { "Devanagari, which Noto Sans Devanagari names", 0x0939, false },
        { "N'Ko, which DejaVu Sans names", 0x07CA, false },
        { "Cyrillic", 0x0416, false },
        { "Latin", U'e', false },
        { "a control character no font has", 0x001F, true },
        { "the first control character, which no font has", 0x0001, true },
        { "a tab, which Qt lays out itself", U'\t', false },
    };
    for (const auto& each : cases)
        EXPECT_EQ(UnfoundCharacters::IsUnfound(each.character), each.unfound) << each.name;
    EXPECT_EQ(FontsTriedForAScript(log), 0);
}

// The program's font has a box for every character no installed font has and for nothing else,
// and leaves out its own characters when the installed fonts are read again.
TEST(TextFonts, TheProgramsFontHasWhatNoInstalledFontHas)
{
    TextFonts::ForgetForTesting();
    const QString family = TextFonts::UnfoundFamily();
    ASSERT_FALSE(family.isEmpty());
    const QRawFont box = QRawFont::fromFont(QFont(family));
    ASSERT_TRUE(box.isValid());
    EXPECT_EQ(box.familyName(), family);
    const InstalledFonts installed(family);
    const struct
    {
        const char* name;
        char32_t character;
        bool hasBox;
    } cases[] = {
        { "an unassigned character", kUnassigned, true },
        { "a private-use character", 0xE000, true },
        { "the last code point", 0x10FFFF, true },
        { "Thaana, which Noto Sans Thaana has", kThaana, false },
        { "Devanagari", 0x0939, false },
        { "Thai", 0x0E44, false },
        { "Latin", U'e', false },
        { "a Latin Extended-B letter, below what the program's font looks at", 0x0248, false },
        { "a control character", 0x001F, true },
        { "the first control character", 0x0001, true },
    };
    for (const auto& each : cases) {
        EXPECT_EQ(box.supportsCharacter(uint(each.character)), each.hasBox) << each.name;
        EXPECT_EQ(installed.AnyHas(each.character), !each.hasBox) << each.name;
    }
    // Among the fonts fontconfig lists is the program's, which must not count; fontconfig counts
    // its control characters too (Qt's merging takes a font only for what fontconfig counts in it).
    const InstalledFonts withTheProgramsFont;
    EXPECT_TRUE(withTheProgramsFont.AnyHas(kUnassigned));
    EXPECT_TRUE(withTheProgramsFont.AnyHas(0x001F));
    EXPECT_TRUE(withTheProgramsFont.AnyHas(0x0001));
}

// Whatever the installed fonts, the program's font has a box for exactly the characters none of
// them has (of those it looks at: the control characters and every character from Latin
// Extended-B on), which are the characters Qt's merging finds no font for, with those of a script
// Qt shapes only in a font that names it where no installed font does; learning which they are
// makes Qt search nothing.
TEST(TextFontsInAnyFontSet, TheProgramsFontHasExactlyWhatNoInstalledFontHas)
{
    TextFonts::ForgetForTesting();
    LogCapture log;
    const QString family = TextFonts::UnfoundFamily();
    ASSERT_FALSE(family.isEmpty());
    const QRawFont box = QRawFont::fromFont(QFont(family));
    ASSERT_TRUE(box.isValid());
    const InstalledFonts installed(family);
    const char32_t characters[]
        = { 0x0001, 0x001F, 0x007F, 0x0091, 0x0248, 0x0250, 0x0416, kThaana, 0x0939, 0x0995, 0x0BA4, 0x0E44,
              kLimbu, 0x65E5, 0xE000, 0xF8FF, 0x11F04, 0x1F600, kUnassigned, 0xF0000, 0x10FFFF };
    for (const char32_t character : characters) {
        const bool looked = character >= 0x0250 || UnfoundCharacters::IsControl(character);
        EXPECT_EQ(box.supportsCharacter(uint(character)), looked && !installed.AnyHas(character))
            << std::hex << uint32_t(character);
        const QChar::Script script = QChar::script(character);
        const bool named = !FontCoverage::ShapedOnlyWhereNamed(script) || installed.AnyNames(script);
        EXPECT_EQ(UnfoundCharacters::IsUnfound(character), looked && (!installed.AnyHas(character) || !named))
            << std::hex << uint32_t(character);
    }
    EXPECT_EQ(FontsTriedForAScript(log), 0) << log.All().toStdString();
}

// The ranges no font has are in order, apart, the surrogates left out, and every character
// between two of them is one some font has.
TEST(TextFontsInAnyFontSet, RangesNoInstalledFontHas)
{
    const InstalledFonts installed(TextFonts::UnfoundFamily());
    const QList<CharacterRange> ranges = installed.RangesNoneHas(0x0250);
    ASSERT_FALSE(ranges.isEmpty());
    EXPECT_GE(ranges.first().first, char32_t(0x0250));
    EXPECT_EQ(ranges.last().last, char32_t(0x10FFFF));
    for (qsizetype i = 0; i < ranges.size(); ++i) {
        const CharacterRange& range = ranges.at(i);
        EXPECT_LE(range.first, range.last);
        EXPECT_FALSE(range.first <= 0xDFFF && range.last >= 0xD800) << std::hex << uint32_t(range.first);
        EXPECT_FALSE(installed.AnyHas(range.first)) << std::hex << uint32_t(range.first);
        EXPECT_FALSE(installed.AnyHas(range.last)) << std::hex << uint32_t(range.last);
        if (i > 0) {
            const char32_t between = ranges.at(i - 1).last + 1;
            EXPECT_LT(ranges.at(i - 1).last + 1, range.first);
            if (between < 0xD800 || between > 0xDFFF) {
                EXPECT_TRUE(installed.AnyHas(between)) << std::hex << uint32_t(between);
            }
        }
    }
}

// The fonts Qt draws text with in font, each with the glyphs it draws.
QList<QGlyphRun> glyphsOf(const QFont& font, const QString& text)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    return layout.glyphRuns();
}

// A letter of a rare script, which Qt's merging finds only after walking a hundred fallback
// families or more (each matched against every installed font, in every font the letter is shown
// in), is drawn by the family that has it, named among the font's families after its own. Texts of
// the scripts Qt finds at once keep the font's own families; texts of the same scripts get the
// same font, and what was named goes when the text no longer needs it.
TEST(TextFonts, TheFamilyOfALetterFarOnInTheFallbacksIsNamed)
{
    QFont own(QStringLiteral("DejaVu Sans"));
    own.setPixelSize(18);
    const QString limbu = QString::fromUcs4(U"\u1901\u1902", 2);
    const QString otherLimbu = QString::fromUcs4(U"\u1903\u1904\u1905", 3);
    const QString thaiAndGreek
        = QString::fromUtf8("Paris \xe0\xb9\x84\xe0\xb8\x97\xe0\xb8\xa2 \xce\x95\xce\xbb");
    EXPECT_EQ(TextFonts::For(own, thaiAndGreek).families(), QStringList { own.family() });

    const QFont shown = TextFonts::For(own, thaiAndGreek + QStringLiteral(" ") + limbu);
    const QStringList families = shown.families();
    ASSERT_EQ(families.size(), 2) << families.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(families.first(), own.family());
    EXPECT_TRUE(QRawFont::fromFont(QFont(families.at(1))).supportsCharacter(uint(kLimbu)));
    const QList<QGlyphRun> runs = glyphsOf(shown, limbu);
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs.first().rawFont().familyName(), families.at(1));
    for (const quint32 glyph : runs.first().glyphIndexes())
        EXPECT_NE(glyph, 0U);

    EXPECT_EQ(TextFonts::For(own, otherLimbu), shown);
    EXPECT_EQ(TextFonts::For(shown, thaiAndGreek).families(), QStringList { own.family() });
    EXPECT_EQ(TextFonts::For(shown, limbu + QString::fromUcs4(&kUnassigned, 1)).families(),
        families + QStringList { TextFonts::UnfoundFamily() });
}

// The font file: Qt and FreeType read it, each character of its ranges maps to the box, the box
// has ink, and its substitution table names the script tags it was given.
TEST(TextFonts, TheProgramsFontFile)
{
    const QByteArray file = UnfoundCharacterFont::Make(QStringLiteral("Box Test"),
        { { 0x0300, 0x0301 }, { 0x7E70E, 0x7E70E } }, { Tag("thaa"), Tag("deva") });
    const QRawFont font(file, 40);
    ASSERT_TRUE(font.isValid());
    EXPECT_EQ(font.familyName(), QStringLiteral("Box Test"));
    for (const uint character : { 0x0300U, 0x0301U, 0x7E70EU })
        EXPECT_TRUE(font.supportsCharacter(character)) << std::hex << character;
    for (const uint character : { 0x0302U, uint('a'), 0x7E70FU })
        EXPECT_FALSE(font.supportsCharacter(character)) << std::hex << character;
    const QList<quint32> glyphs = font.glyphIndexesForString(QString::fromUcs4(U"\U0007E70E", 1));
    ASSERT_EQ(glyphs.size(), 1);
    EXPECT_FALSE(font.pathForGlyph(glyphs.first()).boundingRect().isEmpty());
    EXPECT_NEAR(font.advancesForGlyphIndexes(glyphs).first().x(),
        40.0 * UnfoundCharacterFont::kAdvance / UnfoundCharacterFont::kUnitsPerEm, 0.1);

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile saved(folder.filePath(QStringLiteral("box.ttf")));
    ASSERT_TRUE(saved.open(QIODevice::WriteOnly));
    saved.write(file);
    saved.close();
    EXPECT_TRUE(FontFileScripts::SubstitutesAnyOf(saved.fileName(), 0, { Tag("thaa") }));
    EXPECT_TRUE(FontFileScripts::SubstitutesAnyOf(saved.fileName(), 0, { Tag("deva") }));
    EXPECT_FALSE(FontFileScripts::SubstitutesAnyOf(saved.fileName(), 0, { Tag("taml") }));
}

} // namespace
