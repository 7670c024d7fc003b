// A line of styled text stands in the order the Unicode bidirectional algorithm reads its whole
// text, in the direction of its paragraph (its first strong character's): a Hebrew or Arabic
// sentence in several styles reads from right to left across its sections, its closing mark at its
// own end, a Latin word inside it in its place, and a blank at a section's edge stays between the
// words it separates. Each line is checked against Qt's own layout of the same text in the same
// fonts (one QTextLayout, a format range per section, the paragraph's direction taken as a Qt label
// takes it, the line standing from the left), each section in a colour of its own: the ink of each
// colour lies where Qt puts it.
#include "styledtext/LineReadingOrder.h"

#include "FakeTextMeasurer.h"
#include "styledtext/DrawnLine.h"
#include "styledtext/FontTextMeasurer.h"
#include "styledtext/FormattedText.h"
#include "styledtext/FormattedTextRun.h"
#include "styledtext/LineBreaker.h"
#include "styledtext/StyledTextDrawing.h"
#include "support/MarkSide.h"
#include "util/Val.h"

#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <gtest/gtest.h>
#include <vector>

// Pieces as the failures show them.
void PrintTo(const ReadingOrderPiece& piece, std::ostream* out)
{
    *out << "{section " << piece.section << ", " << piece.start << "+" << piece.length
         << (piece.rightToLeft ? ", right to left" : ", left to right") << (piece.forced ? ", forced}" : "}");
}

namespace {

const QString kReadingFont = QStringLiteral("DejaVu Sans");
constexpr int32_t kReadingSize = 20;
// Wider than any line of the cases: only the wrapped cases wrap.
constexpr int32_t kWideReadingLine = 1200;
// How far a colour's ink may stand from Qt's: a section is measured on its own, Qt shapes the line.
constexpr int kPlacingTolerance = 3;
// Stretches are placed by their exact widths, as Qt places its items: a line of many ends where
// Qt's ends, but for rounding.
constexpr int kLineEndTolerance = 1;
// How unlike a colour's ink may be to Qt's (inkDifference): the same words in the same order come
// within 0.13 in these fonts, a word drawn reversed 0.25 or more.
constexpr double kInkDifferenceLimit = 0.2;

const QColor kRunColours[] = { QColor(220, 0, 0), QColor(0, 150, 0), QColor(0, 0, 220) };

struct StyledRunSpec
{
    const char* text;
    bool bold = false;
    bool superscript = false;
    bool strikeThrough = false;
    bool underline = false;
    bool subscript = false;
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
        run->Subscript = specs[i].subscript;
        run->TextColor = kRunColours[i % 3];
        text.StyleRuns().append(run);
    }
    return text;
}

// The lines DrawFormattedText draws, each knowing its paragraph's direction.
std::vector<DrawnLine> readingLinesOf(const FormattedText& text, int32_t width, TextMeasurer& measurer)
{
    std::vector<DrawnLine> lines;
    LineBreaker breaker(text, measurer);
    while (!breaker.AtEnd() && lines.size() < 100)
        lines.push_back(breaker.NextLine(width));
    return lines;
}

// The direction Qt's label gives the text (the cases are one paragraph each).
Qt::LayoutDirection labelDirectionOf(const FormattedText& text)
{
    return text.Text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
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

// Qt's layout of the line's text in the sections' fonts and colours, in the paragraph's direction,
// standing from the left edge.
QImage lineDrawnByQt(const DrawnLine& line, int width, int height, Qt::LayoutDirection paragraph)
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
    option.setTextDirection(paragraph);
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

// The first and last columns where a colour's ink shows, and how much of it each column holds
// (which tells a word from the same word reversed): a pixel is taken for the colour whose channel
// stands out of it (anti-aliasing mixes the colour with white, never with another).
struct InkColumns
{
    int first = -1;
    int last = -1;
    std::vector<int> profile; // the colour's pixels in each column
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
                    columns[size_t(c)].profile.resize(size_t(image.width()));
                    ++columns[size_t(c)].profile[size_t(x)];
                }
            }
        }
    }
    return columns;
}

