#include "styledtext/StyledTextDrawing.h"

#include "FakeTextMeasurer.h"
#include "styledtext/DrawnLine.h"
#include "styledtext/FontTextMeasurer.h"
#include "styledtext/FormattedText.h"
#include "styledtext/FormattedTextRun.h"

#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

const QString kTestFont = QStringLiteral("DejaVu Sans");

std::shared_ptr<FormattedTextRun> run(const char* text, int32_t size = 14)
{
    auto r = std::make_shared<FormattedTextRun>(QString::fromUtf8(text));
    r->TextFont = kTestFont;
    r->TextSize = size;
    return r;
}

QImage whiteImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// The rows and columns that hold anything but the background.
struct Ink
{
    int top = -1, bottom = -1, left = -1, right = -1;
};

Ink inkOf(const QImage& image, QRgb background = qRgb(255, 255, 255))
{
    Ink ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) & 0xFFFFFF) == (background & 0xFFFFFF))
                continue;
            if (ink.top < 0)
                ink.top = y;
            ink.bottom = y;
            if (ink.left < 0 || x < ink.left)
                ink.left = x;
            ink.right = std::max(ink.right, x);
        }
    }
    return ink;
}

TEST(StyledTextDrawing, EmptyTextDrawsNothingAndChangesNothing)
{
    QImage image = whiteImage(40, 20);
    QPainter g(&image);
    QFont font(kTestFont);
    font.setPointSizeF(10.5);
    g.setFont(font);
    g.setPen(QPen(Qt::red, 3));
    StyledTextDrawing::DrawFormattedText(g, FormattedText(), 0, 0, 40);
    EXPECT_EQ(g.font(), font);
    EXPECT_EQ(g.pen(), QPen(Qt::red, 3));
    g.end();
    EXPECT_EQ(inkOf(image).top, -1);
    EXPECT_EQ(StyledTextDrawing::FormattedTextHeight(FormattedText(), 40), 0);
    EXPECT_TRUE(StyledTextDrawing::DrawFormattedTextImage(FormattedText(), 40, Qt::white).isNull());
}

TEST(StyledTextDrawing, PainterSettingsComeBackExactly)
{
    FormattedText text;
    text.StyleRuns().append(run("Bold red", 20));
    text.StyleRuns().first()->Bold = true;
    text.StyleRuns().first()->TextColor = Qt::red;
    QImage image = whiteImage(200, 60);
    QPainter g(&image);
    QFont font(kTestFont);
    font.setPointSizeF(10.5); // a size with a fraction keeps it
    font.setItalic(true);
    g.setFont(font);
    const QPen pen(Qt::green, 2, Qt::DashLine);
    g.setPen(pen);
    StyledTextDrawing::DrawFormattedText(g, text, 0, 0, 200);
    EXPECT_EQ(g.font(), font);
    EXPECT_DOUBLE_EQ(g.font().pointSizeF(), 10.5);
    EXPECT_EQ(g.pen(), pen);
}

TEST(StyledTextDrawing, StrikeThroughAndAlignment)
{
    // Blanks leave no ink, so all that shows is the strike-through line: at half the line's
    // ascent below its top, as long as the section's measured width, in the run's colour.
    FakeTextMeasurer measurer;
    auto blanks = std::make_shared<FormattedTextRun>(QStringLiteral("      ")); // 30 wide at size 12
    blanks->StrikeThrough = true;
    blanks->TextColor = QColor(0, 0, 255);
    const struct
    {
        int32_t alignment;
        int left;
    } cases[] = { { 0, 7 }, { 1, 7 }, { 2, 7 + (100 - 30) / 2 }, { 3, 7 + 100 - 30 } };
    for (const auto& c : cases) {
        DrawnLine line;
        DrawnSection section(measurer);
        section.SetFrom(*blanks);
        section.SetSectionText(blanks->Text);
        line.Sections.append(section);
        line.LineAlignment = c.alignment;
        ASSERT_EQ(line.LineWidth(), 30);
        ASSERT_EQ(line.LineTextAscent(), 12);

        QImage image = whiteImage(130, 30);
        QPainter g(&image);
        g.setRenderHint(QPainter::Antialiasing, false);
        StyledTextDrawing::DrawLine(line, g, 7, 3, 100);
        g.end();
        const Ink ink = inkOf(image);
        EXPECT_EQ(ink.top, 3 + 12 / 2) << c.alignment;
        EXPECT_EQ(ink.bottom, ink.top) << c.alignment;
        EXPECT_EQ(ink.left, c.left) << c.alignment;
        EXPECT_GE(ink.right, c.left + 29) << c.alignment;
        EXPECT_LE(ink.right, c.left + 30) << c.alignment;
        EXPECT_EQ(image.pixel(c.left + 10, ink.top), qRgb(0, 0, 255)) << c.alignment;
    }
}

