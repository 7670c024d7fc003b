// Styled text written as RTF: the document's exact text, and what the RTF reader makes of it.
#include "RTFTestHelpers.h"
#include "platform/RuntimeException.h"
#include "rtfhtml/FormattedTextForms.h"
#include "rtfhtml/RTFDoc.h"
#include "support/ReferenceFiles.h"
#include "util/General.h"

#include <QColor>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

struct RtfRunSample
{
    const char* text = "";
    const char* font = "";
    int32_t size = 12;
    QColor color = QColor(0, 0, 0);
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool superscript = false;
    bool subscript = false;
    bool strikeThrough = false;
};

FormattedText rtfStyledText(std::initializer_list<RtfRunSample> samples)
{
    FormattedText text;
    for (const RtfRunSample& sample : samples) {
        auto run = std::make_shared<FormattedTextRun>(QString::fromUtf8(sample.text));
        run->TextFont = QString::fromUtf8(sample.font);
        run->TextSize = sample.size;
        run->TextColor = sample.color;
        run->Bold = sample.bold;
        run->Italic = sample.italic;
        run->Underline = sample.underline;
        run->Superscript = sample.superscript;
        run->Subscript = sample.subscript;
        run->StrikeThrough = sample.strikeThrough;
        text.StyleRuns().append(run);
    }
    return text;
}

// The part of a document after its head (tables and tab stops, up to "\uc0") and before its
// closing brace.
QString rtfWrittenBody(const QString& document)
{
    const qsizetype start = document.indexOf(QStringLiteral("\\uc0"));
    if (start < 0 || !document.endsWith(u'}'))
        return QStringLiteral("<no body in %1>").arg(document);
    return document.mid(start + 4, document.size() - start - 5);
}

TEST(RtfWriter, WorkedExample)
{
    FormattedText text = rtfStyledText({
        { .text = "Hi", .font = "Times", .bold = true },
        { .text = "\r\na{b\u00e9", .font = "Times", .color = QColor(255, 0, 0) },
        { .text = "z",
            .font = "Helvetica",
            .size = 14,
            .color = QColor(255, 0, 0),
            .italic = true,
            .superscript = true },
    });
    EXPECT_EQ(FormattedTextForms::ToRTF(text, { 720, 1440 }),
        QStringLiteral("{\\rtf1\\mac{\\fonttbl{\\f0\\froman Times;}{\\f1\\fswiss Helvetica;}}"
                       "{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;}\\tx720\n\\tx1440\n\\uc0"
                       "\\f0\\fs24\\cf1\\b Hi\\cf2\\b0\\par\\tx720\\tx1440 a\\{b\\u233"
                       "\\f1\\fs28\\i\\super z}"));
    EXPECT_TRUE(text.StyleRuns().at(1)->Text.startsWith(QStringLiteral("\r\n")));
}

TEST(RtfWriter, DocumentWithoutRuns)
{
    FormattedText empty;
    EXPECT_EQ(FormattedTextForms::ToRTF(empty), QStringLiteral("{\\rtf1\\mac{\\fonttbl}{\\colortbl;}\\uc0}"));
    EXPECT_EQ(FormattedTextForms::ToRTF(empty, { 360 }),
        QStringLiteral("{\\rtf1\\mac{\\fonttbl}{\\colortbl;}\\tx360\n\\uc0}"));
    EXPECT_EQ(FormattedTextForms::ToRTF(empty, {}), FormattedTextForms::ToRTF(empty));
}

struct RtfBodyCase
{
    const char* what;
    std::initializer_list<RtfRunSample> runs;
    const char* body;
};

template <std::size_t N> void expectRtfBodies(const RtfBodyCase (&cases)[N])
{
    for (const RtfBodyCase& c : cases) {
        SCOPED_TRACE(c.what);
        FormattedText text = rtfStyledText(c.runs);
        EXPECT_EQ(rtfWrittenBody(FormattedTextForms::ToRTF(text)), QString::fromUtf8(c.body));
    }
}