// How unlike two drawings of one colour's ink are, column by column, the one moved against the
// other by up to the placing tolerance: the pixels that differ, over all the pixels of both. Near 0
// for the same words in the same order; a word drawn reversed differs in most columns.
double inkDifference(const InkColumns& a, const InkColumns& b)
{
    if (a.profile.empty() || b.profile.empty())
        return a.profile.empty() && b.profile.empty() ? 0 : 1;
    double total = 0;
    for (const int count : a.profile)
        total += count;
    for (const int count : b.profile)
        total += count;
    double least = total;
    for (int shift = -kPlacingTolerance; shift <= kPlacingTolerance; ++shift) {
        double differing = 0;
        for (int x = 0; x < int(a.profile.size()); ++x) {
            const int moved = x + shift;
            const int other = moved >= 0 && moved < int(b.profile.size()) ? b.profile[size_t(moved)] : 0;
            differing += std::abs(a.profile[size_t(x)] - other);
        }
        for (int moved = 0; moved < int(b.profile.size()); ++moved) {
            const int x = moved - shift;
            if (x < 0 || x >= int(a.profile.size()))
                differing += b.profile[size_t(moved)];
        }
        least = std::min(least, differing);
    }
    return least / total;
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
    // Where the first line is to end: the width is made to hold these words of the first run and
    // no more, so that the next word begins the second line.
    const char* firstLine = nullptr;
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
    // A question's closing mark ends the sentence on the left, where a reader of Hebrew ends it.
    { "a Hebrew question in one style", { { "מה הבירה של ישראל?" } } },
    { "a Hebrew question in three styles", { { "מה " }, { "הבירה", true }, { " של ישראל?" } } },
    { "Arabic ending in a full stop", { { "ذهبت إلى " }, { "المدرسة", true }, { "." } } },
    // The Latin word stands between the Hebrew words it follows and precedes, read from the right.
    { "Hebrew with a Latin word", { { "אני אוהב " }, { "Qt", true }, { " מאוד." } } },
    // A number is not strong: the Hebrew after it gives the paragraph its direction.
    { "a number first, then Hebrew", { { "3 " }, { "שאלות", true }, { " נשארו." } } },
    // The second line begins with a Latin word and still reads right to left, as its paragraph.
    { "a wrapped Hebrew paragraph whose second line starts with a Latin word",
        { { "אני אוהב את " }, { "Qt", true }, { " מאוד מאוד." } }, kWideReadingLine, "DejaVu Sans",
        "אני אוהב את " },
    // The override that the first section opens reverses the bold Latin word too.
    { "an override across two sections", { { "\u202Eab " }, { "Wi", true }, { "\u202C end" } } },
    { "a right-to-left override of Latin words alone", { { "\u202EWiii " }, { "Wlll", true }, { " Wiii" } } },
    { "a left-to-right override of Hebrew across sections",
        { { "אב \u202Dגד " }, { "שלום", true }, { "\u202C זח" } } },
    { "left to right in three styles", { { "Plain words " }, { "bold words", true }, { " and plain" } } },
};

// The width a case lays its text out at.
int32_t caseWidth(const ReadingLineCase& c, TextMeasurer& measurer)
{
    if (c.firstLine == nullptr)
        return c.width;
    TextStyle style;
    style.Font = QString::fromUtf8(c.font);
    style.Size = kReadingSize;
    style.Bold = c.runs.front().bold;
    return ToInt32(measurer.TextWidth(style, QString::fromUtf8(c.firstLine))) + 10;
}

TEST(LineReadingOrder, EachStyleStandsWhereQtsLayoutOfTheSameLinePutsIt)
{
    FontTextMeasurer measurer;
    for (const ReadingLineCase& c : kReadingLineCases) {
        const FormattedText text = colouredRuns(c.runs, QString::fromUtf8(c.font));
        const Qt::LayoutDirection paragraph = labelDirectionOf(text);
        const int32_t width = caseWidth(c, measurer);
        const std::vector<DrawnLine> lines = readingLinesOf(text, width, measurer);
        ASSERT_FALSE(lines.empty()) << c.name;
        if (width != kWideReadingLine) {
            ASSERT_GT(lines.size(), 1u) << c.name << ": the case is meant to wrap";
        }
        if (c.firstLine != nullptr) {
            ASSERT_EQ(lines[1].Sections.first().SectionText(), QStringLiteral("Qt")) << c.name;
        }
        for (size_t l = 0; l < lines.size(); ++l) {
            const DrawnLine& line = lines[l];
            EXPECT_EQ(line.RightToLeft, paragraph == Qt::RightToLeft) << c.name << ", line " << l;
            const int height = line.LineTextHeight() + 8;
            const int pictureWidth = std::max(width, line.LineWidth()) + 40;
            const std::vector<InkColumns> program
                = inkColumnsByColour(lineDrawnByTheProgram(line, pictureWidth, height));
            const std::vector<InkColumns> qt
                = inkColumnsByColour(lineDrawnByQt(line, pictureWidth, height, paragraph));
            EXPECT_EQ(colourOrderFromLeft(program), colourOrderFromLeft(qt)) << c.name << ", line " << l;
            for (size_t colour = 0; colour < 3; ++colour) {
                EXPECT_NEAR(program[colour].first, qt[colour].first, kPlacingTolerance)
                    << c.name << ", line " << l << ", run colour " << colour;
                EXPECT_NEAR(program[colour].last, qt[colour].last, kPlacingTolerance)
                    << c.name << ", line " << l << ", run colour " << colour;
                EXPECT_LT(inkDifference(program[colour], qt[colour]), kInkDifferenceLimit)
                    << c.name << ", line " << l << ", run colour " << colour;
            }
        }
    }
}

