// A line of styled text stands in the order the Unicode bidirectional algorithm reads its whole
// text: a Hebrew or Arabic sentence in several styles reads from right to left across its
// sections, and a blank at a section's edge stays between the words it separates. Each line is
// checked against Qt's own layout of the same text in the same fonts (one QTextLayout, a format
// range per section, left-to-right paragraph), each section in a colour of its own: the ink of
// each colour lies where Qt puts it.
#include "styledtext/LineReadingOrder.h"

#include "FakeTextMeasurer.h"
#include "styledtext/DrawnLine.h"
#include "styledtext/FontTextMeasurer.h"
#include "styledtext/FormattedText.h"
#include "styledtext/FormattedTextRun.h"
#include "styledtext/StyledTextDrawing.h"
#include "util/Val.h"

#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <gtest/gtest.h>
#include <vector>

namespace {

const QString kReadingFont = QStringLiteral("DejaVu Sans");
constexpr int32_t kReadingSize = 20;
// Wider than any line of the cases: only the wrapped case wraps.
constexpr int32_t kWideReadingLine = 1200;
// Sections are placed by their whole-pixel widths, Qt's layout by exact advances.
constexpr int kPlacingTolerance = 3;

const QColor kRunColours[] = { QColor(220, 0, 0), QColor(0, 150, 0), QColor(0, 0, 220) };

struct StyledRunSpec
{
    const char* text;
    bool bold = false;
    bool superscript = false;
    bool strikeThrough = false;
    bool underline = false;
};

// One run for each described run, each in the next colour.
FormattedText colouredRuns(const std::vector<StyledRunSpec>& specs, const QString& font = kReadingFont)
{
    FormattedText text;
    for (size_t i = 0; i < specs.size(); ++i) {
        auto run = std::make_shared<FormattedTextRun>(QString::fromUtf8(specs[i].text));
        run->TextFont = font;
        run->TextSize = kReadingSize;
        run->Bold = specs[i].bold;
        run->Superscript = specs[i].superscript;
        run->StrikeThrough = specs[i].strikeThrough;
        run->Underline = specs[i].underline;
        run->TextColor = kRunColours[i % 3];
        text.StyleRuns().append(run);
    }
    return text;
}

std::vector<DrawnLine> readingLinesOf(const FormattedText& text, int32_t width, TextMeasurer& measurer)
{
    std::vector<DrawnLine> lines;
    const auto copy = text.MakeCopy();
    while (!copy->StyleRuns().isEmpty() && lines.size() < 100)
        lines.push_back(StyledTextDrawing::PrepareLine(*copy, width, measurer));
    return lines;
}

QImage whitePicture(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

QImage lineDrawnByTheProgram(const DrawnLine& line, int width, int height)
{
    QImage image = whitePicture(width, height);
    QPainter g(&image);
    StyledTextDrawing::DrawLine(line, g, 0, 0, width);
    return image;
}

// Qt's layout of the line's text in the sections' fonts and colours, as one paragraph.
QImage lineDrawnByQt(const DrawnLine& line, int width, int height)
{
    QImage image = whitePicture(width, height);
    QString text;
    QList<QTextLayout::FormatRange> formats;
    for (const DrawnSection& section : line.Sections) {
        QTextLayout::FormatRange range;
        range.start = int(text.size());
        range.length = int(section.SectionText().size());
        range.format.setFont(FontTextMeasurer::FontFor(section.Style(), image.logicalDpiY()));
        range.format.setForeground(section.GetTextColor());
        range.format.setFontStrikeOut(section.GetStrikeThrough());
        formats.append(range);
        text += section.SectionText();
    }
    QTextLayout layout(
        text, FontTextMeasurer::FontFor(line.Sections.first().Style(), image.logicalDpiY()), &image);
    QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setFormats(formats);
    layout.beginLayout();
    QTextLine textLine = layout.createLine();
    textLine.setLineWidth(width);
    layout.endLayout();
    QPainter g(&image);
    textLine.draw(&g, QPointF(0, 0));
    return image;
}

// The first and last columns where a colour's ink shows: a pixel is taken for the colour whose
// channel stands out of it (anti-aliasing mixes the colour with white, never with another).
struct InkColumns
{
    int first = -1;
    int last = -1;
};

std::vector<InkColumns> inkColumnsByColour(const QImage& image)
{
    std::vector<InkColumns> columns(3);
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            const QRgb pixel = image.pixel(x, y);
            const int channel[] = { qRed(pixel), qGreen(pixel), qBlue(pixel) };
            for (int c = 0; c < 3; ++c) {
                const int others = std::max(channel[(c + 1) % 3], channel[(c + 2) % 3]);
                if (channel[c] - others > 60 || (others < 200 && channel[c] - others > 20)) {
                    if (columns[size_t(c)].first < 0)
                        columns[size_t(c)].first = x;
                    columns[size_t(c)].last = x;
                }
            }
        }
    }
    return columns;
}

