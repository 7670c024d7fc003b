/*
 * Checks how styled text is broken into lines and how high those lines are, with a fake measurer
 * whose widths can be worked out by hand. makeText builds a text from run specifications; layOut
 * copies it and calls PrepareLine until no run is left, giving the section texts line by line.
 * Other tests drive a LineBreaker directly or ask FormattedTextHeight for the total, and compare
 * the results. PrepareLine removes what it places from the text it is given, so a test that needs
 * its text again has to work on a copy.
 */
#include "FakeTextMeasurer.h"
#include "platform/RuntimeException.h"
#include "styledtext/DrawnLine.h"
#include "styledtext/FormattedText.h"
#include "styledtext/FormattedTextRun.h"
#include "styledtext/LineBreaker.h"
#include "styledtext/StyledText.h"
#include "styledtext/StyledTextDrawing.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using LineTexts = std::vector<std::vector<QString>>;

// One run of a test text. The default size of 12 gives the round widths, 10 for a character and 5
// for a blank, that the expected results are worked out with.
struct RunSpec
{
    const char* text;
    int32_t size = 12;
};

FormattedText makeText(std::initializer_list<RunSpec> runs)
{
    FormattedText text;
    for (const RunSpec& wanted : runs) {
        auto run = std::make_shared<FormattedTextRun>(QString::fromUtf8(wanted.text));
        run->TextSize = wanted.size;
        text.StyleRuns().append(run);
    }
    return text;
}

// Lays a copy out line by line through PrepareLine, as the module's callers do.
LineTexts layOut(const FormattedText& text, int32_t width, FakeTextMeasurer& measurer)
{
    LineTexts lines;
    const auto copy = text.MakeCopy();
    // Each call has to shorten the copy for the loop to end. The limit of 1000 lines turns a
    // layout that stops advancing into a failed comparison instead of a hang.
    while (!copy->StyleRuns().isEmpty() && lines.size() < 1000) {
        std::vector<QString> sections;
        // The loop refers to a data member of the returned line, which keeps that temporary line
        // alive until the loop ends. Going through a function call on the temporary instead could
        // leave the sections dangling.
        for (const DrawnSection& section : StyledTextDrawing::PrepareLine(*copy, width, measurer).Sections)
            sections.push_back(section.SectionText());
        lines.push_back(sections);
    }
    return lines;
}

// Writes expected results as nested braces: one inner list for each line, one string for each
// section. A line with one empty section, { "" }, is different from having no lines at all.
LineTexts lines(std::initializer_list<std::initializer_list<const char*>> list)
{
    LineTexts result;
    for (const auto& line : list) {
        std::vector<QString> sections;
        for (const char* s : line)
            sections.push_back(QString::fromUtf8(s));
        result.push_back(sections);
    }
    return result;
}