TEST(RtfWriter, ControlWordsOfWhatChanges)
{
    const RtfBodyCase cases[] = {
        // The first run gets font, size and colour even with an empty font name, and only the
        // flags that are on.
        { "first run", { { .text = "Hi" } }, "\\f0\\fs24\\cf1 Hi" },
        { "first run with every flag",
            { { .text = "x", .bold = true, .italic = true, .underline = true, .superscript = true } },
            "\\f0\\fs24\\cf1\\b\\i\\ul\\super x" },
        { "nothing changes", { { .text = "a" }, { .text = "b" } }, "\\f0\\fs24\\cf1 ab" },
        { "flags off only after on", { { .text = "a" }, { .text = "b", .bold = true }, { .text = "c" } },
            "\\f0\\fs24\\cf1 a\\b b\\b0 c" },
        { "italic and underline",
            { { .text = "a", .italic = true }, { .text = "b", .underline = true }, { .text = "c" } },
            "\\f0\\fs24\\cf1\\i a\\i0\\ul b\\ul0 c" },
        // An empty run writes its words, and the next run is compared with it.
        { "empty run", { { .text = "a" }, { .text = "", .bold = true }, { .text = "c" } },
            "\\f0\\fs24\\cf1 a\\b\\b0 c" },
        { "sizes", { { .text = "a", .size = 0 }, { .text = "b", .size = 13 }, { .text = "c", .size = -3 } },
            "\\f0\\fs0\\cf1 a\\fs26 b\\fs-6 c" },
        // Twice the largest size does not fit 32 bits; it is written whole.
        { "largest size", { { .text = "a", .size = INT32_MAX } }, "\\f0\\fs4294967294\\cf1 a" },
        { "fonts differing in case only",
            { { .text = "a", .font = "Times" }, { .text = "b", .font = "TIMES" } }, "\\f0\\fs24\\cf1 ab" },
        { "a font again",
            { { .text = "a", .font = "A" }, { .text = "b", .font = "B" }, { .text = "c", .font = "a" } },
            "\\f0\\fs24\\cf1 a\\f1 b\\f0 c" },
        { "colours by number",
            { { .text = "a", .color = QColor(1, 2, 3) }, { .text = "b" },
                { .text = "c", .color = QColor(1, 2, 3) } },
            "\\f0\\fs24\\cf1 a\\cf2 b\\cf1 c" },
        { "strike-through is not written", { { .text = "a" }, { .text = "b", .strikeThrough = true } },
            "\\f0\\fs24\\cf1 ab" },
        { "words in table order",
            { { .text = "a" },
                { .text = "b",
                    .font = "F",
                    .size = 9,
                    .color = QColor(9, 9, 9),
                    .bold = true,
                    .italic = true,
                    .underline = true,
                    .subscript = true } },
            "\\f0\\fs24\\cf1 a\\f1\\fs18\\cf2\\b\\i\\ul\\sub b" },
    };
    expectRtfBodies(cases);
}

TEST(RtfWriter, RaisedAndLoweredText)
{
    const RtfBodyCase cases[] = {
        { "both flags write subscript", { { .text = "a", .superscript = true, .subscript = true } },
            "\\f0\\fs24\\cf1\\sub a" },
        { "to normal", { { .text = "a", .superscript = true }, { .text = "b" } },
            "\\f0\\fs24\\cf1\\super a\\nosupersub b" },
        { "from normal", { { .text = "a" }, { .text = "b", .subscript = true } },
            "\\f0\\fs24\\cf1 a\\sub b" },
        // Each of the two words leaves the other flag as it was: a switch clears both first, so
        // that the text does not read back as raised and lowered at once.
        { "lowered to raised", { { .text = "a", .subscript = true }, { .text = "b", .superscript = true } },
            "\\f0\\fs24\\cf1\\sub a\\nosupersub\\super b" },
        { "raised to lowered", { { .text = "a", .superscript = true }, { .text = "b", .subscript = true } },
            "\\f0\\fs24\\cf1\\super a\\nosupersub\\sub b" },
        { "both to lowered",
            { { .text = "a", .superscript = true, .subscript = true }, { .text = "b", .subscript = true } },
            "\\f0\\fs24\\cf1\\sub a\\sub b" },
        { "both to raised",
            { { .text = "a", .superscript = true, .subscript = true }, { .text = "b", .superscript = true } },
            "\\f0\\fs24\\cf1\\sub a\\nosupersub\\super b" },
    };
    expectRtfBodies(cases);
}