// The colours of the runs in the order their ink starts from the left.
std::vector<int> colourOrderFromLeft(const std::vector<InkColumns>& columns)
{
    std::vector<int> order;
    for (int c = 0; c < 3; ++c) {
        if (columns[size_t(c)].first >= 0)
            order.push_back(c);
    }
    std::sort(order.begin(), order.end(),
        [&](int a, int b) { return columns[size_t(a)].first < columns[size_t(b)].first; });
    return order;
}

struct ReadingLineCase
{
    const char* name;
    std::vector<StyledRunSpec> runs;
    int32_t width = kWideReadingLine;
    // A family without Arabic draws it in another installed family, chosen by the program.
    const char* font = "DejaVu Sans";
};

const ReadingLineCase kReadingLineCases[] = {
    { "Hebrew, a one-letter word then a bold one",
        { { "\xd7\x92 " },
            { "\xd7\x94\xd7\x94\xd7\x94\xd7\x94\xd7\x94\xd7\x94\xd7\x94\xd7\x94\xd7\x94", true } } },
    { "Hebrew in three styles",
        { { "\xd7\x90\xd7\x97\xd7\xaa \xd7\xa9\xd7\xaa\xd7\x99\xd7\x99\xd7\x9d " },
            { "\xd7\xa9\xd7\x9c\xd7\x95\xd7\xa9 \xd7\x90\xd7\xa8\xd7\x91\xd7\xa2", true },
            { " \xd7\x97\xd7\x9e\xd7\xa9 \xd7\xa9\xd7\xa9" } } },
    { "Arabic in three styles",
        { { "\xd9\x85\xd8\xa7 \xd9\x87\xd9\x8a " }, { "\xd8\xb9\xd8\xa7\xd8\xb5\xd9\x85\xd8\xa9", true },
            { " \xd9\x81\xd8\xb1\xd9\x86\xd8\xb3\xd8\xa7\xd8\x9f" } } },
    { "Hebrew then a bold Latin word", { { "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d " }, { "Next", true } } },
    { "Latin then a right-to-left section",
        { { "The capital of " }, { "\xd7\x99\xd7\xa9\xd7\xa8\xd7\x90\xd7\x9c", true }, { " is?" } } },
    { "a bold number inside Hebrew",
        { { "\xd7\xa9\xd7\x90\xd7\x9c\xd7\x94 " }, { "12", true },
            { " \xd7\x9e\xd7\xaa\xd7\x95\xd7\x9a 20" } } },
    { "superscript in Hebrew",
        { { "\xd7\x94\xd7\xa9\xd7\x95\xd7\xa8\xd7\xa9 " }, { "\xd7\xa9\xd7\xa0\xd7\x99", false, true },
            { " \xd7\xa9\xd7\x9c \xd7\x90\xd7\xa8\xd7\x91\xd7\xa2" } } },
    { "a struck and an underlined word in Arabic",
        { { "\xd9\x85\xd8\xa7 \xd9\x87\xd9\x8a " },
            { "\xd8\xb9\xd8\xa7\xd8\xb5\xd9\x85\xd8\xa9", true, false, true },
            { " \xd9\x81\xd8\xb1\xd9\x86\xd8\xb3\xd8\xa7\xd8\x9f", false, false, false, true } } },
    { "Hebrew in three styles, wrapped",
        { { "\xd7\x90\xd7\x97\xd7\xaa \xd7\xa9\xd7\xaa\xd7\x99\xd7\x99\xd7\x9d "
            "\xd7\xa9\xd7\x9c\xd7\x95\xd7\xa9 " },
            { "\xd7\x90\xd7\xa8\xd7\x91\xd7\xa2 \xd7\x97\xd7\x9e\xd7\xa9 \xd7\xa9\xd7\xa9", true },
            { " \xd7\xa9\xd7\x91\xd7\xa2 \xd7\xa9\xd7\x9e\xd7\x95\xd7\xa0\xd7\x94 "
              "\xd7\xaa\xd7\xa9\xd7\xa2" } },
        220 },
    { "Arabic in three styles, in a family without Arabic",
        { { "\xd9\x85\xd8\xa7 \xd9\x87\xd9\x8a " }, { "\xd8\xb9\xd8\xa7\xd8\xb5\xd9\x85\xd8\xa9", true },
            { " \xd9\x81\xd8\xb1\xd9\x86\xd8\xb3\xd8\xa7\xd8\x9f" } },
        kWideReadingLine, "Liberation Sans" },
    { "left to right in three styles", { { "Plain words " }, { "bold words", true }, { " and plain" } } },
};

