// The canonical reader against the full one: where the canonical reader takes a text, its runs
// must be exactly the full reader's; where it is not sure, it must leave the text alone.
#include "styledtext/StyledTextXmlReader.h"

#include "styledtext/FormattedText.h"
#include "styledtext/FormattedTextRun.h"

#include <QColor>
#include <QRandomGenerator>
#include <QString>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace {

// Turns runs into one line of ASCII-safe control escapes and UTF-8 text for the failure message in
// expectAgreement. It plays no part in the comparison itself, which sameRuns does field by field.
std::string describe(const StyledTextXmlReader::Runs& runs)
{
    std::string out;
    for (const auto& run : runs) {
        // Each run becomes one bracketed group, with the flags as digits directly after the
        // colour. A bold run "t" in Times 13 coloured CC0000 gives "[t|Times|13|#cc000010000]":
        // the colour name, then 1 for bold and 0 for italic, underline, superscript and subscript.
        // Text and font go in through one call of arg, so a "%2" in the text is not taken for the
        // font's place.
        out += QStringLiteral("[%1|%2|%3|%4%5%6%7%8%9] ")
                   .arg(run->Text.toHtmlEscaped(), run->TextFont)
                   .arg(run->TextSize)
                   .arg(run->TextColor.name())
                   .arg(int(run->Bold))
                   .arg(int(run->Italic))
                   .arg(int(run->Underline))
                   .arg(int(run->Superscript))
                   .arg(int(run->Subscript))
                   .arg(int(run->StrikeThrough))
                   .toStdString();
    }
    // Line ends and controls shown as escapes, so a failure message says where texts differ.
    std::string shown;
    for (const char c : out) {
        // The string holds UTF-8, whose bytes beyond ASCII are negative where char is signed.
        // Without the cast they would count as below 0x20, and letters such as é would be shown as
        // escapes instead of themselves.
        if (static_cast<unsigned char>(c) < 0x20)
            shown += "\\x" + std::to_string(static_cast<int>(c));
        else
            shown += c;
    }
    return shown;
}

// Compares what the runs hold, not the pointers: the two readers build separate run objects, so
// pointers would differ even for equal runs. Order counts, and so does the way text is divided:
// "ab" in one run is not the same as "a" and "b" in two runs of equal style.
bool sameRuns(const StyledTextXmlReader::Runs& a, const StyledTextXmlReader::Runs& b)
{
    // Has to come before the loop, which goes by the length of a alone and would read past the end
    // of b if that were shorter. Two empty lists pass here, skip the loop and are equal.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const FormattedTextRun& x = *a.at(i);
        const FormattedTextRun& y = *b.at(i);
        // A field that is not named in this condition can differ between the readers without a
        // test noticing, so a new run property that the readers fill in belongs here too.
        // QString's comparison takes a null string and an empty one as equal, so a font left unset
        // in one reader matches an empty font from the other.
        if (x.Text != y.Text || x.TextFont != y.TextFont || x.TextSize != y.TextSize
            || x.TextColor != y.TextColor || x.Bold != y.Bold || x.Italic != y.Italic
            || x.Underline != y.Underline || x.Superscript != y.Superscript || x.Subscript != y.Subscript
            || x.StrikeThrough != y.StrikeThrough)
            return false;
    }
    return true;
}

// Where the canonical reader takes the text, it gives the full reader's runs; returns whether it
// took it.
bool expectAgreement(const QString& xml)
{
    // The full reader's result is the reference, and it is read for declined texts as well, so
    // broken and cut-off input from the table passes through both readers.
    const StyledTextXmlReader::Runs full = StyledTextXmlReader::Read(xml);
    const auto canonical = StyledTextXmlReader::ReadCanonical(xml);
    // A declined text has no runs to compare, so nothing is checked here. Whether declining was
    // right is for the caller to judge from the returned value.
    if (canonical) {
        // An EXPECT rather than an ASSERT, because GoogleTest's ASSERT macros return without a
        // value and cannot stand in a function that returns bool. The caller therefore still gets
        // its answer after a mismatch.
        EXPECT_TRUE(sameRuns(*canonical, full))
            << "canonical: " << describe(*canonical) << "\nfull:      " << describe(full)
            << "\nxml: " << xml.toStdString();
    }
    // Taken means that a result is there, not that it holds runs.
    // "<StyledQuestion></StyledQuestion>" is taken with an empty list, which must not be confused
    // with a declined text.
    return canonical.has_value();
}