TEST(RtfWriter, Characters)
{
    const RtfBodyCase cases[] = {
        // A lone CR, a lone LF and CR LF are one paragraph mark each.
        { "line ends", { { .text = "a\rb\nc\r\nd\n\ne\r" } },
            "\\f0\\fs24\\cf1 a\\par b\\par c\\par d\\par\\par e\\par" },
        { "tab and control characters", { { .text = "a\tb\x01\x1f\x7f" } },
            "\\f0\\fs24\\cf1 a\tb\x01\x1f\x7f" },
        { "escaped characters", { { .text = "{\\}" } }, "\\f0\\fs24\\cf1 \\{\\\\\\}" },
        { "plain after a code point", { { .text = "\u00e9x" } }, "\\f0\\fs24\\cf1\\u233 x" },
        { "two code points", { { .text = "\u00e9\u00e8" } }, "\\f0\\fs24\\cf1\\u233\\u232" },
        { "digits after a code point",
            { { .text = "\u00b2"
                        "2" } },
            "\\f0\\fs24\\cf1\\u178 2" },
        // Above 32767 and beyond the first 65536 characters, the code point as it is.
        { "large code points", { { .text = "\u20ac\uffff\U0001F600" } },
            "\\f0\\fs24\\cf1\\u8364\\u65535\\u128512" },
        { "up to 128 as itself", { { .text = "\u0080\u0081" } }, "\\f0\\fs24\\cf1 \u0080\\u129" },
        { "text across runs", { { .text = "a\\" }, { .text = "}b", .bold = true } },
            "\\f0\\fs24\\cf1 a\\\\\\b \\}b" },
    };
    expectRtfBodies(cases);
}

TEST(RtfWriter, TabStopsAfterEveryParagraphMark)
{
    FormattedText text = rtfStyledText({ { .text = "a\nb" }, { .text = "\r", .bold = true } });
    EXPECT_EQ(FormattedTextForms::ToRTF(text, { 100, -5 }),
        QStringLiteral("{\\rtf1\\mac{\\fonttbl{\\f0\\fnil ;}}{\\colortbl;\\red0\\green0\\blue0;}"
                       "\\tx100\n\\tx-5\n\\uc0\\f0\\fs24\\cf1 a\\par\\tx100\\tx-5 b\\b\\par\\tx100\\tx-5}"));
}

TEST(RtfWriter, StoresCrLfLineEndsInTheRuns)
{
    FormattedText text = rtfStyledText({ { .text = "\na\rb\r\n" }, { .text = "plain" } });
    const std::shared_ptr<FormattedTextRun> first = text.StyleRuns().at(0);
    FormattedTextForms::ToRTF(text);
    EXPECT_EQ(first->Text, QStringLiteral("\r\na\r\nb\r\n"));
    EXPECT_EQ(text.StyleRuns().at(1)->Text, QStringLiteral("plain"));

    // A run shared twice is written twice, the second time with nothing changed before it.
    FormattedText shared = rtfStyledText({ { .text = "x\n", .bold = true } });
    shared.StyleRuns().append(shared.StyleRuns().at(0));
    EXPECT_EQ(rtfWrittenBody(FormattedTextForms::ToRTF(shared)),
        QStringLiteral("\\f0\\fs24\\cf1\\b x\\par x\\par"));
}

TEST(RtfWriter, MissingRunIsAnError)
{
    FormattedText text = rtfStyledText({ { .text = "a" } });
    text.StyleRuns().append(nullptr);
    EXPECT_THROW(FormattedTextForms::ToRTF(text), NilObjectException);
}

// ---- Read back by the RTF reader ---------------------------------------------------------

// The reader starts a new run at every paragraph mark and continues a run across runs that the
// writer wrote without words between them: the styled characters are what must come back, so
// adjacent runs of equal attributes are taken as one and empty runs left out.
std::vector<QString> rtfStyledCharacters(const FormattedText& text)
{
    std::vector<FormattedTextRun> merged;
    for (const auto& run : text.StyleRuns()) {
        if (run->Text.isEmpty())
            continue;
        FormattedTextRun plain = *run;
        plain.StrikeThrough = false;
        // Font names compare without regard to case; the table spells a font as first met.
        plain.TextFont = plain.TextFont.toCaseFolded();
        if (!merged.empty()) {
            FormattedTextRun& last = merged.back();
            FormattedTextRun probe = last;
            probe.Text = plain.Text;
            if (probe.IsEqual(std::make_shared<FormattedTextRun>(plain))
                && probe.TextSize == plain.TextSize) {
                last.Text += plain.Text;
                continue;
            }
        }
        merged.push_back(plain);
    }
    std::vector<QString> described;
    for (const FormattedTextRun& run : merged)
        described.push_back(describeRtfRun(run));
    return described;
}

// The document read back, with each run's font named as the document's font table names it
// (empty when it has none), so that fonts need not be installed.
FormattedText rtfReadWithTableFonts(const QString& rtf)
{
    const RTFDoc doc(rtf);
    FormattedText read;
    doc.ToFormattedText(read);
    std::vector<const RTFRun*> runs;
    collectRtfRuns(*doc.RootGroup, runs);
    EXPECT_EQ(static_cast<qsizetype>(runs.size()), read.StyleRuns().size());
    for (std::size_t i = 0; i < runs.size() && static_cast<qsizetype>(i) < read.StyleRuns().size(); ++i) {
        const RTFFontEntry* entry = doc.FontTable.Find(runs[i]->Attr.FontID);
        read.StyleRuns()[static_cast<qsizetype>(i)]->TextFont
            = entry && entry->Name ? *entry->Name : QString();
    }
    return read;
}

