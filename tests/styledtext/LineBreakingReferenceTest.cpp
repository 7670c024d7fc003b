// The line breaker keeps its place in the text and measures incrementally; this checks it against
// the line-breaking rules written out plainly (whole strings rebuilt and measured again at every
// step) on many generated texts.
#include "FakeTextMeasurer.h"
#include "styledtext/FormattedText.h"
#include "styledtext/FormattedTextRun.h"
#include "styledtext/LineBreaker.h"
#include "styledtext/LineEnds.h"
#include "util/Val.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <vector>

namespace {

// What the two layouts are compared on. The defaulted comparison lets ASSERT_EQ compare whole
// nested Lines by value.
struct Section
{
    QString text;
    int32_t height;
    bool operator==(const Section&) const = default;
};
using Lines = std::vector<std::vector<Section>>;

TextStyle styleOf(const FormattedTextRun& run)
{
    TextStyle style;
    style.Size = static_cast<float>(run.TextSize) * (run.Superscript || run.Subscript ? 0.75f : 1.0f);
    return style;
}

// The 4 is added after the conversion to a whole number: a superscript of size 12 measures as size
// 9, is 9 * 1.5 = 13.5 high, becomes 13 and then 17.
int32_t heightOf(TextMeasurer& measurer, const FormattedTextRun& run)
{
    return ToInt32(measurer.TextHeight(styleOf(run))) + (run.Superscript || run.Subscript ? 4 : 0);
}

// Lays out by using up a copy: each pass of the outer loop makes one line, each pass of the inner
// loop handles the first remaining run. Placed text is cut from its run and used-up runs leave the
// list, so the loops end when no run is left.
Lines plainRules(const FormattedText& original, int32_t width, TextMeasurer& measurer)
{
    const auto W = [&](const FormattedTextRun& run, const QString& text) {
        return ToInt32(measurer.Width(styleOf(run), text));
    };
    const auto text = original.MakeCopy();
    Lines lines;
    while (!text->StyleRuns().isEmpty()) {
        std::vector<Section> line;
        int64_t used = 0;
        while (!text->StyleRuns().isEmpty()) {
            const auto current = text->StyleRuns().first(); // alive after it leaves the list
            FormattedTextRun& run = *current;
            run.Text = LineEnds::ToLf(run.Text);
            const qsizetype lf = run.Text.indexOf(QLatin1Char('\n'));
            const QString piece = lf < 0 ? run.Text : run.Text.left(lf);
            // Strictly less: three characters of 10 fit in 31 but not in 30. At width 0 or below
            // not even empty text passes, so those widths always reach the word rules below.
            if (used + W(run, piece) < width) {
                line.push_back({ piece, heightOf(measurer, run) });
                // A line end that is the run's last character takes the run with it; an emptied
                // run left in the list would add an empty section to the next line.
                if (lf < 0 || lf == run.Text.size() - 1)
                    text->StyleRuns().removeFirst();
                else
                    run.Text = run.Text.mid(lf + 1);
                if (lf >= 0)
                    break;
                used += W(run, piece);
                continue;
            }
            const bool hadLineEnd = lf >= 0;
            const QString rest = hadLineEnd ? run.Text.mid(lf + 1) : QString();
            QStringList words = piece.split(QLatin1Char(' '));
            QString sectionText;
            int placed = 0;
            // The first word is taken whether it fits or not, a later one only if it fits without
            // its own blank. With characters of 10, blanks of 5 and width 60, "aa bb cc" takes
            // "bb" since 25 + 20 < 60, and leaves "cc" since 50 + 20 is too much.
            do {
                sectionText += words.takeFirst() + QLatin1Char(' ');
                ++placed;
            } while (!words.isEmpty() && used + W(run, sectionText) + W(run, words.first()) < width);
            if (placed == 1 && used + W(run, sectionText) >= width) {
                const QString word = sectionText.chopped(1);
                // The word waits whole for the next line, where used is 0 again. Its empty section
                // stays on this line with the run's height.
                if (used >= 1) {
                    words.prepend(word);
                    sectionText.clear();
                } else {
                    // Taking at least one character keeps widths of 0 or less moving forward. An
                    // empty word has none to give, but the blank behind it is dropped.
                    qsizetype taken = word.isEmpty() ? 0 : 1;
                    while (taken < word.size() && W(run, word.left(taken + 1)) < width)
                        ++taken;
                    sectionText = word.left(taken);
                    if (taken < word.size())
                        words.prepend(word.mid(taken));
                }
            }
            line.push_back({ sectionText, heightOf(measurer, run) });
            if (!words.isEmpty()) {
                // The blank after the last placed word is not put back. A single empty word left
                // over joins to empty text, yet the run stays: "abc " at 35 gives "abc", then a
                // line with "".
                run.Text
                    = words.join(QLatin1Char(' ')) + (hadLineEnd ? QStringLiteral("\n") + rest : QString());
            } else {
                // No word is left, so the line end is used up too and the next line starts with
                // the text behind it.
                run.Text = rest;
                if (run.Text.isEmpty())
                    text->StyleRuns().removeFirst();
            }
            break;
        }
        lines.push_back(line);
    }
    return lines;
}

Lines breaker(const FormattedText& text, int32_t width, TextMeasurer& measurer)
{
    Lines lines;
    LineBreaker lineBreaker(text, measurer);
    while (!lineBreaker.AtEnd()) {
        std::vector<Section> line;
        for (const DrawnSection& section : lineBreaker.NextLine(width).Sections)
            line.push_back({ section.SectionText(), section.SectionTextHeight() });
        lines.push_back(line);
    }
    return lines;
}

// Draws 0 to 39 pieces, none giving an empty run. Of 16 picks, 9 are a letter, 3 a blank, 3 a line
// end and 1 a word of 20 to 169 letters. A CR pick followed by an LF pick also forms a CR LF.
QString generatedRunText(QRandomGenerator& random)
{
    QString text;
    const int length = random.bounded(40);
    for (int i = 0; i < length; ++i) {
        const int pick = random.bounded(16);
        if (pick < 9)
            text += QLatin1Char('a');
        else if (pick < 12)
            text += QLatin1Char(' ');
        else if (pick == 12)
            text += QLatin1Char('\n');
        else if (pick == 13)
            text += QStringLiteral("\r\n");
        else if (pick == 14)
            text += QLatin1Char('\r');
        else
            text += QString(20 + random.bounded(150), QLatin1Char('b')); // longer than a window
    }
    return text;
}

TEST(LineBreakingReference, GeneratedTextsBreakAsThePlainRulesSay)
{
    // Sizes whose widths are exact binary fractions, so no order of adding can change a sum.
    const int32_t sizes[] = { 6, 12, 24 };
    const int32_t widths[] = { -3, 0, 1, 5, 10, 17, 30, 45, 60, 99, 150, 400, 2000 };
    // The fixed seed repeats the same texts on each execution. The generator runs on from round to
    // round, so a failing round is reached again only through those before it.
    QRandomGenerator random(20240611);
    for (int round = 0; round < 800; ++round) {
        FormattedText text;
        const int runCount = 1 + random.bounded(4);
        for (int r = 0; r < runCount; ++r) {
            auto run = std::make_shared<FormattedTextRun>(generatedRunText(random));
            run->TextSize = sizes[random.bounded(3)];
            run->Superscript = random.bounded(4) == 0;
            text.StyleRuns().append(run);
        }
        const int32_t width = widths[random.bounded(static_cast<int>(std::size(widths)))];
        FakeTextMeasurer measurer;
        const Lines expected = plainRules(text, width, measurer);
        const Lines actual = breaker(text, width, measurer);
        ASSERT_EQ(actual, expected) << "round " << round << " width " << width << " text "
                                    << qPrintable(text.Text()
                                                      .replace(QLatin1Char('\n'), QStringLiteral("\\n"))
                                                      .replace(QLatin1Char('\r'), QStringLiteral("\\r")));
    }
}

} // namespace