// The cases come in pairs around the strict comparison. "abc" is 30 wide, so it fits in 31 but not
// in 30; "abc " is 35 wide and fits in 36 only. In mixed sizes "ab" at 24 takes 40 and "cd" at 12
// takes 20, so they share a line at 61 and part at 60.
TEST(LineBreaking, Rules)
{
    // At size 12 a character is 10 wide and a blank 5.
    const struct
    {
        const char* what;
        FormattedText text;
        int32_t width;
        // An empty string after other text, as in { "abcd", "" }, is the section left behind by a
        // word that moved whole to the next line.
        LineTexts expected;
    } cases[] = {
        { "fits strictly", makeText({ { "abc" } }), 31, lines({ { "abc" } }) },
        { "exactly as wide does not fit", makeText({ { "abc" } }), 30, lines({ { "ab" }, { "c" } }) },
        { "words while they fit, each with its blank", makeText({ { "aa bb cc" } }), 60,
            lines({ { "aa bb " }, { "cc" } }) },
        { "line ends", makeText({ { "L1\nL2\r\nL3" } }), 100, lines({ { "L1" }, { "L2" }, { "L3" } }) },
        { "lone CR", makeText({ { "a\rb" } }), 100, lines({ { "a" }, { "b" } }) },
        { "empty line", makeText({ { "a\n\nb" } }), 100, lines({ { "a" }, { "" }, { "b" } }) },
        { "runs share a line", makeText({ { "ab" }, { "cd" }, { "e" } }), 100,
            lines({ { "ab", "cd", "e" } }) },
        { "a line end ends the line mid-text", makeText({ { "ab" }, { "c\nd" }, { "e" } }), 100,
            lines({ { "ab", "c" }, { "d", "e" } }) },
        { "a word that does not fit after other text waits", makeText({ { "abcd" }, { "efgh ij" } }), 60,
            lines({ { "abcd", "" }, { "efgh " }, { "ij" } }) },
        { "a word longer than a line is split", makeText({ { "abcdefghij" } }), 35,
            lines({ { "abc" }, { "def" }, { "ghi" }, { "j" } }) },
        { "characters fit, the blank does not", makeText({ { "abc de" } }), 33,
            lines({ { "abc" }, { "de" } }) },
        { "two blanks make an empty word", makeText({ { "aa  bb" } }), 40, lines({ { "aa  " }, { "bb" } }) },
        { "a blank at the run's end that does not fit", makeText({ { "abc " } }), 35,
            lines({ { "abc" }, { "" } }) },
        { "a blank at the run's end that fits", makeText({ { "abc " } }), 36, lines({ { "abc " } }) },
        { "wrapped text keeps its line end", makeText({ { "aa bb cc\ndd" } }), 60,
            lines({ { "aa bb " }, { "cc" }, { "dd" } }) },
        { "width 0: one character per line", makeText({ { "abc" } }), 0,
            lines({ { "a" }, { "b" }, { "c" } }) },
        { "width 0: blanks are not drawn", makeText({ { "ab cd" } }), 0,
            lines({ { "a" }, { "b" }, { "c" }, { "d" } }) },
        { "width 0: a used-up word takes its line end", makeText({ { "ab\ncd" } }), 0,
            lines({ { "a" }, { "b" }, { "c" }, { "d" } }) },
        { "negative width", makeText({ { "a b" } }), -50, lines({ { "a" }, { "b" } }) },
        { "empty run", makeText({ { "" } }), 100, lines({ { "" } }) },
        { "empty run at width 0", makeText({ { "" } }), 0, lines({ { "" } }) },
        { "no runs", FormattedText(), 100, LineTexts() },
        { "larger size", makeText({ { "ab", 24 }, { "cd" } }), 61, lines({ { "ab", "cd" } }) },
        { "larger size leaves less room", makeText({ { "ab", 24 }, { "cd" } }), 60,
            lines({ { "ab", "" }, { "cd" } }) },
        { "larger size wraps", makeText({ { "ab cd", 24 } }), 60, lines({ { "ab " }, { "cd" } }) },
        { "accented characters stay whole", makeText({ { "e\u0301e\u0301e\u0301" } }), 25,
            lines({ { "e\u0301" }, { "e\u0301" }, { "e\u0301" } }) },
    };
    // EXPECT_EQ lets the remaining cases run after a failure, and the printed description tells
    // which one failed.
    for (const auto& c : cases) {
        FakeTextMeasurer measurer;
        EXPECT_EQ(layOut(c.text, c.width, measurer), c.expected) << c.what;
    }
}

// In a FormattedText made from a StyledText, a final line end opens one more, empty line. That
// line has the full height of its size, 12 * 1.5 = 18, so the total is three times 18.
TEST(LineBreaking, FrameworkTextEndingWithALineEndHasOneMoreLine)
{
    StyledText styled;
    StyleRun run(QStringLiteral("first\rsecond\n"));
    run.Size = 12;
    styled.AppendStyleRun(run);
    const FormattedText text(styled);
    FakeTextMeasurer measurer;
    EXPECT_EQ(layOut(text, 200, measurer), lines({ { "first" }, { "second" }, { "" } }));
    EXPECT_EQ(StyledTextDrawing::FormattedTextHeight(text, 200, measurer), 3 * 18);
}

// The word has no blanks, so it can only be split between characters, each 10 wide. The widths
// stand around the edges: at 100 a line takes 9 characters, at 101 it takes 10, and at 10 or less
// the single character that is placed regardless. The 54 characters need 540, so at 549 and 550
// they stay on one line.
TEST(LineBreaking, LongWordsLoseAndRepeatNoCharacter)
{
    const QString word = QStringLiteral("The_quick_brown_fox_jumps_over_the_lazy_dog_0123456789");
    for (int32_t width : { -1, 0, 1, 10, 11, 25, 99, 100, 101, 333, 549, 550 }) {
        FakeTextMeasurer measurer;
        FormattedText text(word, FormattedText::kPlainText);
        const LineTexts result = layOut(text, width, measurer);
        QString joined;
        for (const auto& line : result) {
            ASSERT_EQ(line.size(), 1u);
            ASSERT_FALSE(line[0].isEmpty()) << width;
            // Every line but the last is as long as fits: one more character would not.
            if (&line != &result.back()) {
                // At width 100 a line of 9 passes because 10 characters would be exactly 100,
                // which does not fit. The last line is left out since it may simply run out of
                // text.
                EXPECT_GE((line[0].size() + 1) * 10, width) << width;
            }
            // A single character is allowed to be too wide, because a line has to take at least
            // one; anything longer must fit strictly.
            EXPECT_TRUE(line[0].size() == 1 || line[0].size() * 10 < width) << width;
            joined += line[0];
        }
        // Joining the lines again shows that each split continues exactly where the line before it
        // stopped.
        EXPECT_EQ(joined, word) << width;
    }
}