struct RtfRoundTripCase
{
    const char* what;
    std::initializer_list<RtfRunSample> runs;
};

TEST(RtfWriterReadBack, SameTextStylesFontsAndColors)
{
    ASSERT_TRUE(General::HasFont(QStringLiteral("DejaVu Sans"))) << "the DejaVu fonts must be installed";
    ASSERT_TRUE(General::HasFont(QStringLiteral("DejaVu Serif")));
    ASSERT_TRUE(General::HasFont(QStringLiteral("DejaVu Sans Mono")));
    const QColor red(255, 0, 0);
    const QColor teal(0, 128, 128);
    const RtfRoundTripCase cases[] = {
        { "one plain run", { { .text = "Hello", .font = "DejaVu Sans" } } },
        { "styles on and off",
            { { .text = "plain ", .font = "DejaVu Sans" },
                { .text = "bold ", .font = "DejaVu Sans", .bold = true },
                { .text = "bold italic ", .font = "DejaVu Sans", .bold = true, .italic = true },
                { .text = "underlined", .font = "DejaVu Sans", .underline = true },
                { .text = " end", .font = "DejaVu Sans" } } },
        { "fonts sizes and colours",
            { { .text = "serif ", .font = "DejaVu Serif", .size = 13 },
                { .text = "mono ", .font = "DejaVu Sans Mono", .size = 9, .color = red },
                { .text = "sans", .font = "DejaVu Sans", .size = 30, .color = teal },
                { .text = " black again", .font = "DejaVu Serif", .size = 13 } } },
        { "raised and lowered",
            { { .text = "H", .font = "DejaVu Sans" },
                { .text = "2", .font = "DejaVu Sans", .subscript = true },
                { .text = "O x", .font = "DejaVu Sans" },
                { .text = "2", .font = "DejaVu Sans", .superscript = true },
                { .text = "3", .font = "DejaVu Sans", .subscript = true },
                { .text = "4", .font = "DejaVu Sans", .superscript = true },
                { .text = " y", .font = "DejaVu Sans" } } },
        { "line ends and runs across them",
            { { .text = "one\rtwo\nthree\r\n", .font = "DejaVu Sans" },
                { .text = "\nfour", .font = "DejaVu Sans", .bold = true },
                { .text = "\r\n", .font = "DejaVu Sans" } } },
        { "characters",
            { { .text
                = "{braces} \\back\\ \ttab \x01\x1f\x7f \u0080\u0081 caf\u00e9 \u03b1\u03b2 \u4e2d\u6587 "
                  "\u20ac \U0001F600\U0001D538 \uffff 2\u00b2 2",
                .font = "DejaVu Sans" } } },
        { "blanks after control words",
            { { .text = "a", .font = "DejaVu Sans" },
                { .text = "  b", .font = "DejaVu Sans", .bold = true } } },
        { "empty font name", { { .text = "a" }, { .text = "b", .font = "DejaVu Sans" }, { .text = "c" } } },
        { "empty runs between",
            { { .text = "a", .font = "DejaVu Sans" }, { .text = "", .font = "DejaVu Serif", .bold = true },
                { .text = "b", .font = "DejaVu Sans" } } },
    };
    for (const RtfRoundTripCase& c : cases) {
        SCOPED_TRACE(c.what);
        FormattedText text = rtfStyledText(c.runs);
        const QString rtf = FormattedTextForms::ToRTF(text, { 720 });
        // The reader's own fonts: the names written, since those fonts are installed.
        const FormattedText read = FormattedTextForms::Read(rtf, FormattedText::kRTF);
        EXPECT_EQ(rtfStyledCharacters(read), rtfStyledCharacters(text)) << rtf.toStdString();
        EXPECT_EQ(read.Text(), text.Text());
    }
}

