// Characters Qt's font merging finds no font for (a script no installed font is taken for, as
// Thaana is with Debian's Noto fonts; a character no font has) cost no search of the installed
// fonts for any style they appear in, whether measured or drawn, nor to learn which they are;
// they are drawn where they were measured, and every other character is measured as Qt merges
// fonts.
#include "styledtext/UnfoundCharacters.h"

#include "styledtext/FontTextMeasurer.h"
#include "styledtext/FormattedText.h"
#include "styledtext/FormattedTextRun.h"
#include "styledtext/StyledTextDrawing.h"
#include "support/FontSearches.h"

#include <QFontMetricsF>
#include <QImage>
#include <functional>
#include <gtest/gtest.h>

namespace {

// "Dhivehi" in Thaana, with its vowel signs; an unassigned character; Devanagari, which the
// installed fonts shape.
const QString kThaana = QString::fromUtf8("\xde\x8b\xde\xa8\xde\x88\xde\xac\xde\x80\xde\xa8");
const char32_t kUnassigned = 0x7E70E;
const QString kDevanagari = QString::fromUtf8("\xe0\xa4\xb9\xe0\xa4\xbf\xe0\xa4\x82\xe0\xa4\xa6\xe0\xa5\x80");

QString unassigned()
{
    return QString::fromUcs4(&kUnassigned, 1);
}

// Fonts and sizes no other test asks for, so each style is new to Qt's font cache.
QList<TextStyle> freshStyles(const QString& name)
{
    QList<TextStyle> styles;
    const QString families[]
        = { QString(), QStringLiteral("DejaVu Sans"), QStringLiteral("Absent %1").arg(name) };
    for (int i = 0; i < 6; ++i) {
        TextStyle style;
        style.Font = families[i % 3];
        style.Size = static_cast<float>(31 + 2 * i);
        style.Bold = i % 2 == 1;
        styles.append(style);
    }
    return styles;
}

QImage drawn(const QString& text, const TextStyle& style)
{
    FormattedText formatted;
    auto run = std::make_shared<FormattedTextRun>(text);
    run->TextFont = style.Font;
    run->TextSize = static_cast<int32_t>(style.Size);
    run->Bold = style.Bold;
    formatted.StyleRuns().append(run);
    return StyledTextDrawing::DrawFormattedTextImage(formatted, 2000, Qt::white);
}

// The rightmost column with ink, -1 for none.
int inkRight(const QImage& image)
{
    for (int x = image.width() - 1; x >= 0; --x) {
        for (int y = 0; y < image.height(); ++y) {
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                return x;
        }
    }
    return -1;
}

TEST(UnfoundCharacters, QtSearchesTheFontsOnceNotOnceForEveryStyle)
{
    const QString text = QStringLiteral("ab") + kThaana + unassigned() + QStringLiteral("cd");
    FontTextMeasurer measurer;
    const struct
    {
        const char* name;
        std::function<void(const TextStyle&)> use;
    } uses[] = {
        { "measured", [&](const TextStyle& style) { measurer.TextWidth(style, text); } },
        { "laid out and drawn", [&](const TextStyle& style) { drawn(text, style); } },
    };
    for (const auto& use : uses) {
        const QList<TextStyle> styles = freshStyles(QString::fromUtf8(use.name));
        {
            const LogCapture quiet;
            use.use(styles.first()); // what no font is taken for, learned first
        }
        LogCapture log;
        for (const TextStyle& style : styles.mid(1))
            use.use(style);
        EXPECT_EQ(FontsTriedForAScript(log), 0) << use.name;
    }

    EXPECT_TRUE(UnfoundCharacters::IsUnfound(kThaana.at(0).unicode()));
    EXPECT_TRUE(UnfoundCharacters::IsUnfound(kUnassigned));
    EXPECT_FALSE(UnfoundCharacters::IsUnfound(kDevanagari.at(0).unicode()));
    EXPECT_FALSE(UnfoundCharacters::IsUnfound(U'e'));

    // Drawn where measured: the last letter's ink ends at the measured width.
    const TextStyle style = freshStyles(QStringLiteral("drawn")).at(1);
    const QImage image = drawn(text, style);
    const double width = StyledTextDrawing::DefaultMeasurer().Width(style, text);
    EXPECT_LE(inkRight(image), width);
    EXPECT_GE(inkRight(image), width - 6);

    // Scripts Qt finds a font for are measured with its font merging, as Qt measures them.
    QImage reference(1, 1, QImage::Format_ARGB32_Premultiplied);
    reference.setDotsPerMeterX(2835);
    reference.setDotsPerMeterY(2835);
    const QFontMetricsF merged(FontTextMeasurer::FontFor(style, reference.logicalDpiY()), &reference);
    EXPECT_DOUBLE_EQ(measurer.TextWidth(style, kDevanagari), merged.horizontalAdvance(kDevanagari));
}

TEST(UnfoundCharacters, AnyInTellsWhetherATextHoldsOne)
{
    EXPECT_TRUE(UnfoundCharacters::AnyIn(QStringLiteral("ab") + kThaana));
    EXPECT_TRUE(UnfoundCharacters::AnyIn(QStringLiteral("ab.") + unassigned() + kDevanagari));
    EXPECT_FALSE(UnfoundCharacters::AnyIn(QStringLiteral("ab.") + kDevanagari));
}

} // namespace
