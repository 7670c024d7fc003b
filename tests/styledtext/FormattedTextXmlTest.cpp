/*
 * Checks the XML form of a formatted text from both sides: the exact string ToXML() writes, and
 * what the reader makes of good, odd and broken input. A run becomes one SectionText element with
 * its styles as attributes and its text as content. Line ends come back as CR LF, and
 * strike-through is lost. Reading is all or nothing, so malformed input gives a text without runs
 * and no exception. The last test compares reading at once with reading on first use.
 */
#include "FormattedTextTestHelpers.h"
#include "styledtext/FormattedText.h"
#include "styledtext/FormattedTextRun.h"

#include <QColor>
#include <gtest/gtest.h>
#include <vector>

namespace {

std::shared_ptr<FormattedTextRun> makeRun(const QString& text)
{
    auto run = std::make_shared<FormattedTextRun>(text);
    run->TextFont = QStringLiteral("Times");
    return run;
}

FormattedText fromXml(const char* xml)
{
    return FormattedText(QString::fromUtf8(xml), FormattedText::kXML);
}

// Pins the written string to the character: the attribute order, the colour as six upper-case hex
// digits, flags as true or false, and attributes present even when the font is empty or a flag is
// off. The colour 255, 128, 0 becomes FF8000. A change here alters what other readers of the form
// receive.
TEST(FormattedTextXml, WritesTheFormThePeersRead)
{
    FormattedText text;
    auto first = makeRun(QStringLiteral("a\r\nb"));
    first->TextSize = 14;
    first->TextColor = QColor(255, 128, 0);
    first->Bold = true;
    first->Subscript = true;
    first->StrikeThrough = true; // not part of the form
    text.StyleRuns().append(first);
    auto second = std::make_shared<FormattedTextRun>(QStringLiteral("<x> & \"y\""));
    second->TextSize = -3;
    second->Italic = true;
    second->Underline = true;
    second->Superscript = true;
    text.StyleRuns().append(second);

    EXPECT_EQ(text.ToXML(),
        QStringLiteral(
            "<?xml version=\"1.0\"?><StyledQuestion>"
            "<SectionText Font=\"Times\" Size=\"14\" Color=\"FF8000\" Bold=\"true\" Italic=\"false\" "
            "Underline=\"false\" Superscript=\"false\" Subscript=\"true\"><![CDATA[a\r\nb]]></SectionText>"
            "<SectionText Font=\"\" Size=\"-3\" Color=\"000000\" Bold=\"false\" Italic=\"true\" "
            "Underline=\"true\" Superscript=\"true\" Subscript=\"false\"><![CDATA[<x> & "
            "\"y\"]]></SectionText>"
            "</StyledQuestion>\n"));
}

// A text with no runs, or with just one empty run, writes an empty string, so a single empty run
// reads back as no run at all. Two empty runs are written in full and survive.
TEST(FormattedTextXml, EmptyTexts)
{
    EXPECT_TRUE(FormattedText().ToXML().isEmpty());
    EXPECT_TRUE(FormattedText(QString(), FormattedText::kPlainText).ToXML().isEmpty());
    EXPECT_TRUE(fromXml("").StyleRuns().isEmpty());

    // Two empty runs are written, and their empty sections read back as two empty runs.
    FormattedText twoEmpty;
    twoEmpty.StyleRuns().append(makeRun(QString()));
    twoEmpty.StyleRuns().append(makeRun(QString()));
    const QString xml = twoEmpty.ToXML();
    EXPECT_EQ(xml.count(QStringLiteral("<SectionText ")), 2);
    EXPECT_EQ(runTexts(FormattedText(xml, FormattedText::kXML)), strings({ "", "" }));
}

// Puts all cases into one text, so that each run is also read next to others. A text comes back
// equal except that each line end becomes CR LF, and the expected column holds that form.
TEST(FormattedTextXml, RoundTripsEveryRun)
{
    const struct
    {
        QString text;
        QString expected;
    } cases[] = {
        { QStringLiteral("plain"), QStringLiteral("plain") },
        { QStringLiteral("a\nb"), QStringLiteral("a\r\nb") },
        { QStringLiteral("a\rb\r\n\r\nc\r"), QStringLiteral("a\r\nb\r\n\r\nc\r\n") },
        { QStringLiteral("  spaced  "), QStringLiteral("  spaced  ") },
        { QStringLiteral("   "), QStringLiteral("   ") },
        { QStringLiteral("<&>\"'"), QStringLiteral("<&>\"'") },
        { QStringLiteral("x]]>y"), QStringLiteral("x]]>y") },
        { QStringLiteral("]]>]]]]>\n<![CDATA["), QStringLiteral("]]>]]]]>\r\n<![CDATA[") },
        { QStringLiteral("caf\u00e9 \u4e2d\u6587 \U0001F600"),
            QStringLiteral("caf\u00e9 \u4e2d\u6587 \U0001F600") },
        // Characters that no XML document can hold still come back.
        { QStringLiteral("tab\there\u000bvertical\u0001"), QStringLiteral("tab\there\u000bvertical\u0001") },
        { QString(QChar(0)) + QStringLiteral("\u001f\uffff\ufffe]]>\n"),
            QString(QChar(0)) + QStringLiteral("\u001f\uffff\ufffe]]>\r\n") },
    };
    FormattedText text;
    for (const auto& c : cases) {
        auto run = makeRun(c.text);
        // The run count before the append numbers the runs from 0, so the styles vary from run to
        // run: sizes go -5, -2, 1 and so on, negative ones included.
        run->TextSize = static_cast<int32_t>(text.StyleRuns().size()) * 3 - 5;
        // With 11 cases the red value runs from 0 to 200. More than 13 cases would push it past
        // 255 and make the colour invalid.
        run->TextColor = QColor(text.StyleRuns().size() * 20, 255 - text.StyleRuns().size(), 7);
        run->Bold = text.StyleRuns().size() % 2 == 0;
        run->Italic = text.StyleRuns().size() % 3 == 0;
        run->Underline = text.StyleRuns().size() % 4 == 0;
        run->Superscript = text.StyleRuns().size() % 5 == 0;
        run->Subscript = text.StyleRuns().size() % 5 == 1;
        run->StrikeThrough = true;
        // Quotes, an ampersand and angle brackets in the font name check that attribute values are
        // escaped.
        run->TextFont = QStringLiteral("Font \"%1\" & <co>").arg(text.StyleRuns().size());
        text.StyleRuns().append(run);
    }
    const QString xml = text.ToXML();
    ASSERT_FALSE(xml.isEmpty());
    const FormattedText back(xml, FormattedText::kXML);
    ASSERT_EQ(back.StyleRuns().size(), text.StyleRuns().size()) << qPrintable(xml);
    for (qsizetype i = 0; i < back.StyleRuns().size(); ++i) {
        const FormattedTextRun& in = *text.StyleRuns().at(i);
        const FormattedTextRun& out = *back.StyleRuns().at(i);
        EXPECT_EQ(out.Text, cases[i].expected) << i;
        EXPECT_EQ(out.TextFont, in.TextFont) << i;
        EXPECT_EQ(out.TextSize, in.TextSize) << i;
        EXPECT_EQ(out.TextColor, in.TextColor) << i;
        EXPECT_EQ(out.Bold, in.Bold) << i;
        EXPECT_EQ(out.Italic, in.Italic) << i;
        EXPECT_EQ(out.Underline, in.Underline) << i;
        EXPECT_EQ(out.Superscript, in.Superscript) << i;
        EXPECT_EQ(out.Subscript, in.Subscript) << i;
        EXPECT_FALSE(out.StrikeThrough) << i;
    }
}

// The marker in a]]>b would end a character-data section, so that text is written as an ordinary
// text node. The second text loses its U+0001 in the content and becomes cd, although the round
// trip above brings such characters back.
TEST(FormattedTextXml, TextsAPlainReaderCanStillRead)
{
    // A reader that knows only the standard attributes takes the element's one text node: the
    // end marker of a character-data section is escaped in it, forbidden characters are left out.
    FormattedText text;
    text.StyleRuns().append(makeRun(QStringLiteral("a]]>b")));
    text.StyleRuns().append(makeRun(QStringLiteral("c\u0001d")));
    const QString xml = text.ToXML();
    EXPECT_TRUE(xml.contains(QStringLiteral(">a]]&gt;b</SectionText>"))) << qPrintable(xml);
    EXPECT_TRUE(xml.contains(QStringLiteral("<![CDATA[cd]]></SectionText>"))) << qPrintable(xml);

    // An exact text that is not Base64 is ignored in favour of the element's content.
    EXPECT_EQ(
        runTexts(fromXml("<R><SectionText EncodedText=\"**\">kept</SectionText></R>")), strings({ "kept" }));
}

// The root's name does not matter and section names match in any case, but only direct children of
// the root count. A section's text is its first child: an a before an element is kept and the rest
// dropped, a leading element gives an empty text, and even a comment's content is taken.
// Neighbouring character data and text join, as in abc&d. A section with no child makes no run,
// while one holding an empty character-data section makes an empty run.
TEST(FormattedTextXml, ReaderTolerance)
{
    const struct
    {
        const char* xml;
        std::vector<QString> texts;
    } cases[] = {
        { "<Other><SectionText>a</SectionText><SectionText>b</SectionText></Other>", strings({ "a", "b" }) },
        { "<R><sectiontext>a</sectiontext><SECTIONTEXT>b</SECTIONTEXT></R>", strings({ "a", "b" }) },
        { "<R>text<!-- c --><Section>x</Section><SectionText>a</SectionText> tail <?pi d?></R>",
            strings({ "a" }) },
        { "<R><Group><SectionText>deep</SectionText></Group><SectionText>top</SectionText></R>",
            strings({ "top" }) },
        { "<R><SectionText>a</SectionText><SectionText></SectionText><SectionText/><SectionText>b</"
          "SectionText></R>",
            strings({ "a", "b" }) },
        { "<R><SectionText><![CDATA[a]]><![CDATA[b]]>c&amp;d</SectionText></R>", strings({ "abc&d" }) },
        { "<R><SectionText>a<b>x</b>c</SectionText></R>", strings({ "a" }) },
        { "<R><SectionText><b>x</b>c</SectionText></R>", strings({ "" }) },
        { "<R><SectionText><!--note-->c</SectionText></R>", strings({ "note" }) },
        { "<R><SectionText>a\rb\r\nc\nd</SectionText></R>", strings({ "a\r\nb\r\nc\r\nd" }) },
        { "<R><SectionText><![CDATA[]]></SectionText></R>", strings({ "" }) },
        { "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<R>\n  <SectionText>a</SectionText>\n</R>\n",
            strings({ "a" }) },
        { "<R/>", {} },
        { "<R><Other>x</Other></R>", {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(runTexts(fromXml(c.xml)), c.texts) << c.xml;
}

// Missing attributes give an empty font, size 0, black and false flags, which is not the state of
// a new run, whose size is 12 or 13. Size takes the leading whole number, so 12.9pt is 12 and big
// is 0, and a number that is too large is held at INT32_MAX.
TEST(FormattedTextXml, AttributeValues)
{
    const struct
    {
        const char* attributes;
        const char* font;
        int32_t size;
        // Read as three pairs of hex digits, each on its own: 12 alone sets red to 0x12, and in
        // zz34zz the two unreadable pairs become 0 while green is 0x34.
        QColor color;
        bool bold;
    } cases[] = {
        { "", "", 0, QColor(0, 0, 0), false },
        { "Font=\"Geneva\" Size=\"12\" Color=\"FF8000\" Bold=\"true\"", "Geneva", 12, QColor(255, 128, 0),
            true },
        { "Color=\"ff8000\" Bold=\"TRUE\"", "", 0, QColor(255, 128, 0), true },
        { "Bold=\"True\"", "", 0, QColor(0, 0, 0), true },
        { "Bold=\"1\"", "", 0, QColor(0, 0, 0), false },
        { "Bold=\"yes\"", "", 0, QColor(0, 0, 0), false },
        { "Bold=\"\"", "", 0, QColor(0, 0, 0), false },
        { "Size=\"12.9pt\"", "", 12, QColor(0, 0, 0), false },
        { "Size=\"-4\"", "", -4, QColor(0, 0, 0), false },
        { "Size=\"big\"", "", 0, QColor(0, 0, 0), false },
        { "Size=\"99999999999\"", "", INT32_MAX, QColor(0, 0, 0), false },
        { "Color=\"12\"", "", 0, QColor(0x12, 0, 0), false },
        { "Color=\"zz34zz\"", "", 0, QColor(0, 0x34, 0), false },
        { "Color=\"0A0b0C\"", "", 0, QColor(10, 11, 12), false },
    };
    for (const auto& c : cases) {
        const QByteArray xml
            = QByteArrayLiteral("<R><SectionText ") + c.attributes + "><![CDATA[t]]></SectionText></R>";
        const FormattedText text(QString::fromUtf8(xml), FormattedText::kXML);
        ASSERT_EQ(text.StyleRuns().size(), 1) << c.attributes;
        const FormattedTextRun& run = *text.StyleRuns().at(0);
        EXPECT_EQ(run.TextFont, QString::fromUtf8(c.font)) << c.attributes;
        EXPECT_EQ(run.TextSize, c.size) << c.attributes;
        EXPECT_EQ(run.TextColor, c.color) << c.attributes;
        EXPECT_EQ(run.Bold, c.bold) << c.attributes;
        EXPECT_FALSE(run.Italic || run.Underline || run.Superscript || run.Subscript || run.StrikeThrough);
    }
}

// The word must be exactly the four ASCII letters of true, in any case. Blanks are not trimmed,
// and a look-alike such as the Greek capital epsilon in the last place does not match.
TEST(FormattedTextXml, FlagWords)
{
    const struct
    {
        QString word;
        bool value;
    } cases[] = {
        { QStringLiteral("true"), true },
        { QStringLiteral("TRUE"), true },
        { QStringLiteral("tRuE"), true },
        { QStringLiteral("false"), false },
        { QString(), false },
        { QStringLiteral("tru"), false },
        { QStringLiteral(" true"), false },
        { QStringLiteral("truE "), false },
        { QStringLiteral("1"), false },
        { QStringLiteral("tru\u00e9"), false },
        { QStringLiteral("\u0074rue"), true },
        { QStringLiteral("TRU\u0395"), false },
        { QStringLiteral("t\u0000ue"), false },
        { QStringLiteral("4RUE"), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormattedText::englishStringToBoolean(c.word), c.value) << c.word.toStdString();
    EXPECT_EQ(FormattedText::booleanToEnglishString(true), QStringLiteral("true"));
    EXPECT_EQ(FormattedText::booleanToEnglishString(false), QStringLiteral("false"));
}

// Sections read before the error are dropped too: in the fourth case the section with a is
// complete but gives no run. An end tag must repeat the start tag's case exactly, although section
// names match in any case. A second root, an undefined entity, a reference to a forbidden
// character and a repeated attribute are errors as well.
TEST(FormattedTextXml, MalformedInputGivesNoRunsAtAll)
{
    const char* cases[] = {
        "not xml",
        "   ",
        "<?xml version=\"1.0\"?>",
        "<R><SectionText>a</SectionText><SectionText>b</Sect",
        "<R><SectionText>a</SectionText><SectionText>b</SectionText>",
        "<R><SectionText>a</SectionText></R><R2/>",
        "<R><SectionText>a</sectiontext></R>",
        "<R><SectionText>&undefined;</SectionText></R>",
        "<R><SectionText>a&#1;b</SectionText></R>",
        "<R><SectionText Bold=\"true\" Bold=\"false\">a</SectionText></R>",
        "<R><SectionText><![CDATA[a]></SectionText></R>",
    };
    for (const char* xml : cases)
        EXPECT_TRUE(fromXml(xml).StyleRuns().isEmpty()) << xml;
}

} // namespace

// The XML form kept as bytes and read on first use gives exactly the runs the text gives when read
// at once, whichever way the runs are first reached, and whatever becomes of the bytes given.
TEST(FormattedTextXml, BytesReadOnFirstUseGiveTheRunsOfTheText)
{
    // Includes empty, malformed and badly encoded input, for which both ways of reading must also
    // agree.
    const QByteArray cases[] = {
        QByteArray(),
        "not xml",
        R"(<StyledQuestion><SectionText Font="Times" Size="14" Color="FF0000" Bold="true" Italic="false" Underline="false" Superscript="false" Subscript="false"><![CDATA[Caf\xc3\xa9 <b>]]></SectionText><SectionText Font="Arial" Size="9"><![CDATA[second]]></SectionText></StyledQuestion>)",
        "<StyledQuestion>\r\n  <SectionText Font=\"Times\">indented</SectionText>\r\n</StyledQuestion>",
        "<R><SectionText>a</SectionText><SectionText>b</Sect",
        "<R><SectionText>\xff\xfe broken UTF-8</SectionText></R>",
    };
    for (const QByteArray& xml : cases) {
        SCOPED_TRACE(xml.toStdString());
        // The yardstick for this case, read at once. It is built anew in each round, since the
        // last step doubles its sizes.
        const auto atOnce = std::make_shared<FormattedText>(QString::fromUtf8(xml), FormattedText::kXML);

        // The bytes given may be a view of a buffer that changes right after.
        QByteArray buffer = xml;
        const auto onFirstUse
            = FormattedText::FromXMLBytes(QByteArray::fromRawData(buffer.constData(), buffer.size()));
        buffer.fill('x');
        // The first access goes through a const reference, so a const StyleRuns() must be able to
        // trigger the reading.
        const FormattedText& constView = *onFirstUse;
        EXPECT_EQ(constView.StyleRuns().size(), atOnce->StyleRuns().size());
        EXPECT_TRUE(onFirstUse->IsEqual(atOnce));
        EXPECT_EQ(onFirstUse->ToXML(), atOnce->ToXML());

        // Copied or compared before anything read them.
        const auto unread = FormattedText::FromXMLBytes(xml);
        const auto copy = unread->MakeCopy();
        EXPECT_TRUE(copy->IsEqual(atOnce));
        EXPECT_TRUE(FormattedText::FromXMLBytes(xml)->IsEqual(FormattedText::FromXMLBytes(xml)));
        EXPECT_EQ(FormattedText(*FormattedText::FromXMLBytes(xml)).Text(), atOnce->Text());

        // Changed before anything read them: the change applies to the runs read.
        const auto changed = FormattedText::FromXMLBytes(xml);
        // MultiplySize has to read the bytes before it scales; otherwise it would find no runs,
        // and a later reading would bring back the old sizes.
        changed->MultiplySize(2);
        atOnce->MultiplySize(2);
        EXPECT_TRUE(changed->IsEqual(atOnce));
    }
}
