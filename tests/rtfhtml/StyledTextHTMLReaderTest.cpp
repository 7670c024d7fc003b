// Reading styled text from HTML: the HTML kind (FormattedTextForms) and its conversions.
#include "rtfhtml/FormattedTextForms.h"
#include "rtfhtml/StyledTextHTMLTestHelpers.h"
#include "util/General.h"

#include <gtest/gtest.h>

namespace {

using HtmlRuns = std::vector<QString>;

TEST(StyledTextHTMLReader, EveryTextNodeIsOneRunWithTheFormattingAroundIt)
{
    const struct
    {
        const char* html;
        HtmlRuns runs;
    } cases[] = {
        { "", {} },
        { " \r\n\t ", {} },
        { "plain text", { "plain text" } },
        // Line ends are dropped, not made blanks; a tab is a blank.
        { "two\r\nwords\tand\nmore", { "twowords andmore" } },
        { "<b><i>both</i> bold</b> none", { "both {b;i}", " bold {b}", " none" } },
        { "<B>upper</B><SPAN STYLE='COLOR: #00F'>span</SPAN><Sup>up</Sup>",
            { "upper {b}", "span {c=0000FF}", "up {sup}" } },
        { "<u>u</u><sub>sub</sub><strike>gone</strike><i>i</i>",
            { "u {u}", "sub {sub}", "gone {strike}", "i {i}" } },
        // No element switches an attribute off, and repeating one changes nothing.
        { "<b><b>twice</b><span style='font-weight: normal'>still</span></b>", { "twice {b}", "still {b}" } },
        // Other elements, the nameless root among them, only pass their content on; a br adds
        // nothing and splits the text.
        { "<p>para<br>graph</p><div class='x'><em>em</em></div>", { "para", "graph", "em" } },
        { "<!-- <b>hidden</b> -->shown<![CDATA[<b>data</b>]]><!DOCTYPE html>", { "shown" } },
        // References: the five named ones and numbers are read, other names dropped, &nbsp; a blank.
        { "&lt;&gt;&amp;&quot;&apos;&#233;&#x41;&eacute;&nbsp;|", { "<>&\"'\\u00e9A |" } },
        { "&#128512;", { "\\ud83d\\ude00" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(describeHtmlRuns(readHtml(QString::fromUtf8(c.html))), c.runs) << c.html;
}

TEST(StyledTextHTMLReader, FontElements)
{
    const struct
    {
        const char* html;
        HtmlRuns runs;
    } cases[] = {
        { "<font face=' Times New Roman , serif' size=5 color='#808000'>x</font>",
            { "x {s=18;f=Times New Roman;c=808000}" } },
        { "<font size='0'>a</font><font size='8'>b</font><font size='3'>c</font><font size=\"7\">d</font>",
            { "a {s=0}", "b {s=0}", "c", "d {s=34}" } },
        // The size attribute is read by its leading number.
        { "<font size='+2'>a</font><font size='-1'>b</font><font size='4.9'>c</font><font size='x'>d</font>",
            { "a {s=9}", "b {s=0}", "c {s=14}", "d {s=0}" } },
        // Without a size, colour or face the element keeps what it was handed, except that a
        // font list from a span is cut to its first name.
        { "<span style='font-family: Arial, Helvetica; font-size: 20px; color: #123456'>"
          "<font>x</font><font color='abc'>y</font>z</span>",
            { "x {s=20;f=Arial;c=123456}", "y {s=20;f=Arial;c=AABBCC}",
                "z {s=20;f=Arial, Helvetica;c=123456}" } },
        { "<FONT FACE='Courier'>upper</FONT>", { "upper {f=Courier}" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(describeHtmlRuns(readHtml(QString::fromUtf8(c.html))), c.runs) << c.html;
}

TEST(StyledTextHTMLReader, SpanStyles)
{
    const struct
    {
        const char* style;
        const char* run;
    } cases[] = {
        // As the writer writes it.
        { "font-family: \"Arial\"; font-size: 14px; color: #FF0000; ", "x {s=14;f=Arial;c=FF0000}" },
        { "", "x" },
        { "   ;;; ", "x" },
        // Names in any case, blanks around names and values, a later declaration winning.
        { " FONT-SIZE : 30PX ; Font-Size:11pX;COLOR:#0f0", "x {s=11;c=00FF00}" },
        // Other units are not converted; "px" goes wherever it stands; fractions are cut; no
        // number gives 0.
        { "font-size: 12pt", "x" },
        { "font-size: 1PX4", "x {s=14}" },
        { "font-size: 10.9px", "x {s=10}" },
        { "font-size: -4px", "x {s=-4}" },
        { "font-size: large", "x {s=0}" },
        // Double quotes come off each end, apostrophes stay, commas stay.
        { "font-family: \"Bea's Hand\"", "x {f=Bea's Hand}" },
        { "font-family: 'Georgia', serif", "x {f='Georgia', serif}" },
        { "font-family: \"Open", "x {f=Open}" },
        { "font-family: Open\"", "x {f=Open}" },
        { "font-family: \"", "x" },
        // A second colon ends the value; a declaration without one has an empty value.
        { "font-family: Foo:Bar", "x {f=Foo}" },
        { "font-family", "x" },
        { "color", "x" },
        // Other properties are ignored.
        { "font-weight: bold; text-decoration: underline; background: #FF0000", "x" },
    };
    for (const auto& c : cases) {
        const auto run = htmlTestRun(QStringLiteral("x"));
        FormattedTextForms::HTMLCSSParse(QString::fromUtf8(c.style), *run);
        EXPECT_EQ(describeHtmlRun(*run), QString::fromUtf8(c.run)) << c.style;
    }
    // Through a span element, as its style attribute; a span without one changes nothing.
    const struct
    {
        const char* html;
        HtmlRuns runs;
    } spans[] = {
        { "<span style=\"font-family: 'Bea&#39;s'; color: #00F\">x</span>", { "x {f='Bea's';c=0000FF}" } },
        { "<span style='font-family: \"A&quot;B\"'>x</span>", { "x {f=A\"B}" } },
        { "<span class='s'>x</span><span style=''>y</span>", { "x", "y" } },
    };
    for (const auto& c : spans)
        EXPECT_EQ(describeHtmlRuns(readHtml(QString::fromUtf8(c.html))), c.runs) << c.html;
}

TEST(StyledTextHTMLReader, HtmlColours)
{
    const struct
    {
        const char* text;
        QColor color;
    } cases[] = {
        { "#FF8000", QColor(255, 128, 0) },
        { "ff8000", QColor(255, 128, 0) },
        { "#abc", QColor(170, 187, 204) },
        { "  #0A0B0C  ", QColor(0, 0, 0) }, // a blank before "#" keeps the "#": seven characters
        { "#  0A0B0C  ", QColor(10, 11, 12) },
        // Colour names are read as digits, by their length.
        { "red", QColor(0, 238, 221) },
        { "blue", QColor(0, 0, 0) },
        { "maroon", QColor(0, 0, 0) },
        { "yellow", QColor(0, 0, 0) },
        // A pair is read up to its first character that is no hexadecimal digit.
        { "aXXa1g", QColor(10, 0, 1) },
        { "", QColor(0, 0, 0) },
        { "#", QColor(0, 0, 0) },
        { "#12345", QColor(0, 0, 0) },
        { "#1234567", QColor(0, 0, 0) },
        // Lengths count characters, not UTF-16 halves.
        { "#\U0001F600ab", QColor(0, 170, 187) },
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormattedTextForms::HTMLColor(QString::fromUtf8(c.text)), c.color) << c.text;
}

TEST(StyledTextHTMLReader, HtmlSizes)
{
    const int32_t points[] = { 0, 7, 9, 12, 14, 18, 24, 34, 0 };
    for (int32_t size = 0; size <= 8; ++size)
        EXPECT_EQ(FormattedTextForms::HTMLSizeToPoints(size), points[size]) << size;
    EXPECT_EQ(FormattedTextForms::HTMLSizeToPoints(-1), 0);
    EXPECT_EQ(FormattedTextForms::HTMLSizeToPoints(INT32_MIN), 0);
    EXPECT_EQ(FormattedTextForms::HTMLSizeToPoints(INT32_MAX), 0);
}

TEST(StyledTextHTMLReader, RunsStartFromThePlatformsDefaults)
{
    const bool saved = General::IsMacOSX;
    General::IsMacOSX = true;
    const FormattedText mac = readHtml(QStringLiteral("<b>x</b>"));
    General::IsMacOSX = saved;
    ASSERT_EQ(mac.StyleRuns().size(), 1);
    EXPECT_EQ(mac.StyleRuns().at(0)->TextSize, 13);

    General::IsMacOSX = false;
    const FormattedText other = readHtml(QStringLiteral("<b>x</b>"));
    General::IsMacOSX = saved;
    ASSERT_EQ(other.StyleRuns().size(), 1);
    EXPECT_EQ(other.StyleRuns().at(0)->TextSize, 12);
    EXPECT_TRUE(other.StyleRuns().at(0)->TextFont.isEmpty());
    EXPECT_EQ(other.StyleRuns().at(0)->TextColor, QColor(0, 0, 0));
}

TEST(StyledTextHTMLReader, EachTextHasARunOfItsOwn)
{
    // Every run is a separate object, so changing one changes no other.
    const FormattedText text = readHtml(QStringLiteral("<b>a<i>b</i>c</b>d"));
    ASSERT_EQ(text.StyleRuns().size(), 4);
    for (qsizetype i = 0; i < text.StyleRuns().size(); ++i) {
        for (qsizetype j = i + 1; j < text.StyleRuns().size(); ++j)
            EXPECT_NE(text.StyleRuns().at(i).get(), text.StyleRuns().at(j).get());
    }
    text.StyleRuns().at(0)->Italic = true;
    EXPECT_EQ(describeHtmlRuns(text), HtmlRuns({ "a {b;i}", "b {b;i}", "c {b}", "d" }));
}

TEST(StyledTextHTMLReader, MalformedAndDeeplyNestedHTMLIsReadAsFarAsItGoes)
{
    const struct
    {
        QString html;
        HtmlRuns runs;
    } cases[] = {
        { QStringLiteral("<b>never closed <i>nor this"), { "never closed  {b}", "nor this {b;i}" } },
        { QStringLiteral("</b>stray end"), { "stray end" } },
        // A "<" before a blank starts no tag.
        { QStringLiteral("a < b and c > d"), { "a < b and c > d" } },
        // Far deeper than any page nests: read without exhausting the stack.
        { QStringLiteral("<i>").repeated(100000) + QStringLiteral("deep")
                + QStringLiteral("</i>").repeated(100000) + QStringLiteral("out"),
            { "deep {i}", "out" } },
        { QStringLiteral("<b>").repeated(50000) + QStringLiteral("<i>x"), { "x {b;i}" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(describeHtmlRuns(readHtml(c.html)), c.runs) << c.html.left(60).toStdString();
}

} // namespace