// A text's closing mark stands at its own end, where Qt's label puts it (the side tests/support's
// table gives for each text), in one style and with the words in another style than the mark.
TEST(LineReadingOrder, AClosingMarkStandsWhereALabelPutsIt)
{
    FontTextMeasurer measurer;
    QList<MarkInk::MarkedText> texts = MarkInk::MarkedTexts();
    texts.append({ "a Hebrew question", QStringLiteral("מה הבירה של ישראל"), QStringLiteral("?"),
        MarkInk::Side::kLeft });
    texts.append({ "Arabic, a bold word last", QStringLiteral("ذهبت إلى المدرسة"), QStringLiteral("."),
        MarkInk::Side::kLeft });
    for (const MarkInk::MarkedText& text : texts) {
        for (const bool styled : { false, true }) {
            const auto picture = [&](bool withMark) {
                std::vector<StyledRunSpec> runs;
                const QByteArray words = text.words.toUtf8();
                const QByteArray mark = text.mark.toUtf8();
                const QByteArray whole = words + mark;
                if (!styled)
                    runs.push_back({ withMark ? whole.constData() : words.constData() });
                else {
                    runs.push_back({ words.constData(), true });
                    if (withMark)
                        runs.push_back({ mark.constData() });
                }
                return StyledTextDrawing::DrawFormattedTextImage(
                    colouredRuns(runs), 400, Qt::white, measurer);
            };
            EXPECT_EQ(MarkInk::MarkSide(picture(true), picture(false)), text.labelSide)
                << text.label << (styled ? ", the words bold" : ", one style");
        }
    }
}

// The leftmost and rightmost ink of every colour together.
InkColumns wholeInk(const std::vector<InkColumns>& columns)
{
    InkColumns whole;
    for (const InkColumns& each : columns) {
        if (each.first < 0)
            continue;
        whole.first = whole.first < 0 ? each.first : std::min(whole.first, each.first);
        whole.last = std::max(whole.last, each.last);
    }
    return whole;
}

// Many stretches side by side each keep the fraction of their width: the line ends where Qt's
// layout of it ends, not a pixel short for every stretch.
TEST(LineReadingOrder, ALineOfManyStretchesEndsWhereQtsEnds)
{
    FontTextMeasurer measurer;
    const std::vector<StyledRunSpec> lines[] = {
        { { "מים " }, { "2", false, true }, { " ועוד " }, { "O", true }, { " ו" },
            { "n", false, false, false, false, true }, { " גם " }, { "H", true }, { " ועוד " },
            { "3", false, true }, { " סוף " }, { "x", true }, { " ו" }, { "y", false, true }, { " ו" },
            { "z", false, false, false, false, true } },
        { { "ב" }, { "ג", true }, { "ד" }, { "ה", true }, { "ו" }, { "ז", true }, { "ח" }, { "ט", true },
            { "י" }, { "כ", true }, { "ל" }, { "מ", true }, { "נ" }, { "ס", true }, { "ע" }, { "פ", true } },
        { { "ترجمة" }, { " Qt", true }, { " " }, { "كلمة", true }, { " " }, { "KDE", true }, { " و" },
            { "GTK", true }, { " " }, { "مع", true }, { " " }, { "X11", true }, { " نهاية" } },
    };
    for (size_t i = 0; i < std::size(lines); ++i) {
        const FormattedText text = colouredRuns(lines[i]);
        const std::vector<DrawnLine> drawn = readingLinesOf(text, kWideReadingLine, measurer);
        ASSERT_EQ(drawn.size(), 1u) << i;
        const DrawnLine& line = drawn.front();
        const int height = line.LineTextHeight() + 8;
        const InkColumns program
            = wholeInk(inkColumnsByColour(lineDrawnByTheProgram(line, kWideReadingLine, height)));
        const InkColumns qt = wholeInk(
            inkColumnsByColour(lineDrawnByQt(line, kWideReadingLine, height, labelDirectionOf(text))));
        EXPECT_NEAR(program.first, qt.first, kLineEndTolerance) << i;
        EXPECT_NEAR(program.last, qt.last, kLineEndTolerance) << i;
    }
}