TEST(LineReadingOrder, EachStyleStandsWhereQtsLayoutOfTheSameLinePutsIt)
{
    FontTextMeasurer measurer;
    for (const ReadingLineCase& c : kReadingLineCases) {
        const std::vector<DrawnLine> lines
            = readingLinesOf(colouredRuns(c.runs, QString::fromUtf8(c.font)), c.width, measurer);
        ASSERT_FALSE(lines.empty()) << c.name;
        if (c.width != kWideReadingLine) {
            ASSERT_GT(lines.size(), 1u) << c.name << ": the case is meant to wrap";
        }
        for (size_t l = 0; l < lines.size(); ++l) {
            const DrawnLine& line = lines[l];
            const int height = line.LineTextHeight() + 8;
            const int width = std::max(c.width, line.LineWidth()) + 40;
            const std::vector<InkColumns> program
                = inkColumnsByColour(lineDrawnByTheProgram(line, width, height));
            const std::vector<InkColumns> qt = inkColumnsByColour(lineDrawnByQt(line, width, height));
            EXPECT_EQ(colourOrderFromLeft(program), colourOrderFromLeft(qt)) << c.name << ", line " << l;
            for (size_t colour = 0; colour < 3; ++colour) {
                EXPECT_NEAR(program[colour].first, qt[colour].first, kPlacingTolerance)
                    << c.name << ", line " << l << ", run colour " << colour;
                EXPECT_NEAR(program[colour].last, qt[colour].last, kPlacingTolerance)
                    << c.name << ", line " << l << ", run colour " << colour;
            }
        }
    }
}

// The sections keep their measured widths and heights whatever order they stand in: a picture is
// as tall as the lines drawn into it, and its ink lies inside it.
TEST(LineReadingOrder, PicturesKeepTheHeightOfTheirLines)
{
    FontTextMeasurer measurer;
    for (const ReadingLineCase& c : kReadingLineCases) {
        const FormattedText text = colouredRuns(c.runs, QString::fromUtf8(c.font));
        const QImage picture = StyledTextDrawing::DrawFormattedTextImage(text, c.width, Qt::white, measurer);
        int32_t height = 0;
        for (const DrawnLine& line : readingLinesOf(text, c.width, measurer))
            height += line.LineTextHeight();
        ASSERT_EQ(picture.height(), height) << c.name;
        EXPECT_EQ(StyledTextDrawing::FormattedTextHeight(text, c.width, measurer), height) << c.name;
        // Nothing drawn beyond the picture's width.
        const std::vector<InkColumns> ink = inkColumnsByColour(picture);
        for (const InkColumns& columns : ink)
            EXPECT_LT(columns.last, c.width) << c.name;
    }
}