// "ab" uses 20 of the 60. "aa " adds 25, and "bb" would bring the sum to 65, so the line ends
// there. The first run is then gone, the second holds only its unplaced words and the third is
// untouched.
TEST(LineBreaking, PrepareLineLeavesTheRestOfTheText)
{
    FakeTextMeasurer measurer;
    FormattedText text = makeText({ { "ab" }, { "aa bb cc\r\ndd" }, { "ee" } });
    const DrawnLine line = StyledTextDrawing::PrepareLine(text, 60, measurer);
    ASSERT_EQ(line.Sections.size(), 2);
    EXPECT_EQ(line.Sections.at(1).SectionText(), QStringLiteral("aa "));
    ASSERT_EQ(text.StyleRuns().size(), 2);
    // The blank after "aa" went with the placed section, and the CR LF of the run has become a
    // plain LF in the text left behind.
    EXPECT_EQ(text.StyleRuns().at(0)->Text, QStringLiteral("bb cc\ndd"));
    EXPECT_EQ(text.StyleRuns().at(1)->Text, QStringLiteral("ee"));
    // The blank at the end of "aa " counts in the line's width.
    EXPECT_EQ(line.LineWidth(), 20 + 25);
}

TEST(LineBreaking, TheCallersTextIsNotChanged)
{
    FakeTextMeasurer measurer;
    const FormattedText text = makeText({ { "aa bb cc\ndd" }, { "x" } });
    // Copied before the layout, so that there is something to compare with afterwards. The width
    // of 30 makes the first run wrap, which is when a layout has run text to cut.
    const auto before = text.MakeCopy();
    EXPECT_GT(StyledTextDrawing::FormattedTextHeight(text, 30, measurer), 0);
    EXPECT_TRUE(before->IsEqual(text.MakeCopy()));
    // Compared with the literal text as well: if the copy shared its runs with the original, a
    // change would show in both and the comparison above would still pass.
    EXPECT_EQ(text.StyleRuns().at(0)->Text, QStringLiteral("aa bb cc\ndd"));
}

// At width 100 the run "a" leaves room, so the first line goes on to the nil run. PrepareLine
// comes last because it may take text out of its argument.
TEST(LineBreaking, NilRunIsAnError)
{
    FakeTextMeasurer measurer;
    FormattedText text = makeText({ { "a" } });
    text.StyleRuns().append(nullptr);
    EXPECT_THROW(StyledTextDrawing::FormattedTextHeight(text, 100, measurer), NilObjectException);
    EXPECT_THROW(StyledTextDrawing::PrepareLine(text, 100, measurer), NilObjectException);
}

TEST(LineHeights, HeightsAndAscents)
{
    // Height 1.5 times the size, ascent the size; superscript and subscript at three quarters of
    // the size, 4 more of each.
    const struct
    {
        const char* what;
        FormattedText text;
        int32_t width;
        std::vector<int32_t> heights;
        std::vector<int32_t> ascents;
    } cases[] = {
        { "three lines", makeText({ { "L1\nL2\nL3" } }), 100, { 18, 18, 18 }, { 12, 12, 12 } },
        { "empty line in its run's size", makeText({ { "a\n\nb", 24 } }), 100, { 36, 36, 36 },
            { 24, 24, 24 } },
        { "the tallest section", makeText({ { "a" }, { "b", 20 }, { "c", 13 } }), 100, { 30 }, { 20 } },
        { "a waiting word's empty section counts", makeText({ { "abcd" }, { "efgh ij", 20 } }), 70,
            { 30, 30, 30 }, { 20, 20, 20 } },
        { "no runs", FormattedText(), 100, {}, {} },
    };
    for (const auto& c : cases) {
        FakeTextMeasurer measurer;
        std::vector<int32_t> heights;
        std::vector<int32_t> ascents;
        int32_t sum = 0;
        // PrepareLine empties the copy, while the case's own text stays whole for
        // FormattedTextHeight below.
        const auto copy = c.text.MakeCopy();
        while (!copy->StyleRuns().isEmpty()) {
            const DrawnLine line = StyledTextDrawing::PrepareLine(*copy, c.width, measurer);
            heights.push_back(line.LineTextHeight());
            ascents.push_back(line.LineTextAscent());
            sum += line.LineTextHeight();
        }
        EXPECT_EQ(heights, c.heights) << c.what;
        EXPECT_EQ(ascents, c.ascents) << c.what;
        // The total height has to equal the sum of the lines' heights, so both ways must break the
        // text in the same places; with no runs both are 0.
        EXPECT_EQ(StyledTextDrawing::FormattedTextHeight(c.text, c.width, measurer), sum) << c.what;
    }
}