// The sections keep their measured widths and heights whatever order they stand in: a picture is
// as tall as the lines drawn into it, and its ink lies inside it.
TEST(LineReadingOrder, PicturesKeepTheHeightOfTheirLines)
{
    FontTextMeasurer measurer;
    for (const ReadingLineCase& c : kReadingLineCases) {
        const FormattedText text = colouredRuns(c.runs, QString::fromUtf8(c.font));
        const int32_t width = caseWidth(c, measurer);
        const QImage picture = StyledTextDrawing::DrawFormattedTextImage(text, width, Qt::white, measurer);
        int32_t height = 0;
        for (const DrawnLine& line : readingLinesOf(text, width, measurer))
            height += line.LineTextHeight();
        ASSERT_EQ(picture.height(), height) << c.name;
        EXPECT_EQ(StyledTextDrawing::FormattedTextHeight(text, width, measurer), height) << c.name;
        // Nothing drawn beyond the picture's width.
        const std::vector<InkColumns> ink = inkColumnsByColour(picture);
        for (const InkColumns& columns : ink)
            EXPECT_LT(columns.last, width) << c.name;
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
    const auto lineOf = [&](std::initializer_list<const char*> sections, bool rightToLeft = false) {
        DrawnLine line;
        line.RightToLeft = rightToLeft;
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
        // One right-to-left run across both sections, the later section on the left; the blank
        // between them stays with the first, at its left.
        { "Hebrew in two styles", lineOf({ "\xd7\x90\xd7\x91 ", "\xd7\x92\xd7\x93" }),
            { { 1, 0, 2, true }, { 0, 0, 3, true } } },
        // A blank between right-to-left and left-to-right text takes the paragraph's direction:
        // it goes between the two words.
        { "Hebrew then Latin", lineOf({ "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d ", "Next" }),
            { { 0, 0, 4, true }, { 0, 4, 1, false }, { 1, 0, 4, false } } },
        // A number inside Hebrew reads left to right, in the right-to-left run's order.
        { "a number inside Hebrew", lineOf({ "\xd7\x90 ", "12", " \xd7\x91" }),
            { { 2, 0, 2, true }, { 1, 0, 2, false }, { 0, 0, 2, true } } },
        // A trailing blank at the line's end stays at its right end.
        { "a trailing whitePicture", lineOf({ "\xd7\x90\xd7\x91 " }),
            { { 0, 0, 2, true }, { 0, 2, 1, false } } },
        // Empty sections take no place.
        { "empty sections", lineOf({ "", "\xd7\x90", "", "\xd7\x91", "" }),
            { { 3, 0, 1, true }, { 1, 0, 1, true } } },
        // In a right-to-left paragraph the Hebrew word stands at the right, the Latin word left of
        // it, the blank between them read with the Hebrew.
        { "Hebrew then Latin, in a right-to-left paragraph",
            lineOf({ "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d ", "Next" }, true),
            { { 1, 0, 4, false }, { 0, 0, 5, true } } },
        // A wrapped line's trailing blank ends the line where the paragraph's reading ends it: at
        // the left.
        { "a trailing blank, right to left", lineOf({ "\xd7\x90\xd7\x91 " }, true), { { 0, 0, 3, true } } },
        // Latin words alone, in a right-to-left paragraph: one left-to-right run, its trailing blank
        // at the left.
        { "Latin alone, right to left", lineOf({ "Qt is ", "fine " }, true),
            { { 1, 4, 1, true }, { 0, 0, 6, false }, { 1, 0, 4, false } } },
        { "Latin alone without a trailing blank, right to left", lineOf({ "Qt is ", "fine" }, true),
            { { 0, 0, 6, false }, { 1, 0, 4, false } } },
        // An override opened in one section reaches the next: every stretch is held in its direction.
        { "an override across sections",
            lineOf({ "\u202E"
                     "ab ",
                "Wi", "\u202C end" }),
            { { 1, 0, 2, true, true }, { 0, 0, 4, true, true }, { 2, 0, 5, false, true } } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(LineReadingOrder::VisualPieces(c.line), c.expected) << c.name;
}

} // namespace