// The usual attributes of a run for cases that test something else. Bold is true and the size and
// colour are given, so a reader that skipped the attributes would not easily pass for one that
// read them.
const char* const kAttributes
    = R"(Font="Times" Size="13" Color="CC0000" Bold="true" Italic="false" Underline="false" Superscript="false" Subscript="false")";

// Builds one run element. The content goes in as it is, without escaping, so that a case can pass
// in markup, references or forbidden characters. The attributes are decoded as UTF-8, and the
// space before them is there even if they are empty, so cases about a tag without that space write
// the tag out themselves.
QString section(const QString& content, const char* attributes = kAttributes)
{
    // Both places are filled in one call, so a "%2" within the attributes would stay as it is
    // instead of being replaced by the content.
    return QStringLiteral("<SectionText %1>%2</SectionText>").arg(QString::fromUtf8(attributes), content);
}

// Puts the root element around whatever it is given, well formed or not, and adds no XML
// declaration. Cases about declarations put their own in front.
QString document(const QString& sections)
{
    return QStringLiteral("<StyledQuestion>") + sections + QStringLiteral("</StyledQuestion>");
}

// The text is not checked for "]]>", which would end the section early and leave the rest as plain
// content. The case with markup inside stays within one section because its brackets are "]] ]>",
// with a space between.
QString cdata(const QString& text)
{
    return QStringLiteral("<![CDATA[") + text + QStringLiteral("]]>");
}

// The outcome expected of the canonical reader alone. The full reader has no expected outcome of
// its own in the table; it serves as the measure for the runs.
enum class Canonical
{
    // The text must be taken, and the runs must equal the full reader's. Both are needed for the
    // case to pass.
    Reads,
    // The text must be left alone, which says nothing about its being broken: "a&amp;b" as content
    // is valid XML and is declined just as a missing root end is.
    Declines
};

struct Case
{
    // Names the case in the trace of a failure, so it should be different for each row.
    const char* what;
    QString xml;
    Canonical expected;
};