// A line without right-to-left text draws exactly as its sections drawn one after the other.
TEST(LineReadingOrder, LeftToRightLinesDrawSectionAfterSection)
{
    FontTextMeasurer measurer;
    const std::vector<StyledRunSpec> runs[] = {
        { { "Plain words " }, { "bold words", true }, { " and plain" } },
        { { "x" }, { "2", false, true }, { " struck", false, false, true }, { " \xc3\xa9t\xc3\xa9 ", true } },
    };
    for (const auto& each : runs) {
        const std::vector<DrawnLine> lines = readingLinesOf(colouredRuns(each), kWideReadingLine, measurer);
        ASSERT_EQ(lines.size(), 1u);
        const DrawnLine& line = lines.front();
        EXPECT_TRUE(LineReadingOrder::VisualPieces(line).isEmpty());
        const int height = line.LineTextHeight() + 4;
        QImage expected = whitePicture(kWideReadingLine, height);
        {
            QPainter g(&expected);
            int32_t left = 5;
            for (const DrawnSection& section : line.Sections) {
                // Each section on the whole line's baseline, as the line draws it.
                const int32_t ascent = line.LineTextAscent();
                section.SetTo(g);
                section.DrawSectionText(g, QPoint(left, ascent + section.SectionLineOffset(ascent)));
                if (section.GetStrikeThrough())
                    g.drawLine(QPoint(left, ascent / 2), QPoint(left + section.SectionWidth(), ascent / 2));
                left = ToInt32(static_cast<double>(left) + section.ExactWidth());
            }
        }
        QImage drawn = whitePicture(kWideReadingLine, height);
        {
            QPainter g(&drawn);
            StyledTextDrawing::DrawLine(line, g, 5, 0, kWideReadingLine);
        }
        EXPECT_EQ(drawn, expected);
    }
}

// Where the algorithm puts each stretch, without fonts: sections in the text's order, the pieces
// from left to right.
TEST(LineReadingOrder, PiecesOfASentenceInSeveralStyles)
{
    FakeTextMeasurer measurer;
    const auto lineOf = [&](std::initializer_list<const char*> sections) {
        DrawnLine line;
        for (const char* text : sections) {
            DrawnSection section(measurer);
            section.SetSectionText(QString::fromUtf8(text));
            line.Sections.append(section);
        }
        return line;
    };
    using Pieces = QList<ReadingOrderPiece>;
    const struct
    {
        const char* name;
        DrawnLine line;
        Pieces expected;
    } cases[] = {
        { "left to right", lineOf({ "one ", "two" }), {} },
        { "nothing", lineOf({ "", "" }), {} },
        // One right-to-left run across both sections, the later section on the left; the whitePicture
        // between them stays with the first, at its left.
        { "Hebrew in two styles", lineOf({ "\xd7\x90\xd7\x91 ", "\xd7\x92\xd7\x93" }),
            { { 1, 0, 2, true }, { 0, 0, 3, true } } },
        // A whitePicture between right-to-left and left-to-right text takes the paragraph's direction:
        // it goes between the two words.
        { "Hebrew then Latin", lineOf({ "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d ", "Next" }),
            { { 0, 0, 4, true }, { 0, 4, 1, false }, { 1, 0, 4, false } } },
        // A number inside Hebrew reads left to right, in the right-to-left run's order.
        { "a number inside Hebrew", lineOf({ "\xd7\x90 ", "12", " \xd7\x91" }),
            { { 2, 0, 2, true }, { 1, 0, 2, false }, { 0, 0, 2, true } } },
        // A trailing whitePicture at the line's end stays at its right end.
        { "a trailing whitePicture", lineOf({ "\xd7\x90\xd7\x91 " }),
            { { 0, 0, 2, true }, { 0, 2, 1, false } } },
        // Empty sections take no place.
        { "empty sections", lineOf({ "", "\xd7\x90", "", "\xd7\x91", "" }),
            { { 3, 0, 1, true }, { 1, 0, 1, true } } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(LineReadingOrder::VisualPieces(c.line), c.expected) << c.name;
}

} // namespace