TEST(LineHeights, SuperscriptAndSubscript)
{
    FakeTextMeasurer measurer;
    FormattedText text = makeText({ { "x" }, { "2" }, { "i" } });
    text.StyleRuns().at(1)->Superscript = true;
    text.StyleRuns().at(2)->Subscript = true;
    text.StyleRuns().at(2)->TextSize = 13;
    // The copy is gone once this statement ends, and the line is still read below, so the sections
    // must not depend on it.
    const DrawnLine line = StyledTextDrawing::PrepareLine(*text.MakeCopy(), 200, measurer);
    ASSERT_EQ(line.Sections.size(), 3);
    const DrawnSection& plain = line.Sections.at(0);
    const DrawnSection& superscript = line.Sections.at(1);
    const DrawnSection& subscript = line.Sections.at(2);

    EXPECT_FLOAT_EQ(superscript.Style().Size, 9.0f);
    EXPECT_FLOAT_EQ(subscript.Style().Size, 9.75f);
    EXPECT_EQ(superscript.SectionTextHeight(), 13 + 4); // 13.5 with the fraction dropped
    EXPECT_EQ(superscript.SectionTextAscent(), 9 + 4);
    EXPECT_EQ(subscript.SectionTextHeight(), 14 + 4);
    EXPECT_EQ(subscript.SectionTextAscent(), 9 + 4);
    EXPECT_EQ(superscript.SectionWidth(), 7); // 7.5 at three quarters of the size
    // The heights are 18, 17 and 18 and the ascents 12, 13 and 13. The largest of each is taken
    // separately, so height and ascent can come from different sections.
    EXPECT_EQ(line.LineTextHeight(), 18);
    EXPECT_EQ(line.LineTextAscent(), 13);

    // Superscript: its top meets the line's top; subscript: a quarter of its ascent lower.
    EXPECT_EQ(plain.SectionLineOffset(13), 0);
    // The argument 13 is the line's ascent found above; the 9 is the section's own ascent without
    // the added 4. The result is -4.
    EXPECT_EQ(superscript.SectionLineOffset(13), 9 - 13);
    // Whole-number division: 9 / 4 is 2.
    EXPECT_EQ(subscript.SectionLineOffset(13), 9 / 4);
    EXPECT_EQ(subscript.SectionWidth(), 8); // 8.125
    EXPECT_EQ(line.LineWidth(), 10 + 7 + 8);
}

TEST(LineBreaking, CostGrowsWithTheTextNotWithItsSquare)
{
    // Measured work, not time: the units of text measured to lay out a text of n words, one run
    // without line ends, and one word of n characters.
    const auto measuredUnits = [](const QString& text, int32_t width) {
        // A new measurer for each layout, so its count covers that one layout only.
        FakeTextMeasurer measurer;
        StyledTextDrawing::FormattedTextHeight(
            FormattedText(text, FormattedText::kPlainText), width, measurer);
        return measurer.MeasuredUnits;
    };
    // The numbers repeat after 97 words, so word lengths stay alike throughout and the larger text
    // differs from the smaller almost only in its length.
    const auto words = [](int count) {
        QStringList list;
        for (int i = 0; i < count; ++i)
            list.append(QStringLiteral("word%1").arg(i % 97));
        return list.join(QLatin1Char(' '));
    };
    const QString small = words(2000);
    const QString large = words(8000);
    // Four times the words may cost at most 4.5 times the measuring; work growing with the square
    // would cost about 16 times as much.
    EXPECT_LT(measuredUnits(large, 480), 4.5 * measuredUnits(small, 480));
    EXPECT_LT(measuredUnits(large, 480), 4 * large.size());

    const QString shortWord(5000, QLatin1Char('x'));
    const QString longWord(20000, QLatin1Char('x'));
    EXPECT_LT(measuredUnits(longWord, 300), 4.5 * measuredUnits(shortWord, 300));
    // With characters of 10 a line at width 300 holds 29, so the limit allows about one line's
    // worth of measuring per character. Measuring the whole remaining word once for each of its
    // roughly 690 lines would already take over 300 units per character.
    EXPECT_LT(measuredUnits(longWord, 300), 30 * longWord.size());
}

