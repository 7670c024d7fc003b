// A styled text's words are drawn in the fonts they were measured in, whatever fonts are installed:
// each upright word's ink lies in the room the layout measured for it, and a word of each face
// measures the same whichever face came first. The family that draws a script a
// style's own font lacks is chosen for the style's weight and slant, once: a family whose regular
// face has Tamil and Bengali but whose bold one has neither (GNU FreeFont's FreeSerif and
// FreeSans) draws regular words in them and never bold ones, whichever style met the script
// first.
#include "fonts/TextFonts.h"
#include "styledtext/DrawnLine.h"
#include "styledtext/FontTextMeasurer.h"
#include "styledtext/FormattedText.h"
#include "styledtext/FormattedTextRun.h"
#include "styledtext/StyledTextDrawing.h"
#include "util/Val.h"

#include <QImage>
#include <QMap>
#include <gtest/gtest.h>

namespace {

constexpr int32_t kSize = 32;
constexpr int32_t kWidth = 2000;

struct Face
{
    const char* name;
    bool bold;
    bool italic;
};

const Face kRegular { "regular", false, false };
const Face kBold { "bold", true, false };
const Face kItalic { "italic", false, true };
const Face kBoldItalic { "bold italic", true, true };

// A word of each face, one run each, blanks between them: the words black, or only the one at
// shown (the others white, on white).
FormattedText wordsIn(const QString& word, const QList<Face>& faces, qsizetype shown = -1)
{
    FormattedText text;
    for (qsizetype i = 0; i < faces.size(); ++i) {
        auto run = std::make_shared<FormattedTextRun>(word);
        run->TextFont = QStringLiteral("DejaVu Sans");
        run->TextSize = kSize;
        run->Bold = faces.at(i).bold;
        run->Italic = faces.at(i).italic;
        if (shown >= 0 && shown != i)
            run->TextColor = Qt::white;
        text.StyleRuns().append(run);
        auto blank = std::make_shared<FormattedTextRun>(QStringLiteral(" "));
        blank->TextFont = run->TextFont;
        blank->TextSize = kSize;
        text.StyleRuns().append(blank);
    }
    return text;
}

// The columns that hold anything but white: first and last; -1 for none.
std::pair<int, int> inkColumns(const QImage& image)
{
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    }
    return { first, last };
}

TEST(WordsDrawnAsMeasuredInAnyFontSet, EachWordLiesInItsMeasuredRoomWhicheverFaceMetItsScriptFirst)
{
    const struct
    {
        const char* script;
        QString word;
    } words[] = {
        { "Tamil", QString::fromUtf8("\xe0\xae\xb8\xe0\xaf\x8d\xe0\xae\xb0\xe0\xaf\x80") },
        { "Bengali", QString::fromUtf8("\xe0\xa6\x95\xe0\xa7\x83\xe0\xa6\xb7\xe0\xa7\x8d\xe0\xa6\xa3") },
        { "Devanagari", QString::fromUtf8("\xe0\xa4\xb9\xe0\xa4\xbf\xe0\xa4\x82\xe0\xa4\xa6\xe0\xa5\x80") },
    };
    const QList<Face> orders[] = {
        { kRegular, kBold, kItalic, kBoldItalic },
        { kBoldItalic, kItalic, kBold, kRegular },
    };
    for (const auto& each : words) {
        // The width each face measured its word in, in the first order.
        QMap<QString, double> widths;
        for (const QList<Face>& faces : orders) {
            // What was learned of the fonts goes: each order meets the script afresh.
            TextFonts::ForgetForTesting();
            FontTextMeasurer measurer;
            FormattedText laidOut = wordsIn(each.word, faces);
            const DrawnLine line = StyledTextDrawing::PrepareLine(laidOut, kWidth, measurer);
            ASSERT_EQ(line.Sections.size(), faces.size() * 2) << each.script;
            // Where each section starts, as the line is drawn.
            int32_t left = 0;
            for (qsizetype i = 0; i < line.Sections.size(); ++i) {
                const DrawnSection& section = line.Sections.at(i);
                const double width = section.ExactWidth();
                if (i % 2 == 0) {
                    const Face& face = faces.at(i / 2);
                    const QImage drawn = StyledTextDrawing::DrawFormattedTextImage(
                        wordsIn(each.word, faces, i / 2), kWidth, Qt::white, measurer);
                    const auto [first, last] = inkColumns(drawn);
                    const std::string where = std::string(each.script) + ", " + face.name + " ("
                        + faces.first().name + " first): ink " + std::to_string(first) + " to "
                        + std::to_string(last) + ", measured " + std::to_string(left) + " to "
                        + std::to_string(left + width);
                    // A slanted word's ink leans past its room, as italic letters do in any font.
                    if (!face.italic) {
                        EXPECT_GE(first, left - 1) << where;
                        EXPECT_LE(last, left + width + 1) << where;
                    }
                    const auto measured = widths.constFind(QString::fromUtf8(face.name));
                    if (measured == widths.constEnd())
                        widths.insert(QString::fromUtf8(face.name), width);
                    else
                        EXPECT_DOUBLE_EQ(width, *measured) << where;
                }
                left = ToInt32(static_cast<double>(left) + width);
            }
        }
    }
    TextFonts::ForgetForTesting();
}

} // namespace
