// Writing a styled text as the HTML fragment that database rows hold (FormattedTextForms::ToHTML).
#include "platform/RuntimeException.h"
#include "rtfhtml/FormattedTextForms.h"
#include "rtfhtml/StyledTextHTMLTestHelpers.h"

#include <gtest/gtest.h>

namespace {

// Holds FormattedTextForms::ToHTML to exact strings, so a change of one blank, quote or letter
// case in the written HTML fails here. Styled texts are built from attribute lines by htmlTestRun
// and htmlTestText, written once, and compared whole without being read back. One test covers
// three differing runs together, one goes through a table of single rules and edge cases, and the
// last covers a null run, which must raise an exception instead of giving HTML. Each test builds
// its own texts, so their order does not matter.
TEST(StyledTextHTMLWriter, TheThreeRunExampleIsWrittenByteForByte)
{
    FormattedText text;
    auto hi = htmlTestRun(QStringLiteral("Hi\r\nyou"), QStringLiteral("b"));
    // Sizes 12 and 13 both go unwritten: this run has 13 and the third has 12, and neither gets a
    // font-size, while the second run's 14 does.
    hi->TextSize = 13;
    text.StyleRuns().append(hi);
    text.StyleRuns().append(htmlTestRun(QStringLiteral("a<b"), QStringLiteral("i;u;f=Arial;s=14;c=FF0000")));
    text.StyleRuns().append(htmlTestRun(QStringLiteral("\u00E9"), QStringLiteral("sup;s=12;c=000080")));

    // The span, when there is one, is outermost. The style attribute stands in apostrophes so that
    // the font name can stand in double quotes, and each declaration, the last included, ends in a
    // semicolon and a blank. The pair \r\n gives one <BR>, not two.
    EXPECT_EQ(FormattedTextForms::ToHTML(text),
        QStringLiteral("<b>Hi<BR>you</b>"
                       "<span style='font-family: \"Arial\"; font-size: 14px; color: #FF0000; '>"
                       "<i><u>a&lt;b</u></i></span>"
                       "<span style='color: #000080; '><sup>&eacute;</sup></span>"));
    // Writing changes nothing in the styled text.
    EXPECT_EQ(text.StyleRuns().size(), 3);
    // The text holds its runs by shared pointer, so replacing line ends in place would show up
    // here, in the run whose line end was written as <BR>.
    EXPECT_EQ(text.StyleRuns().at(0)->Text, QStringLiteral("Hi\r\nyou"));
}

TEST(StyledTextHTMLWriter, OneStretchPerRun)
{
    // Runs that state no size keep the platform's default, 12 or 13, neither of which is written,
    // so the expected strings hold on every platform.
    const struct
    {
        const char* name;
        // htmlTestRun splits attributes at semicolons, so a font name containing one cannot be
        // stated in this table.
        FormattedText text;
        // An expected QString() matches a null or an empty result, since QString compares the two
        // as equal.
        QString html;
    } cases[] = {
        { "no runs", FormattedText(), QString() },
        { "plain runs join without a mark",
            htmlTestText(
                { { QStringLiteral("one "), QString() }, { QStringLiteral("two"), QStringLiteral("s=13") } }),
            QStringLiteral("one two") },
        { "an empty run still opens and closes", htmlTestText({ { QString(), QStringLiteral("b") } }),
            QStringLiteral("<b></b>") },
        { "an empty plain run gives nothing", htmlTestText({ { QString(), QString() } }), QString() },
        { "size 0", htmlTestText({ { QStringLiteral("x"), QStringLiteral("s=0") } }),
            QStringLiteral("<span style='font-size: 0px; '>x</span>") },
        { "a negative size", htmlTestText({ { QStringLiteral("x"), QStringLiteral("s=-7") } }),
            QStringLiteral("<span style='font-size: -7px; '>x</span>") },
        { "size 12 with a font writes the font only",
            htmlTestText({ { QStringLiteral("x"), QStringLiteral("s=12;f=Courier New") } }),
            QStringLiteral("<span style='font-family: \"Courier New\"; '>x</span>") },
        { "colour digits keep their leading zeros",
            htmlTestText({ { QStringLiteral("x"), QStringLiteral("c=010A0F") } }),
            QStringLiteral("<span style='color: #010A0F; '>x</span>") },
        { "the elements open in order and close in reverse",
            htmlTestText({ { QStringLiteral("x"), QStringLiteral("sub;sup;u;i;b;c=FFFFFF") } }),
            QStringLiteral(
                "<span style='color: #FFFFFF; '><b><i><u><sup><sub>x</sub></sup></u></i></b></span>") },
        { "strike-through is never written",
            htmlTestText({ { QStringLiteral("a"), QStringLiteral("strike") },
                { QStringLiteral("b"), QStringLiteral("strike;b;s=20") } }),
            QStringLiteral("a<span style='font-size: 20px; '><b>b</b></span>") },
        { "every line end of a text, and a backslash before r or R, is <BR>",
            htmlTestText({ { QStringLiteral("a\r\nb\rc\nd\\re\\Rf\r\n"), QString() } }),
            QStringLiteral("a<BR>b<BR>c<BR>d<BR>e<BR>f<BR>") },
        { "a backslash elsewhere stays", htmlTestText({ { QStringLiteral("C:\\temp\\x"), QString() } }),
            QStringLiteral("C:\\temp\\x") },
        { "markup characters are escaped, quotes are not",
            htmlTestText({ { QStringLiteral("<a href=\"x\">'&'</a>"), QString() } }),
            QStringLiteral("&lt;a href=\"x\"&gt;'&amp;'&lt;/a&gt;") },
        { "a character beyond U+FFFF is one reference, the euro sign its code point",
            htmlTestText({ { QStringLiteral("\U0001F600 \u20AC\U00010348"), QString() } }),
            QStringLiteral("&#128512; &#8364;&#66376;") },
        { "NUL characters are dropped",
            htmlTestText({ { QStringLiteral("a") + QChar(0) + QStringLiteral("b"), QString() } }),
            QStringLiteral("ab") },
        { "a line end in a font name is <br>",
            htmlTestText({ { QStringLiteral("x"), QStringLiteral("f=A\r\nB\rC\nD") } }),
            QStringLiteral("<span style='font-family: \"A<br>B<br>C<br>D\"; '>x</span>") },
        { "an apostrophe in a font name is a reference, a double quote stays",
            htmlTestText({ { QStringLiteral("x"), QStringLiteral("f=Bea's \"Hand\"") } }),
            QStringLiteral("<span style='font-family: \"Bea&#39;s \"Hand\"\"; '>x</span>") },
        { "other characters of a font name go as they are",
            htmlTestText({ { QStringLiteral("x"), QStringLiteral("f=\u30E1\u30A4\u30EA\u30AA & <Sans>") } }),
            QStringLiteral("<span style='font-family: \"\u30E1\u30A4\u30EA\u30AA & <Sans>\"; '>x</span>") },
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run of the test reports every failing
    // case by its name.
    for (const auto& c : cases)
        EXPECT_EQ(FormattedTextForms::ToHTML(c.text), c.html) << c.name;
}

TEST(StyledTextHTMLWriter, AMissingRunIsRefusedInWords)
{
    FormattedText text = htmlTestText({ { QStringLiteral("a"), QString() } });
    // The null pointer follows a good run, so the message has to give the position, counted from
    // 0: run 1.
    text.StyleRuns().append(nullptr);
    try {
        FormattedTextForms::ToHTML(text);
        // Reached only when ToHTML returns normally; without it, a writer that skipped the null
        // run would pass.
        ADD_FAILURE() << "a missing run was written";
    } catch (const NilObjectException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("FormattedText.ToHTML: run 1 is nil."));
    }
}

} // namespace