TEST(RtfWriterReadBack, FontsThatAreNotInstalled)
{
    FormattedText text = rtfStyledText({
        { .text = "a", .font = "Qx Missing" },
        { .text = "b", .font = "Odd;Name {1} \\x" },
        { .text = "c", .font = "Schrift \u00c4\u00df" },
        { .text = "d", .font = "Qx Missing" },
    });
    const QString rtf = FormattedTextForms::ToRTF(text);
    // The font table gives every name back whole ...
    EXPECT_EQ(rtfStyledCharacters(rtfReadWithTableFonts(rtf)), rtfStyledCharacters(text));
    // ... and a font that is not installed gets the reader's stand-by, none for these names.
    const FormattedText read = FormattedTextForms::Read(rtf, FormattedText::kRTF);
    EXPECT_EQ(read.Text(), QStringLiteral("abcd"));
    for (const auto& run : read.StyleRuns())
        EXPECT_EQ(run->TextFont, QString()) << run->Text.toStdString();
}

TEST(RtfWriterReadBack, WhatDoesNotComeBack)
{
    // Both raised and lowered: written, and read back, as lowered.
    FormattedText both
        = rtfStyledText({ { .text = "x", .font = "DejaVu Sans", .superscript = true, .subscript = true } });
    const FormattedText readBoth
        = FormattedTextForms::Read(FormattedTextForms::ToRTF(both), FormattedText::kRTF);
    EXPECT_EQ(describeRtfRuns(readBoth, true), rtfUtf8List({ "x {sub f=DejaVu Sans}" }));
    // Strike-through is not written.
    FormattedText struck = rtfStyledText({ { .text = "x", .font = "DejaVu Sans", .strikeThrough = true } });
    const FormattedText readStruck
        = FormattedTextForms::Read(FormattedTextForms::ToRTF(struck), FormattedText::kRTF);
    ASSERT_EQ(readStruck.StyleRuns().size(), 1);
    EXPECT_FALSE(readStruck.StyleRuns().at(0)->StrikeThrough);
    // The reader drops NUL characters wherever they stand.
    FormattedText withNul = rtfStyledText({ { .font = "DejaVu Sans" } });
    withNul.StyleRuns().at(0)->Text = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    EXPECT_EQ(FormattedTextForms::Read(FormattedTextForms::ToRTF(withNul), FormattedText::kRTF).Text(),
        QStringLiteral("ab"));
    // Font names that differ in case only are one font, spelled as it was first met.
    FormattedText cased = rtfStyledText(
        { { .text = "a", .font = "DejaVu Sans" }, { .text = "b", .font = "dejavu sans", .bold = true } });
    const FormattedText readCased
        = FormattedTextForms::Read(FormattedTextForms::ToRTF(cased), FormattedText::kRTF);
    EXPECT_EQ(describeRtfRuns(readCased, true), rtfUtf8List({ "a {f=DejaVu Sans}", "b {b f=DejaVu Sans}" }));
}

// ---- Golden documents --------------------------------------------------------------------

// The styled texts' files are UTF-8: font names and the XML form may hold any character.
QString readRtfWriterData(const QString& name)
{
    return QString::fromUtf8(readRtfTestData(name));
}

struct RtfGoldenDocument
{
    const char* name;
    std::vector<int32_t> tabStops;
};

class RtfWriterGolden : public testing::TestWithParam<RtfGoldenDocument>
{
};

// Each styled text is given in its XML form beside the RTF document it must give. The documents
// were written with scripts/regenerate-reference-files.sh and checked by hand; review every change.
TEST_P(RtfWriterGolden, WritesTheGoldenDocumentAndReadsItBack)
{
    const QString name = QString::fromLatin1(GetParam().name);
    const QString xml = readRtfWriterData(name + QStringLiteral(".xml"));
    ASSERT_FALSE(xml.isEmpty()) << "missing styled text " << GetParam().name;
    FormattedText text(xml, FormattedText::kXML);
    ASSERT_FALSE(text.StyleRuns().isEmpty());
    const QString rtf = FormattedTextForms::ToRTF(
        text, QList<int32_t>(GetParam().tabStops.begin(), GetParam().tabStops.end()));
    if (ReferenceFiles::Regenerating()) {
        QFile file(rtfTestDataPath(name + QStringLiteral(".rtf")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(rtf.toUtf8());
    }
    EXPECT_EQ(rtf, readRtfWriterData(name + QStringLiteral(".rtf")));
    EXPECT_EQ(rtfStyledCharacters(rtfReadWithTableFonts(rtf)), rtfStyledCharacters(text));
}

INSTANTIATE_TEST_SUITE_P(StyledTexts, RtfWriterGolden,
    testing::Values(RtfGoldenDocument { "writer-question", { 720, 1440 } },
        RtfGoldenDocument { "writer-characters", {} }, RtfGoldenDocument { "writer-fonts", {} }),
    [](const testing::TestParamInfo<RtfGoldenDocument>& info) {
        return QString::fromLatin1(info.param.name).remove(u'-').toStdString();
    });

} // namespace