// Checks two things for each row: that the canonical reader takes or declines the text as the
// table says, and, where it takes it, that it agrees with the full reader. A row that is declined
// by mistake fails too, though its runs would have been right.
TEST(StyledTextXmlReader, CanonicalReaderAgreesWithTheFullReader)
{
    // Two runs that differ in every attribute given. The second mixes the case of its true and
    // false values, has its colour in lower-case hex and carries a CR LF inside CDATA, so the
    // cases built on it cover those variants as well.
    const QString two = section(cdata(QStringLiteral("Question number ")))
        + section(cdata(QStringLiteral("in colour\r\nbreak")),
            R"(Font="Arial" Size="9" Color="00ff7f" Bold="FALSE" Italic="True" Underline="true" Superscript="true" Subscript="true")");
    // Rows that are read come first, then those that are declined, and many come in pairs on
    // either side of a limit. The attribute limit is one: a to o and Bold make 16 and are read, a
    // to p and Bold make 17 and are declined. Bold stands last in both, so in the row that is read
    // a reader that dropped the sixteenth would lose the bold and disagree with the full one. When
    // the canonical reader learns a new form, its row moves from Declines to Reads.
    const Case cases[] = {
        // What the writer writes, and the plain variants of it.
        { "written form", QStringLiteral("<?xml version=\"1.0\"?>") + document(two) + QStringLiteral("\n"),
            Canonical::Reads },
        { "declaration with encoding",
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + document(two),
            Canonical::Reads },
        { "no declaration", document(two), Canonical::Reads },
        { "indented",
            QStringLiteral("<?xml version=\"1.0\"?>\n<StyledQuestion>\n\t")
                + section(cdata(QStringLiteral("a"))) + QStringLiteral("\n  ") + section(QStringLiteral("b"))
                + QStringLiteral("\n</StyledQuestion>\n\n"),
            Canonical::Reads },
        { "spaces inside tags",
            QStringLiteral(
                "<StyledQuestion \n><SectionText\n Font = \"A\"\tSize=\n\"7\" ><![CDATA[x]]></SectionText \t>"
                "</StyledQuestion\n>"),
            Canonical::Reads },
        { "no runs", QStringLiteral("<StyledQuestion></StyledQuestion>"), Canonical::Reads },
        { "no runs, spaced", QStringLiteral(" \n<StyledQuestion>\n</StyledQuestion >\t"), Canonical::Reads },
        { "plain content", document(section(QStringLiteral("plain > text with 'quotes' and \"more\""))),
            Canonical::Reads },
        { "plain brackets", document(section(QStringLiteral("a]]b ]> ]"))), Canonical::Reads },
        { "plain ending in brackets", document(section(QStringLiteral("a]]"))), Canonical::Reads },
        { "spaces only", document(section(QStringLiteral(" "))), Canonical::Reads },
        { "line ends only", document(section(QStringLiteral("\n\t\n"))), Canonical::Reads },
        { "empty CDATA", document(section(cdata(QString()))), Canonical::Reads },
        { "CDATA with markup", document(section(cdata(QStringLiteral("<b>&amp;</b> <![CDATA[ ]] ]>")))),
            Canonical::Reads },
        { "CDATA ending in bracket", document(section(cdata(QStringLiteral("a]")))), Canonical::Reads },
        // Line ends inside content, in every shape: the run gets CR LF either way.
        { "CR LF in CDATA", document(section(cdata(QStringLiteral("a\r\nb\r\n")))), Canonical::Reads },
        { "lone CRs in CDATA", document(section(cdata(QStringLiteral("\ra\rb\r\r\nc\r")))),
            Canonical::Reads },
        { "CR before the CDATA end", document(section(cdata(QStringLiteral("a\r")))), Canonical::Reads },
        { "CR LF in plain content", document(section(QStringLiteral("a\r\nb\rc\n\r"))), Canonical::Reads },
        { "CR alone as content", document(section(QStringLiteral("\r"))), Canonical::Reads },
        // Attributes.
        { "no attributes", document(QStringLiteral("<SectionText>t</SectionText>")), Canonical::Reads },
        { "unknown and reordered attributes",
            document(section(
                QStringLiteral("t"), R"(Extra="1" Subscript="TRUE" Font="F" my-attr.x_1="" Color="0a0B0c")")),
            Canonical::Reads },
        { "odd values",
            document(section(QStringLiteral("t"),
                R"(Font="O'Brien > x" Size="12.9pt" Color="zz34" Bold="yes" Italic="")")),
            Canonical::Reads },
        { "size beyond Int32",
            document(section(QStringLiteral("t"), R"(Size="-99999999999" Color="fffffff")")),
            Canonical::Reads },
        { "lower-case names are other attributes",
            document(section(QStringLiteral("t"), R"(font="x" bold="true")")), Canonical::Reads },
        { "exact text", document(section(cdata(QStringLiteral("ab")), R"(Font="T" EncodedText="YQFiDQo=")")),
            Canonical::Reads },
        { "exact text not Base64", document(section(cdata(QStringLiteral("kept")), R"(EncodedText="**")")),
            Canonical::Reads },
        { "exact text empty", document(section(cdata(QStringLiteral("dropped")), R"(EncodedText="")")),
            Canonical::Reads },
        { "exact text not Latin-1", document(section(QStringLiteral("kept"), "EncodedText=\"YQ\u00e9=\"")),
            Canonical::Reads },
        { "sixteen attributes",
            document(section(QStringLiteral("t"),
                R"(a="" b="" c="" d="" e="" f="" g="" h="" i="" j="" k="" l="" m="" n="" o="" Bold="true")")),
            Canonical::Reads },
        // Characters beyond ASCII that XML allows.
        { "non-ASCII",
            document(
                section(cdata(QStringLiteral("caf\u00e9 \u4e2d\u6587 \U0001F600 \U0010FFFF \uE000\uFFFD")),
                    "Font=\"\u5b8b\u4f53 \U0001F600\"")),
            Canonical::Reads },
        { "non-ASCII plain",
            document(section(QStringLiteral("\u0085\u2028\u00a0\uFDD0\U0001FFFE\u007f\u0080\uFEFF"))),
            Canonical::Reads },

        // References of every kind.
        { "entity in content", document(section(QStringLiteral("a&amp;b"))), Canonical::Declines },
        { "character reference", document(section(QStringLiteral("&#65;"))), Canonical::Declines },
        { "undefined entity", document(section(QStringLiteral("&nbsp;"))), Canonical::Declines },
        { "entity in attribute", document(section(QStringLiteral("t"), R"(Font="a&quot;b")")),
            Canonical::Declines },
        // Line ends and tabs where XML changes them.
        { "CR between elements",
            QStringLiteral("<StyledQuestion>\r\n") + section(QStringLiteral("t"))
                + QStringLiteral("</StyledQuestion>"),
            Canonical::Declines },
        { "CR after the root", document(section(QStringLiteral("t"))) + QStringLiteral("\r\n"),
            Canonical::Declines },
        { "CR inside a tag",
            QStringLiteral("<StyledQuestion><SectionText\rFont=\"a\">t</SectionText></StyledQuestion>"),
            Canonical::Declines },
        { "CR in attribute", document(section(QStringLiteral("t"), "Font=\"a\rb\"")), Canonical::Declines },
        { "LF in attribute", document(section(QStringLiteral("t"), "Font=\"a\nb\"")), Canonical::Declines },
        { "tab in attribute", document(section(QStringLiteral("t"), "Font=\"a\tb\"")), Canonical::Declines },
        // Attribute forms.
        { "single quotes", document(section(QStringLiteral("t"), "Font='Times'")), Canonical::Declines },
        { "duplicate attribute",
            document(section(QStringLiteral("t"), R"(Bold="true" Size="1" Bold="false")")),
            Canonical::Declines },
        { "no space between attributes", document(section(QStringLiteral("t"), R"(Font="a"Size="1")")),
            Canonical::Declines },
        { "no space after the name", document(QStringLiteral("<SectionTextFont=\"a\">t</SectionText>")),
            Canonical::Declines },
        { "unquoted value", document(section(QStringLiteral("t"), "Size=12")), Canonical::Declines },
        { "value without name", document(section(QStringLiteral("t"), "=\"1\"")), Canonical::Declines },
        { "namespace prefix", document(section(QStringLiteral("t"), R"(xmlns:x="urn:x" x:Font="a")")),
            Canonical::Declines },
        { "default namespace", document(section(QStringLiteral("t"), R"(xmlns="urn:x")")),
            Canonical::Declines },
        { "reserved name", document(section(QStringLiteral("t"), R"(XML-Font="a")")), Canonical::Declines },
        { "name starting with a digit", document(section(QStringLiteral("t"), R"(1Font="a")")),
            Canonical::Declines },
        { "non-ASCII name", document(section(QStringLiteral("t"), "F\u00f6nt=\"a\"")), Canonical::Declines },
        { "less-than in value", document(section(QStringLiteral("t"), R"(Font="a<b")")),
            Canonical::Declines },
        { "seventeen attributes",
            document(section(QStringLiteral("t"),
                R"(a="" b="" c="" d="" e="" f="" g="" h="" i="" j="" k="" l="" m="" n="" o="" p="" Bold="true")")),
            Canonical::Declines },
        { "attributes on the root",
            QStringLiteral("<StyledQuestion Version=\"1\">") + section(QStringLiteral("t"))
                + QStringLiteral("</StyledQuestion>"),
            Canonical::Declines },
        // Characters XML forbids.
        { "control in CDATA", document(section(cdata(QStringLiteral("a\u0001b")))), Canonical::Declines },
        { "control in plain content", document(section(QStringLiteral("a\u001fb"))), Canonical::Declines },
        { "NUL", document(section(QString(QChar(0)))), Canonical::Declines },
        { "U+FFFE", document(section(cdata(QStringLiteral("\ufffe")))), Canonical::Declines },
        { "U+FFFF", document(section(QStringLiteral("a\uffff"))), Canonical::Declines },
        { "lone high surrogate", document(section(QString(QChar(0xD800)) + QStringLiteral("x"))),
            Canonical::Declines },
        { "lone low surrogate", document(section(cdata(QString(QChar(0xDC00))))), Canonical::Declines },
        { "reversed surrogates", document(section(QString(QChar(0xDC00)) + QChar(0xD800))),
            Canonical::Declines },
        { "surrogate in attribute",
            document(QStringLiteral("<SectionText Font=\"") + QChar(0xD800)
                + QStringLiteral("\">t</SectionText>")),
            Canonical::Declines },
        { "control in attribute", document(section(QStringLiteral("t"), "Font=\"\x01\"")),
            Canonical::Declines },
        { "high surrogate at the end", QStringLiteral("<StyledQuestion>") + QChar(0xD800),
            Canonical::Declines },
        // Content that is not exactly one text node.
        { "CDATA end marker in plain content", document(section(QStringLiteral("a]]>b"))),
            Canonical::Declines },
        { "text after CDATA", document(section(cdata(QStringLiteral("a")) + QStringLiteral("b"))),
            Canonical::Declines },
        { "text before CDATA", document(section(QStringLiteral("a") + cdata(QStringLiteral("b")))),
            Canonical::Declines },
        { "two CDATA sections", document(section(cdata(QStringLiteral("a")) + cdata(QStringLiteral("b")))),
            Canonical::Declines },
        { "space after CDATA", document(section(cdata(QStringLiteral("a")) + QStringLiteral(" "))),
            Canonical::Declines },
        { "empty element", document(section(QString())), Canonical::Declines },
        { "self-closing", document(QStringLiteral("<SectionText/>")), Canonical::Declines },
        { "self-closing with attributes", document(QStringLiteral("<SectionText Font=\"a\" />")),
            Canonical::Declines },
        { "element inside", document(section(QStringLiteral("a<b>x</b>c"))), Canonical::Declines },
        { "element first", document(section(QStringLiteral("<b>x</b>c"))), Canonical::Declines },
        { "comment inside", document(section(QStringLiteral("<!--note-->c"))), Canonical::Declines },
        { "comment after text", document(section(QStringLiteral("c<!--note-->"))), Canonical::Declines },
        { "unterminated CDATA", document(section(QStringLiteral("<![CDATA[a]></SectionText>"))),
            Canonical::Declines },
        // Anything but the two elements, and anything around them.
        { "comment between runs", document(section(QStringLiteral("a")) + QStringLiteral("<!-- c -->")),
            Canonical::Declines },
        { "processing instruction", QStringLiteral("<?pi x?>") + document(section(QStringLiteral("a"))),
            Canonical::Declines },
        { "doctype", QStringLiteral("<!DOCTYPE StyledQuestion>") + document(section(QStringLiteral("a"))),
            Canonical::Declines },
        { "byte order mark", QStringLiteral("\uFEFF") + document(section(QStringLiteral("a"))),
            Canonical::Declines },
        { "other root", QStringLiteral("<R>") + section(QStringLiteral("a")) + QStringLiteral("</R>"),
            Canonical::Declines },
        { "root name longer",
            QStringLiteral("<StyledQuestions>") + section(QStringLiteral("a"))
                + QStringLiteral("</StyledQuestions>"),
            Canonical::Declines },
        { "run name in lower case", document(QStringLiteral("<sectiontext>a</sectiontext>")),
            Canonical::Declines },
        { "other element", document(QStringLiteral("<Section>a</Section>")), Canonical::Declines },
        { "run name longer", document(QStringLiteral("<SectionTextX>a</SectionTextX>")),
            Canonical::Declines },
        { "text in the root", document(QStringLiteral("x") + section(QStringLiteral("a"))),
            Canonical::Declines },
        { "self-closing root", QStringLiteral("<StyledQuestion/>"), Canonical::Declines },
        { "element after the root", document(section(QStringLiteral("a"))) + QStringLiteral("<R/>"),
            Canonical::Declines },
        { "text after the root", document(section(QStringLiteral("a"))) + QStringLiteral("x"),
            Canonical::Declines },
        { "comment after the root", document(section(QStringLiteral("a"))) + QStringLiteral("<!--c-->"),
            Canonical::Declines },
        { "other encoding",
            QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>")
                + document(section(QStringLiteral("a"))),
            Canonical::Declines },
        { "declaration in single quotes",
            QStringLiteral("<?xml version='1.0'?>") + document(section(QStringLiteral("a"))),
            Canonical::Declines },
        { "standalone declaration",
            QStringLiteral("<?xml version=\"1.0\" standalone=\"yes\"?>")
                + document(section(QStringLiteral("a"))),
            Canonical::Declines },
        { "space before the declaration",
            QStringLiteral(" <?xml version=\"1.0\"?>") + document(section(QStringLiteral("a"))),
            Canonical::Declines },
        { "two declarations",
            QStringLiteral("<?xml version=\"1.0\"?><?xml version=\"1.0\"?>") + document(QString()),
            Canonical::Declines },
        // Broken input.
        { "empty", QString(), Canonical::Declines },
        { "spaces", QStringLiteral("  "), Canonical::Declines },
        { "declaration only", QStringLiteral("<?xml version=\"1.0\"?>"), Canonical::Declines },
        { "no root end", QStringLiteral("<StyledQuestion>") + section(QStringLiteral("a")),
            Canonical::Declines },
        { "root end unfinished", QStringLiteral("<StyledQuestion></StyledQuestion"), Canonical::Declines },
        { "cut inside a value", QStringLiteral("<StyledQuestion><SectionText Font=\"Ti"),
            Canonical::Declines },
        { "cut inside CDATA", QStringLiteral("<StyledQuestion><SectionText><![CDATA[abc"),
            Canonical::Declines },
        { "cut inside text", QStringLiteral("<StyledQuestion><SectionText>abc"), Canonical::Declines },
        { "mismatched end", document(QStringLiteral("<SectionText>a</sectiontext>")), Canonical::Declines },
        { "end tag broken", document(QStringLiteral("<SectionText>a</SectionText x>")), Canonical::Declines },
    };
    for (const Case& c : cases) {
        // The checks below fail at the same place for each row, and the last one prints just two
        // truth values, so the name has to come from this trace.
        SCOPED_TRACE(c.what);
        // The runs were already compared inside the call. What is left to check is whether the
        // text was taken, which also catches a text that should be declined but was taken with
        // matching runs.
        EXPECT_EQ(expectAgreement(c.xml), c.expected == Canonical::Reads);
    }
}

// Pieces of run text chosen for what the writer and both readers treat specially.
const QString kTextPieces[] = {
    QStringLiteral("word"),
    QStringLiteral(" "),
    QStringLiteral("\r\n"),
    QStringLiteral("\r"),
    QStringLiteral("\n"),
    QStringLiteral("\t"),
    QStringLiteral("]]>"),
    QStringLiteral("]]"),
    QStringLiteral("]"),
    QStringLiteral("<"),
    QStringLiteral(">"),
    QStringLiteral("&"),
    QStringLiteral("\""),
    QStringLiteral("'"),
    QString(QChar(0)),
    QStringLiteral("\u0001"),
    QStringLiteral("\u000b"),
    QStringLiteral("\ufffe"),
    QStringLiteral("\uffff"),
    QString(QChar(0xD800)),
    QString(QChar(0xDFFF)),
    QStringLiteral("\u00e9"),
    QStringLiteral("\u4e2d"),
    QStringLiteral("\U0001F600"),
    QStringLiteral("<![CDATA["),
    QStringLiteral("\u0085"),
    QStringLiteral("\uFEFF"),
    QStringLiteral("&amp;"),
};
// The first entry has to stay a plain name, as half of the runs take it directly. With the draw
// from all eight in the other half, Times comes up in 9 of 16 runs. The names with a double quote,
// an ampersand or a tab cannot stand unchanged in a double-quoted attribute: the first two would
// break it, and XML turns a bare tab into a space.
const QString kFonts[] = {
    QStringLiteral("Times"),
    QString(),
    QStringLiteral("Lucida Grande"),
    QStringLiteral("\u5b8b\u4f53"),
    QStringLiteral("Q \"quoted\""),
    QStringLiteral("A&B"),
    QStringLiteral("Tab\tFont"),
    QStringLiteral("O'Brien"),
};

// Mostly plain pieces, so that many generated texts stay in the canonical form.
QString randomText(QRandomGenerator& random)
{
    QString text;
    // Gives 0 to 7 pieces, so about one text in eight is empty.
    const int pieces = random.bounded(8);
    for (int i = 0; i < pieces; ++i) {
        // True two times in three. Pieces join without a separator and can form something new:
        // "]]" before ">" makes a CDATA end marker, and the lone surrogates D800 and DFFF in that
        // order make the valid character U+103FF.
        const bool plain = random.bounded(3) != 0;
        // The plain pieces are the first six of kTextPieces: the word, the space, CR LF, CR, LF
        // and tab. A piece added to the list must go after them, or it counts as plain and pushes
        // the tab out. The other branch draws from all 28, the plain ones included, so about 74 in
        // 100 pieces are plain (2/3 + 1/3 * 6/28).
        text += plain ? kTextPieces[random.bounded(6)]
                      : kTextPieces[random.bounded(int(std::size(kTextPieces)))];
    }
    return text;
}

// Sends generated runs through the program's writer and both readers. The readers are compared
// with each other and not with the runs that were written, so this test does not show that a text
// comes back unchanged.
TEST(StyledTextXmlReader, WrittenTextsReadAlikeInBothReaders)
{
    // A fixed seed makes the same sequence of draws in each run of the test, so a failure can be
    // repeated. Adding, removing or reordering a draw below changes the texts that follow it, and
    // with them the two counts checked at the end.
    QRandomGenerator random(7411);
    int canonical = 0;
    int written = 0;
    for (int i = 0; i < 600; ++i) {
        FormattedText text;
        // Gives 0 to 4 runs, so a text without runs is among those tried.
        const int runs = random.bounded(5);
        for (int r = 0; r < runs; ++r) {
            auto run = std::make_shared<FormattedTextRun>(randomText(random));
            run->TextFont
                = random.bounded(2) == 0 ? kFonts[0] : kFonts[random.bounded(int(std::size(kFonts)))];
            // The upper bound is left out, so sizes go from -3 to 79 and take in zero and negative
            // ones, which the readers must agree on too.
            run->TextSize = random.bounded(-3, 80);
            run->TextColor = QColor(random.bounded(256), random.bounded(256), random.bounded(256));
            // The flags are drawn independently, so a run can be both superscript and subscript,
            // and the readers must agree on that as well.
            run->Bold = random.bounded(2) == 0;
            run->Italic = random.bounded(2) == 0;
            run->Underline = random.bounded(2) == 0;
            run->Superscript = random.bounded(2) == 0;
            run->Subscript = random.bounded(2) == 0;
            text.StyleRuns().append(run);
        }
        const QString xml = text.ToXML();
        // With nothing written there is nothing to compare. Skipping comes before the count, since
        // an empty text is one the canonical reader declines and would otherwise lower its share.
        if (xml.isEmpty())
            continue;
        ++written;
        // The number of the round, together with the fixed seed, leads back to the text that
        // failed.
        SCOPED_TRACE(i);
        const bool read = expectAgreement(xml);
        // The writer escapes with references only; everything else it writes is canonical.
        if (!xml.contains(QLatin1Char('&'))) {
            // Checked in one direction: a text with an ampersand may still be taken, because
            // inside CDATA it is an ordinary character and not a reference. Expecting such texts
            // to be declined would therefore be wrong.
            EXPECT_TRUE(read) << xml.toStdString();
        }
        canonical += read ? 1 : 0;
    }
    // The generator must exercise both readers, not only one of them.
    EXPECT_GT(canonical, written / 4);
    // At least one written text must have been declined. With 600 written, the check above asks
    // for at least 151 taken and this one for at most 599. Had nothing been written, both would
    // fail, as 0 is neither above nor below 0, so the test cannot pass without comparing anything.
    EXPECT_LT(canonical, written);
}

} // namespace
