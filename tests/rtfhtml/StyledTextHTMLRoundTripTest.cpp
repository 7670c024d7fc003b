// What a styled text keeps and loses when it is written as HTML and read back, as it is when a
// database row stores it. The losses are listed once, with the prediction of what comes back that
// the HTML fuzz target checks every input against (StyledTextHTMLLosses.h); every case here is
// also a case of that prediction.
#include "StyledTextHTMLLosses.h"
#include "rtfhtml/FormattedTextForms.h"
#include "rtfhtml/StyledTextHTMLTestHelpers.h"
#include "util/General.h"

#include <gtest/gtest.h>

namespace {

using RoundTripRuns = std::vector<QString>;

FormattedText throughHtml(const FormattedText& text)
{
    return readHtml(FormattedTextForms::ToHTML(text));
}

// Runs of the given texts and font names (which htmlTestText cannot state when they hold a
// semicolon), each with the same further attributes.
FormattedText withFonts(
    std::initializer_list<std::pair<QString, QString>> runs, const QString& attributes = QString())
{
    FormattedText text;
    for (const auto& [content, font] : runs) {
        auto run = htmlTestRun(content, attributes);
        run->TextFont = font;
        text.StyleRuns().append(run);
    }
    return text;
}

// The runs the losses' list predicts, described; a prediction cut at a not-equal sign ends in "...".
RoundTripRuns predicted(const FormattedText& text)
{
    const StyledTextHTMLLosses::Prediction prediction = StyledTextHTMLLosses::AfterTheTrip(text);
    RoundTripRuns runs;
    for (const FormattedTextRun& run : prediction.runs)
        runs.push_back(describeHtmlRun(run));
    if (prediction.cut)
        runs.push_back(QStringLiteral("..."));
    return runs;
}

// The runs that came back, described, as many as the prediction foresees and "..." after them when
// it was cut.
RoundTripRuns cameBack(const FormattedText& text)
{
    const StyledTextHTMLLosses::Prediction prediction = StyledTextHTMLLosses::AfterTheTrip(text);
    RoundTripRuns runs = describeHtmlRuns(throughHtml(text));
    if (prediction.cut && runs.size() >= static_cast<size_t>(prediction.runs.size())) {
        runs.resize(static_cast<size_t>(prediction.runs.size()));
        runs.push_back(QStringLiteral("..."));
    }
    return runs;
}

TEST(StyledTextHTMLRoundTrip, WhatComesBackAsItWas)
{
    const struct
    {
        const char* name;
        FormattedText text;
    } cases[] = {
        { "every attribute the form carries",
            htmlTestText({ { QStringLiteral("bold"), QStringLiteral("b") },
                { QStringLiteral("italic"), QStringLiteral("i") },
                { QStringLiteral("under"), QStringLiteral("u") },
                { QStringLiteral("up"), QStringLiteral("sup") },
                { QStringLiteral("down"), QStringLiteral("sub") },
                { QStringLiteral("both"), QStringLiteral("sup;sub") },
                { QStringLiteral("all"), QStringLiteral("b;i;u;sup;sub;s=14;f=Georgia;c=C81040") } }) },
        { "sizes other than 12 and 13",
            htmlTestText({ { QStringLiteral("a"), QStringLiteral("s=0;b") },
                { QStringLiteral("b"), QStringLiteral("s=-3") },
                { QStringLiteral("c"), QStringLiteral("s=11") },
                { QStringLiteral("d"), QStringLiteral("s=14") },
                { QStringLiteral("e"), QStringLiteral("s=2147483647") },
                { QStringLiteral("f"), QStringLiteral("s=-2147483648") } }) },
        { "colours other than black",
            htmlTestText({ { QStringLiteral("a"), QStringLiteral("c=000001") },
                { QStringLiteral("b"), QStringLiteral("c=FFFFFF") },
                { QStringLiteral("c"), QStringLiteral("c=0A0B0C") } }) },
        { "font names, an apostrophe and double quotes among them",
            htmlTestText({ { QStringLiteral("a"), QStringLiteral("f=Bea's Hand") },
                { QStringLiteral("b"), QStringLiteral("f=\"Quoted\" Sans") },
                { QStringLiteral("c"), QStringLiteral("f= Padded ") },
                { QStringLiteral("d"), QStringLiteral("f=Arial, Helvetica") },
                { QStringLiteral("e"), QStringLiteral("f=\u30E1\u30A4\u30EA\u30AA") } }) },
        { "markup characters, quotes and backslashes",
            htmlTestText({ { QStringLiteral("<b>&amp; \"it's\" a\\b C:\\temp</b>"), QString() } }) },
        { "characters written as their code points",
            htmlTestText({ { QStringLiteral("\u00C1 \u03B1\u05D0 \u20AC \u00A4 \u3000|"), QString() } }) },
        { "a character beyond U+FFFF, one reference",
            htmlTestText({ { QStringLiteral("\U0001F600\U00010348"), QStringLiteral("b") } }) },
        { "blanks inside and at the edges of a text",
            htmlTestText({ { QStringLiteral("  two  blanks "), QString() },
                { QStringLiteral(" lead"), QStringLiteral("i") } }) },
        { "control characters other than line ends and tabs",
            htmlTestText({ { QStringLiteral("a\u000Bb\u000Cc\u0001d"), QString() } }) },
        { "neighbouring runs that differ",
            htmlTestText({ { QStringLiteral("a"), QStringLiteral("b") }, { QStringLiteral("b"), QString() },
                { QStringLiteral("c"), QStringLiteral("b") } }) },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(describeHtmlRuns(throughHtml(c.text)), describeHtmlRuns(c.text)) << c.name;
        EXPECT_EQ(predicted(c.text), describeHtmlRuns(c.text)) << c.name;
    }
}

TEST(StyledTextHTMLRoundTrip, WhatIsLost)
{
    const struct
    {
        const char* name;
        FormattedText text;
        RoundTripRuns runs;
    } cases[] = {
        { "strike-through is not written",
            htmlTestText({ { QStringLiteral("x"), QStringLiteral("strike;b") } }), { "x {b}" } },
        // Sizes 12 and 13 are not written; they come back as this platform's default.
        { "sizes 12 and 13",
            htmlTestText({ { QStringLiteral("a"), QStringLiteral("s=12;b") },
                { QStringLiteral("b"), QStringLiteral("s=13;i") } }),
            { "a {b}", "b {i}" } },
        // Line ends are written as <BR>, which the reader takes for an element that adds nothing.
        { "line ends split a run",
            htmlTestText({ { QStringLiteral("one\r\ntwo\rthree\n"), QStringLiteral("u") } }),
            { "one {u}", "two {u}", "three {u}" } },
        { "line ends of a plain run", htmlTestText({ { QStringLiteral("one\r\ntwo"), QString() } }),
            { "one", "two" } },
        { "a backslash and r are a line end", htmlTestText({ { QStringLiteral("C:\\root"), QString() } }),
            { "C:", "oot" } },
        { "a tab comes back as a blank", htmlTestText({ { QStringLiteral("a\tb"), QString() } }), { "a b" } },
        // The reader knows no named references but &amp;, &lt;, &gt;, &quot;, &apos; and &nbsp;.
        { "characters written as named references",
            htmlTestText({ { QStringLiteral("caf\u00E9 \u00FC\u00DF \u00A9 \u00BD\u00B0"), QString() } }),
            { "caf   \\u00bd" } },
        { "a no-break space comes back as a blank",
            htmlTestText({ { QStringLiteral("a\u00A0b"), QString() } }), { "a b" } },
        // Characters written as ASCII come back as that ASCII.
        { "characters written as ASCII",
            htmlTestText(
                { { QStringLiteral("wait\u2026 it\u2019s \u2018\uFB01\uFB02\u2019 x \u2264 y \u2265 z"),
                    QString() } }),
            { "wait... it's 'fifl' x <= y >= z" } },
        // The not-equal sign is written as "<>": the reader opens an element there and loses
        // what follows up to the next ">", which may close the next run's start tag, so that run
        // loses its element, or the run's own end tag, so that its element goes on.
        { "the not-equal sign",
            htmlTestText({ { QStringLiteral("x \u2260 y"), QString() },
                { QStringLiteral("z"), QStringLiteral("i") } }),
            { "x ", "z" } },
        { "the not-equal sign in a bold run",
            htmlTestText({ { QStringLiteral("1 \u2260 2"), QStringLiteral("b") },
                { QStringLiteral("after"), QString() } }),
            { "1  {b}", "after {b}" } },
        // Written with their numbers in the Windows code page, read as Unicode code points.
        { "characters written as Windows code page numbers",
            htmlTestText({ { QStringLiteral("\u2022\u2122\u2013\u2014\u0152\u0153\u0178\u2020 \u00C8\u00CA"),
                QString() } }),
            { "\\u0095\\u0099\\u0096\\u0097\\u008c\\u009c\\u009f\\u0086 \\u00c8\\u00ca" } },
        { "neighbouring runs without span or element join",
            htmlTestText({ { QStringLiteral("one "), QString() },
                { QStringLiteral("two"), QStringLiteral("s=13;strike") } }),
            { "one two" } },
        // A text of blanks alone between two tags gives no text to read.
        { "a run of blanks with an element of its own",
            htmlTestText({ { QStringLiteral("a"), QString() }, { QStringLiteral("  "), QStringLiteral("u") },
                { QStringLiteral("b"), QString() } }),
            { "a", "b" } },
        { "a plain run of blanks between runs with elements",
            htmlTestText({ { QStringLiteral("a"), QStringLiteral("b") }, { QStringLiteral(" "), QString() },
                { QStringLiteral("b"), QStringLiteral("i") } }),
            { "a {b}", "b {i}" } },
        { "empty runs",
            htmlTestText({ { QString(), QStringLiteral("b") }, { QStringLiteral("x"), QString() },
                { QString(), QString() } }),
            { "x" } },
        { "NUL characters",
            htmlTestText({ { QStringLiteral("a") + QChar(0) + QStringLiteral("b"), QString() } }), { "ab" } },
        { "a lone UTF-16 half", htmlTestText({ { QString(QChar(0xDC00)), QString() } }), { "\\ufffd" } },
        // A font name is cut at a semicolon or a second colon, and its line ends come back as
        // the text "<br>".
        { "font names with separators or line ends",
            htmlTestText({ { QStringLiteral("a"), QStringLiteral("f=Serif: Bold") },
                { QStringLiteral("b"), QStringLiteral("f=A\r\nB") } }),
            { "a {f=Serif}", "b {f=A<br>B}" } },
        // The font name is written as it is inside the style attribute: a character reference in
        // it is read as its character, and what follows a semicolon as further style, which the
        // run's own size and colour come after.
        { "a character reference in a font name",
            withFonts({ { QStringLiteral("a"), QStringLiteral("A&amp;B &#65;&x;C") } }), { "a {f=A&B AC}" } },
        { "style after a semicolon in a font name",
            withFonts({ { QStringLiteral("a"), QStringLiteral("X; color: #0000FF; font-size: 9") } }),
            { "a {s=9;f=X;c=0000FF}" } },
        { "the run's own colour after a font name's",
            withFonts(
                { { QStringLiteral("b"), QStringLiteral("Y; color: #0000FF") } }, QStringLiteral("c=00FF00")),
            { "b {f=Y;c=00FF00}" } },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(describeHtmlRuns(throughHtml(c.text)), c.runs) << c.name;
        const RoundTripRuns expected = predicted(c.text);
        EXPECT_EQ(cameBack(c.text), expected) << c.name;
    }
}

// Every character of the losses' table, alone and between letters, plain and in an element.
TEST(StyledTextHTMLRoundTrip, EveryCharacterOfTheLossesTableComesBackAsItSays)
{
    QList<StyledTextHTMLLosses::CharacterLoss> rows;
    for (const QChar c : StyledTextHTMLLosses::kLostAsNamedReferences)
        rows.append({ c.unicode(), QStringView() });
    for (const auto& row : StyledTextHTMLLosses::kCodePageNumbers)
        rows.append(row);
    for (const auto& row : StyledTextHTMLLosses::kAsciiStandIns)
        rows.append(row);
    for (const auto& row : std::as_const(rows)) {
        const QString character(QChar(row.character));
        const QString back = row.comesBackAs.toString();
        const std::string name = "U+" + QString::number(row.character, 16).toStdString();
        EXPECT_EQ(describeHtmlRuns(throughHtml(htmlTestText({ { u'a' + character + u'b', QString() } }))),
            RoundTripRuns { describeHtmlRun(*htmlTestRun(u'a' + back + u'b')) })
            << name;
        EXPECT_EQ(describeHtmlRuns(throughHtml(htmlTestText({ { character, QStringLiteral("i") } }))),
            back.isEmpty() ? RoundTripRuns {}
                           : RoundTripRuns { describeHtmlRun(*htmlTestRun(back, QStringLiteral("i"))) })
            << name;
    }
}

TEST(StyledTextHTMLRoundTrip, TheDefaultSizesComeBackAsThePlatformsOwn)
{
    const FormattedText text = htmlTestText({ { QStringLiteral("a"), QStringLiteral("s=12;b") },
        { QStringLiteral("b"), QStringLiteral("s=13;b") } });
    const bool saved = General::IsMacOSX;
    for (const bool mac : { false, true }) {
        General::IsMacOSX = mac;
        const FormattedText back = throughHtml(text);
        General::IsMacOSX = saved;
        ASSERT_EQ(back.StyleRuns().size(), 2);
        for (const auto& run : back.StyleRuns())
            EXPECT_EQ(run->TextSize, mac ? 13 : 12);
    }
}

TEST(StyledTextHTMLRoundTrip, WritingWhatWasReadGivesTheSameHTML)
{
    // What survives one trip survives every later one unchanged.
    const FormattedText text
        = htmlTestText({ { QStringLiteral("Title\r\n"), QStringLiteral("b;s=18;f=Georgia;c=000080") },
            { QStringLiteral("H"), QString() }, { QStringLiteral("2"), QStringLiteral("sub") },
            { QStringLiteral("O \u2264 caf\u00E9 \u2260 \U0001F600 \u2022"), QStringLiteral("i;strike") } });
    const QString once = FormattedTextForms::ToHTML(throughHtml(text));
    EXPECT_EQ(FormattedTextForms::ToHTML(readHtml(once)), once);
}

} // namespace