// The breaker walks through one unchanged text and keeps its place between lines, while layOut
// starts each line afresh from what PrepareLine left in the copy. Blanks, line ends or split words
// lost or doubled at that handover would make the two differ.
TEST(LineBreaking, BreakerAndPrepareLineAgree)
{
    const QString text
        = QStringLiteral("Lorem ipsum dolor sit amet,\nconsectetur  adipiscing elit, sed do "
                         "eiusmodtemporincididuntutlabore et dolore magna aliqua.\r\n\r\nUt enim");
    for (int32_t width : { 0, 30, 77, 120, 333, 1000 }) {
        FakeTextMeasurer measurer;
        const FormattedText formatted(text, FormattedText::kPlainText);
        LineTexts fromBreaker;
        LineBreaker breaker(formatted, measurer);
        while (!breaker.AtEnd()) {
            std::vector<QString> sections;
            for (const DrawnSection& section : breaker.NextLine(width).Sections)
                sections.push_back(section.SectionText());
            fromBreaker.push_back(sections);
        }
        EXPECT_EQ(fromBreaker, layOut(formatted, width, measurer)) << width;
    }
}

// Each line reads in its paragraph's direction, which the paragraph's first strong character gives
// (what stands inside an isolate passed over), as a Qt label takes it: a wrapped paragraph's later
// lines too, whatever word they begin with; a line end starts a new paragraph, in any run.
TEST(LineBreaking, EachLineTakesItsParagraphsDirection)
{
    constexpr bool R = true;
    constexpr bool L = false;
    const struct
    {
        const char* name;
        // An initializer_list does not own its elements. They live as long as the table because
        // they are written directly in its braces; a table filled or returned some other way could
        // refer to runs that are gone.
        std::initializer_list<RunSpec> runs;
        int32_t width;
        std::vector<bool> expected; // right to left, line by line
    } cases[] = {
        { "Hebrew, wrapped, a later line Latin", { { "אב גד Qt is הו" } }, 30, { R, R, R, R, R } },
        { "Latin, wrapped, a later line Hebrew", { { "Qt אב גד" } }, 30, { L, L, L } },
        { "a Latin paragraph, then a Hebrew one", { { "Qt\nאב" } }, 1000, { L, R } },
        { "a Hebrew paragraph, then a Latin one, CR LF", { { "אב\r\nQt" } }, 1000, { R, L } },
        { "a number first, then Hebrew", { { "12 אב." } }, 1000, { R } },
        { "Arabic", { { "١٢ مرحبا." } }, 1000, { R } },
        { "no strong character", { { "12 + 30 = 42." } }, 1000, { L } },
        { "an empty paragraph between two Hebrew ones", { { "אב\n\nגד" } }, 1000, { R, L, R } },
        { "Hebrew inside an isolate is passed over", { { "\u2067אב\u2069 Qt" } }, 1000, { L } },
        { "Latin inside an isolate is passed over", { { "\u2066Qt\u2069 אב" } }, 1000, { R } },
        { "an embedding is not passed over", { { "\u202BQt אב" } }, 1000, { L } },
        { "the first strong character in a later run", { { "12 " }, { "- " }, { "אב", 24 } }, 1000, { R } },
        { "a line end in a later run ends the paragraph", { { "12 " }, { "3\rQt" }, { " אב" } }, 1000,
            { L, L } },
        { "a paragraph that starts inside a run", { { "Qt\nאב " }, { "גד" } }, 1000, { L, R } },
        { "the line end ends a wrapped run's last line", { { "אב גד\nQt" } }, 30, { R, R, L } },
    };
    // A paragraph without a strong character reads left to right, so the empty line between two
    // Hebrew ones gives L. In "12 ", "3\rQt", " אב" the CR closes the first paragraph before any
    // letter, and Qt then decides for the second, Hebrew run included.
    for (const auto& c : cases) {
        FakeTextMeasurer measurer;
        const FormattedText text = makeText(c.runs);
        std::vector<bool> directions;
        LineBreaker breaker(text, measurer);
        // The direction is taken from NextLine itself, one value for each line, so a wrong line
        // count fails the comparison too. The limit of 100 lines keeps a breaker that never
        // reaches its end from looping forever.
        while (!breaker.AtEnd() && directions.size() < 100)
            directions.push_back(breaker.NextLine(c.width).RightToLeft);
        EXPECT_EQ(directions, c.expected) << c.name;
    }
}

} // namespace