TEST(StyledTextDrawing, APointIsAPixelOnAnyPicture)
{
    FontTextMeasurer measurer;
    TextStyle style;
    style.Font = kTestFont;
    style.Size = 9.75f; // a subscript of 13
    style.Bold = true;
    const QString word = QStringLiteral("Measure");
    for (int dotsPerMeter : { 2835, 3780, 5669 }) { // 72, 96 and 144 dots per inch
        QImage image = whiteImage(10, 10);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        const QFontMetricsF onPicture(FontTextMeasurer::FontFor(style, image.logicalDpiY()), &image);
        EXPECT_NEAR(onPicture.horizontalAdvance(word), measurer.TextWidth(style, word), 0.01) << dotsPerMeter;
        EXPECT_NEAR(onPicture.lineSpacing(), measurer.TextHeight(style), 0.01) << dotsPerMeter;
        EXPECT_NEAR(onPicture.ascent(), measurer.TextAscent(style), 0.01) << dotsPerMeter;
    }
    // A 12-point font is about 12 pixels from the top of its ascent to the bottom of its descent.
    style.Size = 12;
    style.Bold = false;
    EXPECT_NEAR(measurer.TextHeight(style), 12 * 1.164, 1.0);
    // Sizes the fonts cannot take fall back to the default size or stop at the largest.
    TextStyle zero = style;
    zero.Size = 0;
    EXPECT_DOUBLE_EQ(measurer.TextHeight(zero), measurer.TextHeight(style));
    TextStyle huge = style;
    huge.Size = 2e9f;
    TextStyle largest = style;
    largest.Size = FontTextMeasurer::kLargestSize;
    EXPECT_DOUBLE_EQ(measurer.TextHeight(huge), measurer.TextHeight(largest));
}

// A measurer let go of in steps forgets a little at a time, every word before any style, and
// measures as before afterwards and in between (the style it last measured was among those let go).
TEST(StyledTextDrawing, AMeasurerForgetsInStepsAndMeasuresTheSameAfter)
{
    FontTextMeasurer measurer;
    QList<TextStyle> styles;
    for (float size : { 10.0f, 12.0f, 14.0f }) {
        TextStyle style;
        style.Font = kTestFont;
        style.Size = size;
        styles.append(style);
    }
    QList<QString> words;
    for (int i = 0; i < 20; ++i)
        words.append(QStringLiteral("word%1").arg(i));
    QList<double> widths;
    for (const TextStyle& style : styles) {
        for (const QString& word : words)
            widths.append(measurer.TextWidth(style, word));
    }

    int steps = 0;
    while (!measurer.ForgetSome(7, 1)) {
        ++steps;
        ASSERT_LT(steps, 100);
        // A new word measured in between is let go of in a later step.
        if (steps == 3) {
            EXPECT_DOUBLE_EQ(measurer.TextWidth(styles.last(), QStringLiteral("again")),
                FontTextMeasurer().TextWidth(styles.last(), QStringLiteral("again")));
        }
    }
    // 61 words at 7 a step (the ninth step also lets the first style go), then the other two
    // styles one at a time.
    EXPECT_EQ(steps, 10);
    EXPECT_TRUE(measurer.ForgetSome(7, 1));
    qsizetype at = 0;
    for (const TextStyle& style : styles) {
        for (const QString& word : words)
            EXPECT_DOUBLE_EQ(measurer.TextWidth(style, word), widths.at(at++));
    }
}

FormattedText mixedText()
{
    FormattedText text;
    text.StyleRuns().append(run("Question 1. "));
    text.StyleRuns().first()->Bold = true;
    text.StyleRuns().append(run("Water is H"));
    auto two = run("2");
    two->Subscript = true;
    text.StyleRuns().append(two);
    text.StyleRuns().append(run("O and the area of a square is a"));
    auto squared = run("2");
    squared->Superscript = true;
    text.StyleRuns().append(squared);
    text.StyleRuns().append(run(". "));
    auto red = run("This sentence is red and italic, ", 18);
    red->TextColor = QColor(200, 0, 0);
    red->Italic = true;
    text.StyleRuns().append(red);
    auto struck = run("struck through", 14);
    struck->StrikeThrough = true;
    text.StyleRuns().append(struck);
    auto underlined = run(" and underlined.\r\n", 14);
    underlined->Underline = true;
    text.StyleRuns().append(underlined);
    text.StyleRuns().append(
        run("Supercalifragilisticexpialidociousandthensomemoreletters is one long word.\n\n", 16));
    auto blue = run("Last line, in blue.", 12);
    blue->TextColor = QColor(0, 0, 200);
    text.StyleRuns().append(blue);
    return text;
}

TEST(StyledTextDrawing, MixedTextRendersWithinItsMeasuredHeight)
{
    const FormattedText text = mixedText();
    const int32_t width = 320;
    const int32_t height = StyledTextDrawing::FormattedTextHeight(text, width);
    ASSERT_GT(height, 0);

    const QImage picture = StyledTextDrawing::DrawFormattedTextImage(text, width, Qt::white);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(width, height));
    const QDir output(QDir::current().absoluteFilePath(QStringLiteral("test-output/styledtext")));
    ASSERT_TRUE(output.mkpath(QStringLiteral(".")));
    EXPECT_TRUE(picture.save(output.absoluteFilePath(QStringLiteral("mixed-styled-text.png"))));

    // Drawn into a taller picture, nothing falls below the measured height or right of the width,
    // and the last line reaches into the last line's band.
    QImage taller = whiteImage(width + 40, height + 40);
    QPainter g(&taller);
    StyledTextDrawing::DrawFormattedText(g, text, 0, 0, width);
    g.end();
    const Ink ink = inkOf(taller);
    EXPECT_LT(ink.bottom, height);
    EXPECT_GT(ink.bottom, height - 12);
    EXPECT_LT(ink.right, width);
    EXPECT_GE(ink.top, 0);

    // The caller's text is left as it was.
    EXPECT_TRUE(text.MakeCopy()->IsEqual(mixedText().MakeCopy()));
    EXPECT_EQ(text.StyleRuns().size(), mixedText().StyleRuns().size());
}

} // namespace
