#include "RTFTestHelpers.h"
#include "rtfhtml/FormattedTextForms.h"
#include "rtfhtml/RTFDoc.h"
#include "rtfhtml/RTFGroup.h"
#include "util/General.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

struct RtfReadCase
{
    const char* rtf;
    std::initializer_list<const char*> runs;
};

void expectRtfRuns(std::initializer_list<RtfReadCase> cases)
{
    for (const RtfReadCase& c : cases) {
        SCOPED_TRACE(c.rtf);
        EXPECT_EQ(describeRtfRuns(readRtf(c.rtf)), rtfUtf8List(c.runs));
    }
}

TEST(RTFReader, TextGroupsAndRuns)
{
    expectRtfRuns({
        // The one pass over an empty text starts a run.
        { "", { "" } },
        { "Hello", { "Hello" } },
        { "{\\b bold}plain", { "bold {b}", "plain" } },
        // After the document's closing brace the root's own state holds again.
        { "{\\rtf1\\b a}b", { "a {b}", "b" } },
        // A group that only sets state leaves no trace; an empty one holds an empty run.
        { "a{\\b}b", { "ab" } },
        { "a{}b", { "a", "", "b" } },
        { "{\\*\\generator X;}Text", { "", "Text" } },
        // A closing brace that closes nothing is text; an unclosed group runs to the end.
        { "}", { "}" } },
        { "{abc", { "abc" } },
        // Line ends of the text itself are no text; an escaped one is, and the run goes on.
        { "a\r\nb", { "ab" } },
        { "a\\\nb", { "a\\r\\nb" } },
        { "a\\\rb", { "a\\r\\nb" } },
        { "a\\par b", { "a\\r\\n", "b" } },
        // Characters beyond ASCII that stand raw in the text are kept as they are.
        { "caf\xc3\xa9 \xf0\x9f\x98\x80", { "café 😀" } },
    });
    FormattedText withNul
        = FormattedTextForms::Read(QStringLiteral("a") + QChar(0) + QStringLiteral("b"), FormattedText::kRTF);
    EXPECT_EQ(describeRtfRuns(withNul), rtfUtf8List({ "ab" }));
}

TEST(RTFReader, ControlWordsEndingAndParameters)
{
    expectRtfRuns({
        { "\\fs24x", { "x" } },
        { "\\fs24 x", { "x" } },
        { "\\fs24  x", { " x" } }, // only one blank belongs to the word
        { "\\foo12 x", { "x" } },
        { "\\bHello", { "Hello {b}" } }, // a capital ends the word
        { "\\fs30-2", { "-2 {s=15}" } }, // the parameter's sign comes first or not at all
        { "\\fs-30 x", { "x {s=-15}" } },
        { "hy\\-phen", { "hyphen" } },
        // Unknown words and symbols leave no trace and do not end the run.
        { "a\\tx720 b\\:c", { "abc" } },
        // A backslash at the very end is an empty symbol: it makes sure of a run and adds nothing.
        { "\\b a\\", { "a {b}" } },
        { "a\\b", { "a" } },
    });
}

TEST(RTFReader, CharacterFormatting)
{
    expectRtfRuns({
        { "\\b x", { "x {b}" } },
        { "\\b1 x", { "x {b}" } },
        { "\\b2 x", { "x {b}" } },
        { "\\b0 x", { "x" } },
        { "\\b00 x", { "x {b}" } }, // only the exact parameter 0 switches off
        { "\\i x\\i0 y", { "x {i}", "y" } },
        { "\\ul x\\ul0 y\\ul z\\ulnone w", { "x {u}", "y", "z {u}", "w" } },
        { "\\sub x\\sub0 y", { "x {sub}", "y" } },
        { "\\super x\\super0 y", { "x {sup}", "y" } },
        { "\\fs23 x", { "x {s=11}" } },
        { "\\fs24 x", { "x" } },
        { "\\fs x", { "x {s=0}" } },
        // Raised and lowered text grows by five thirds each time.
        { "\\up x", { "x {sup s=20}" } },
        { "\\up6\\up6 x", { "x {sup s=33}" } },
        { "\\dn x", { "x {sub s=20}" } },
        { "\\up\\dn\\nosupersub x", { "x {s=33}" } },
        { "\\b\\i\\ul\\fs36\\super x\\plain y", { "x {b i u sup s=18}", "y {sup s=18}" } },
        // Paragraph words end the run but show nowhere.
        { "a\\qc b\\qr c\\pard d", { "a", "b", "c", "d" } },
    });
}

TEST(RTFReader, NamedCharactersAndSymbols)
{
    expectRtfRuns({
        { "a\\~b\\_c\\-d", { "a\u00a0b-cd" } },
        { "\\{\\}\\\\", { "{}\\" } },
        { "a\\tab b", { "a\\tb" } },
        { "\\emdash\\endash\\bullet", { "\u2014\u2013\u2022" } },
        { "\\emspace\\enspace", { "\u00a0\u00a0" } },
        { "\\lquote x\\rquote\\ldblquote y\\rdblquote", { "'x'\"y\"" } },
    });
}

TEST(RTFReader, UnicodeCharactersAndTheirFallbacks)
{
    expectRtfRuns({
        // RTF's default of one fallback character holds until a document says otherwise.
        { "\\u233?x", { "éx" } },
        { "\\uc1\\u233?x", { "éx" } },
        { "\\uc0\\u233?x", { "é?x" } },
        { "\\uc2\\u233??x", { "éx" } },
        // An escape, a control word and a control symbol each count as one unit.
        { "\\uc1\\u233\\'e9x", { "éx" } },
        { "\\uc2\\u12354\\'82\\'a0x", { "あx" } },
        { "\\u8220\\ldblquote x", { "“x" } },
        { "\\u8212\\~x", { "—x" } },
        // Line ends are not counted; a brace ends the fallback early.
        { "\\u233\r\n?x", { "éx" } },
        { "\\uc3\\u233 a{\\b x}", { "é", "x {b}" } },
        // The fallback count holds in the group that set it and the groups inside it.
        { "{\\uc0{\\u233?}\\u233?}\\u233?x", { "é?", "é?", "éx" } },
        // Code points above 32767 written as negative numbers count modulo 65536.
        { "\\u-4064?", { "\uf020" } },
        { "\\u-1?", { "\uffff" } },
        // U+FEFF is a character like any other here, not a byte order mark to drop.
        { "a\\u-257?b\\u65279?", { "a\ufeffb\ufeff" } },
        // Surrogate pairs are joined, also across other control words; a lone half is U+FFFD.
        { "\\u-10179?\\u-8704?", { "😀" } },
        { "\\uc0 \\u55357\\uc1 \\u56832\\'3f.", { "😀." } },
        { "\\u55357?x", { "\ufffdx" } },
        { "\\u56832?x", { "\ufffdx" } },
        { "\\u55357?\\u55357?\\u56832?", { "\ufffd😀" } },
        { "{\\u55357?}x", { "\ufffd", "x" } },
        { "\\u128512 x", { "😀" } },
        { "\\u1114112 x", { "\ufffd" } },
        { "\\u99999999999999999999 x", { "\ufffd" } },
    });
}

// A first half that no second half follows stands for U+FFFD in the formatting that held where
// it was written, whatever control words come before the character that shows it was alone.
TEST(RTFReader, ALoneFirstHalfKeepsTheFormattingItWasWrittenIn)
{
    expectRtfRuns({
        { "\\uc1\\u55357?\\b x", { "\ufffd", "x {b}" } },
        { "\\b\\u55357?\\b0 x", { "\ufffd {b}", "x" } },
        { "a\\u55357?\\i\\ul\\'41", { "a\ufffd", "A {i u}" } },
        { "\\u55357?\\fs40\\par", { "\ufffd", "\\r\\n {s=20}" } },
        { "\\u55357?\\i{x}", { "\ufffd", "x {i}" } },
        { "\\u55357?\\b\\u55357?\\i y", { "\ufffd", "\ufffd {b}", "y {b i}" } },
        { "\\u55357?\\i\\u-10179?\\b0\\u56832?", { "\ufffd", "😀 {i}" } },
        { "\\b\\u55357?\\plain\\endash", { "\ufffd {b}", "–" } },
        // A pair split by formatting is still one character, in the formatting of its second half.
        { "a\\u55357?\\i\\u56832?", { "a", "😀 {i}" } },
        { "\\uc1\\u55357?\\b\\u56832?x", { "😀x {b}" } },
        // Unchanged formatting keeps one run, as before.
        { "\\u55357?x", { "\ufffdx" } },
        // In an ignored group the replacement is dropped with the rest of the group's text.
        { "{\\*\\u55357?}x", { "", "x" } },
    });
}

// Text in the Symbol font: its code points stand for Greek letters, mathematical signs and arrows.
TEST(RTFReader, TheSymbolFontsCodePointsAreReadAsTheCharactersTheyShow)
{
    expectRtfRuns({
        { "{\\fonttbl{\\f1\\fnil\\fcharset2 Qx Symbols;}}\\f1 \\'61\\'b3\\'d6", { "α≥√" } },
        { "{\\fonttbl{\\f1\\fnil\\fcharset2 Qx Symbols;}}\\f1 abgDWp 1+2", { "αβγΔΩπ 1+2" } },
        { "{\\fonttbl{\\f1\\fcharset2 Qx;}}\\f1 \\'ae\\'ac\\'de\\'a5\\'b9\\'a3\\'f2\\'e5\\'d1",
            { "→←⇒∞≠≤∫∑∇" } },
        { "{\\fonttbl{\\f1\\fcharset2 Qx;}}\\f1 \\'22\\'24\\'2d\\'5e\\'c6\\'ce\\'b4\\'b8\\'b0\\'b1",
            { "∀∃−⊥∅∈×÷°±" } },
        // Microsoft's private-use forms of the same code points, and bytes the font leaves empty.
        { "{\\fonttbl{\\f1\\fcharset2 Qx;}}\\f1\\uc0\\u-3999\\u61619 \\u945 \\'80\\'f0",
            { "α≥α\ufffd\ufffd" } },
        // Only text in the Symbol font: the font before and after it reads as before.
        { "{\\fonttbl{\\f0 Qx Text;}{\\f1\\fcharset2 Qx;}}\\f0 a\\'d1\\f1 a\\'d1\\f0 a\\'d1",
            { "aÑ", "α∇", "aÑ" } },
        { "{\\fonttbl{\\f1\\fcharset0 Qx;}}\\f1\\uc0\\u-3999 a", { "\uf061a" } },
    });

    // The font named Symbol is that font whatever character set its entry names.
    for (const char* rtf :
        { "{\\fonttbl{\\f1\\fnil Symbol;}}\\f1 a\\'b3", "{\\fonttbl{\\f1\\ftech symbol;}}\\f1 a\\'b3",
            "{\\fonttbl{\\f1\\fcharset0 Symbol;}}\\f1 a\\'b3" }) {
        EXPECT_EQ(readRtf(rtf).Text(), QStringLiteral("α≥")) << rtf;
    }
    EXPECT_EQ(readRtf("{\\fonttbl{\\f1\\fnil Symbolic;}}\\f1 a\\'b3").Text(), QStringLiteral("a³"));
}

TEST(RTFReader, EscapedBytesInTheDocumentsAndTheFontsCharacterSets)
{
    expectRtfRuns({
        { "\\ansi caf\\'e9", { "café" } },
        { "\\ansi\\ansicpg1251 \\'e9", { "й" } },
        { "\\ansi\\ansicpg949 \\'e9", { "é" } }, // not a code page the reader knows: unchanged
        { "\\ansicpg858 \\'9b", { "ø" } },
        { "\\pc \\'82\\'9b", { "é¢" } },
        { "\\pca \\'9b", { "ø" } },
        { "\\mac \\'8e\\'a5", { "é•" } },
        { "\\ansicpg1250 \\'9a\\'b9", { "šą" } },
        { "\\ansicpg1253 \\'e1\\'e2", { "αβ" } },
        { "\\ansicpg1254 \\'f0", { "ğ" } },
        { "\\ansicpg1255 \\'e0", { "א" } },
        { "\\ansicpg1256 \\'c7", { "ا" } },
        { "\\ansicpg1257 \\'e0", { "ą" } },
        { "\\ansicpg866 \\'a0\\'80", { "аА" } },
        { "\\ansicpg10007 \\'80\\'e0", { "Аа" } },
        { "\\ansicpg10029 \\'81", { "Ā" } },
        { "\\ansicpg819 \\'e9", { "é" } },
        { "\\ansicpg737 \\'98", { "α" } },
        { "\\ansicpg852 \\'a5", { "ą" } },
        // The two bytes of a double-byte character make one character, the second one escaped or
        // written as itself.
        { "\\ansicpg1088 \\'b0\\'a1", { "가" } },
        { "{\\fonttbl{\\f1\\fcharset134 SimSun;}}\\f1 \\'c4\\'e3\\'ba\\'c3", { "你好" } },
        { "{\\fonttbl{\\f1\\fcharset136 MingLiU;}}\\f1 \\'a7\\'41\\'a7A", { "你你" } },
        // A lone lead byte reads as U+FFFD and the text after it stays.
        { "{\\fonttbl{\\f1\\fcharset134 SimSun;}}\\f1 \\'c4 x", { "\ufffd x" } },
        // A font's character set decodes the escapes written in that font.
        { "{\\fonttbl{\\f0 A;}{\\f1\\fcharset204 B;}}\\ansi\\f0 \\'e9\\f1 \\'e9", { "é", "й" } },
        { "{\\fonttbl{\\f1\\fcharset222 B;}}\\f1 \\'e9", { "é" } },
        { "{\\fonttbl{\\f1\\fcharset161 B;}{\\f2\\fcharset238 C;}{\\f3\\cpg1251 D;}}\\f1 \\'e1\\f2 \\'9a\\f3 "
          "\\'e9",
            { "α", "š", "й" } },
        // The later of fcharset and cpg wins.
        { "{\\fonttbl{\\f1\\fcharset204\\cpg1253 B;}}\\f1 \\'e1", { "α" } },
        // Two characters that are no hexadecimal byte read as far as they are one.
        { "\\'4zx", { "\u0004x" } },
    });
}

TEST(RTFReader, FontTable)
{
    ASSERT_TRUE(General::HasFont(QStringLiteral("DejaVu Sans"))) << "the DejaVu fonts must be installed";
    ASSERT_FALSE(General::HasFont(QStringLiteral("Qx Missing")));
    expectRtfRuns({
        { "{\\fonttbl{\\f0\\fnil DejaVu Sans;}}\\f0 x", { "x {f=DejaVu Sans}" } },
        { "{\\fonttbl{\\f0\\fswiss Qx Missing;}}\\f0 x", { "x {f=Arial}" } },
        { "{\\fonttbl{\\f0\\fnil Qx Missing;}}\\f0 x", { "x" } },
        // (The "*" of the alternative name's group makes it hold an empty run.)
        { "{\\fonttbl{\\f0\\fnil Qx Missing{\\*\\falt DejaVu Serif};}}\\f0 x",
            { " {f=DejaVu Serif}", "x {f=DejaVu Serif}" } },
        // An alternative name alone is not consulted: the family's stand-by applies.
        { "{\\fonttbl{\\f0\\fmodern{\\*\\falt DejaVu Serif};}}\\f0 x",
            { " {f=Courier New}", "x {f=Courier New}" } },
        // A number the table lacks has no font and the document's character set.
        { "{\\fonttbl{\\f0\\fswiss Helvetica;}}\\f1 \\'e9", { "é" } },
        // Entries without their own "f" word are numbered on from the last.
        { "{\\fonttbl\\f5\\froman Qx A;\\fswiss Qx B;}\\f6 x", { "x {f=Arial}" } },
        // "f" defines an entry inside the table and the run goes on; outside it selects a font.
        { "a{\\fonttbl\\f2 x;}b\\f2 c", { "ab", "c" } },
        // deff sets the default that plain returns to; it does not end the run.
        { "{\\fonttbl{\\f0\\fnil DejaVu Sans;}{\\f3\\fnil DejaVu Serif;}}\\f0 a\\deff3 b\\plain c",
            { "ab {f=DejaVu Sans}", "c {f=DejaVu Serif}" } },
    });
    const struct
    {
        const char* family;
        const char* font;
    } families[] = { { "froman", "Times New Roman" }, { "fswiss", "Arial" }, { "fmodern", "Courier New" },
        { "fscript", "Cursive" }, { "fdecor", "Old English" }, { "ftech", "Symbol" }, { "fbidi", "Miriam" },
        { "fnil", "" } };
    for (const auto& f : families) {
        const RTFDoc doc(QStringLiteral("{\\fonttbl{\\f0\\%1 Qx Missing;}}").arg(QLatin1String(f.family)));
        EXPECT_EQ(doc.GetFont(0), QString::fromUtf8(f.font)) << f.family;
    }

    const RTFDoc doc(QString::fromUtf8(
        "{\\fonttbl{\\f0\\froman\\fcharset204 Caf\\'e9 \\u233?;}{\\f1{\\*\\falt Alt  Name\\'e9};}}\\f7 x"));
    const RTFFontEntry* entry = doc.FontTable.Find(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Family, QStringLiteral("roman"));
    // Font names are read in the document's character set, whatever the entry's own.
    EXPECT_EQ(entry->Name, QString::fromUtf8("Café é"));
    EXPECT_EQ(entry->Encoding, RTFTextEncoding::Windows1251);
    ASSERT_NE(doc.FontTable.Find(1), nullptr);
    EXPECT_EQ(doc.FontTable.Find(1)->AltName, QStringLiteral("Alt  Name\\'e9"));
    EXPECT_FALSE(doc.FontTable.Find(1)->Name);
    // Looking up a font makes no entry; reading text in a font does.
    EXPECT_EQ(doc.GetFont(9), QString());
    EXPECT_FALSE(doc.FontTable.HasKey(9));
    EXPECT_TRUE(doc.FontTable.HasKey(7));
}

TEST(RTFReader, ColourTable)
{
    expectRtfRuns({
        { "{\\colortbl;\\red255\\green0\\blue0;}\\cf1 x", { "x {c=FF0000}" } },
        { "{\\colortbl;\\red255\\green0\\blue0;}\\cf2 x", { "x" } },
        { "{\\colortbl;\\red255;}\\cf1 x", { "x {c=FF0000}" } },
        // The table's leading ";" leaves index 0 without an entry: the default colour, black.
        { "{\\colortbl;\\red255\\green0\\blue0;}\\cf0 x", { "x" } },
        { "{\\colortbl\\red0\\green0\\blue255;\\red0\\green128\\blue0;}\\cf0 a\\cf1 b",
            { "a {c=0000FF}", "b {c=008000}" } },
        // Components beyond a byte are clamped.
        { "{\\colortbl;\\red300\\green-20\\blue99999999999;}\\cf1 x", { "x {c=FF00FF}" } },
        // Other characters of the table are dropped; colour words act wherever they stand.
        { "{\\colortbl;junk\\red1\\green2\\blue3;}\\cf1 x", { "x {c=010203}" } },
        { "\\red255 \\cf0 x", { "x {c=FF0000}" } },
        // A colour change inside a group ends with it.
        { "{\\colortbl;\\red255\\green0\\blue0;}a{\\cf1 b}c", { "a", "b {c=FF0000}", "c" } },
    });
    const RTFDoc doc(QStringLiteral("{\\colortbl;;\\red10\\green20\\blue30;}"));
    EXPECT_FALSE(doc.ColorTable.HasKey(0));
    EXPECT_FALSE(doc.ColorTable.HasKey(1));
    EXPECT_EQ(doc.GetColor(2), QColor(10, 20, 30));
    EXPECT_EQ(doc.GetColor(-1), QColor(0, 0, 0));
}

TEST(RTFReader, IgnoredDestinations)
{
    expectRtfRuns({
        // A group marked by "*" adds no text, not even its escaped or named characters.
        { "a{\\*\\unknown x\\'e9\\u233?\\emdash\\par}b", { "a", "", "b" } },
        { "a{\\*\\unknown x}b", { "a", "", "b" } },
        // info and stylesheet are dropped with everything inside them.
        { "{\\info{\\title Caf\\'e9}}x", { "", "x" } },
        { "{\\info{\\title Caf}}x", { "x" } },
        { "{\\stylesheet{\\s0 Normal;}}x", { "x" } },
        // The text of other destinations joins the document's text.
        { "{\\header H}x", { "H", "x" } },
        { "{\\field{\\*\\fldinst HYPERLINK \"u\"}{\\fldrslt link}}", { "", "link" } },
    });
}

TEST(RTFReader, GroupNestingIsCapped)
{
    const auto nested = [](int levels, const QString& inner) {
        return QString(levels, u'{') + inner + QString(levels, u'}');
    };
    const int depth = RTFGroup::kMaxGroupDepth;
    // At the deepest allowed level a group is still a group; one level deeper its braces are
    // dropped and what it says holds to the end of the group around it.
    EXPECT_EQ(describeRtfRuns(FormattedTextForms::Read(
                  nested(depth - 1, QStringLiteral("{\\b a}b")), FormattedText::kRTF)),
        rtfUtf8List({ "a {b}", "b" }));
    EXPECT_EQ(describeRtfRuns(
                  FormattedTextForms::Read(nested(depth, QStringLiteral("{\\b a}b")), FormattedText::kRTF)),
        rtfUtf8List({ "ab {b}" }));
    // A stray closing brace at that depth is still text.
    EXPECT_EQ(describeRtfRuns(
                  FormattedTextForms::Read(nested(depth, QStringLiteral("a\\}b")), FormattedText::kRTF)),
        rtfUtf8List({ "a}b" }));

    // Far deeper nesting, closed or not, reads without exhausting the stack.
    EXPECT_EQ(describeRtfRuns(FormattedTextForms::Read(
                  nested(200000, QStringLiteral("\\i x")) + QStringLiteral("y"), FormattedText::kRTF)),
        rtfUtf8List({ "x {i}", "y" }));
    EXPECT_EQ(
        FormattedTextForms::Read(QString(200000, u'{') + QStringLiteral("z"), FormattedText::kRTF).Text(),
        QStringLiteral("z"));
}

TEST(RTFReader, NumbersSaturate)
{
    expectRtfRuns({
        { "\\fs99999999999999999999 x", { "x {s=1073741823}" } },
        { "\\fs-99999999999999999999 x", { "x {s=-1073741824}" } },
        { "\\cf99999999999 x", { "x" } },
    });
    QString raised;
    for (int i = 0; i < 100; ++i)
        raised += QStringLiteral("\\up");
    const FormattedText text = FormattedTextForms::Read(raised + QStringLiteral(" x"), FormattedText::kRTF);
    ASSERT_EQ(text.StyleRuns().size(), 1);
    EXPECT_EQ(text.StyleRuns().at(0)->TextSize, INT32_MAX);

    // Entry counters stop at the limit instead of wrapping round to negative numbers.
    const RTFDoc doc(QStringLiteral("{\\fonttbl\\f2147483647 A;;B;}{\\colortbl\\red1;}"));
    EXPECT_EQ(doc.FontTable.Find(INT32_MAX)->Name, QStringLiteral("AB"));
    EXPECT_FALSE(doc.FontTable.HasKey(INT32_MIN));
    EXPECT_EQ(RTFGroup::ParameterValue(u"2147483647"), INT32_MAX);
    EXPECT_EQ(RTFGroup::ParameterValue(u"2147483648"), INT32_MAX);
    EXPECT_EQ(RTFGroup::ParameterValue(u"-2147483648"), INT32_MIN);
    EXPECT_EQ(RTFGroup::ParameterValue(u"-2147483649"), INT32_MIN);
    EXPECT_EQ(RTFGroup::ParameterValue(u"-"), 0);
    EXPECT_EQ(RTFGroup::ParameterValue(u""), 0);
}

TEST(RTFReader, CodePagesAndCharacterSets)
{
    const struct
    {
        int32_t number;
        RTFTextEncoding encoding;
    } codePages[] = { { 437, RTFTextEncoding::Dos437 }, { 737, RTFTextEncoding::Dos737 },
        { 819, RTFTextEncoding::Latin1 }, { 850, RTFTextEncoding::Dos850 }, { 852, RTFTextEncoding::Dos852 },
        { 855, RTFTextEncoding::Dos855 }, { 857, RTFTextEncoding::Dos857 }, { 858, RTFTextEncoding::Dos850 },
        { 860, RTFTextEncoding::Dos860 }, { 861, RTFTextEncoding::Dos861 }, { 863, RTFTextEncoding::Dos863 },
        { 865, RTFTextEncoding::Dos865 }, { 866, RTFTextEncoding::Dos866 },
        { 1088, RTFTextEncoding::DosKorean949 }, { 949, RTFTextEncoding::None },
        { 10000, RTFTextEncoding::MacRoman }, { 10007, RTFTextEncoding::MacCyrillic },
        { 10029, RTFTextEncoding::MacCentralEuropean }, { 1250, RTFTextEncoding::Windows1250 },
        { 1251, RTFTextEncoding::Windows1251 }, { 1252, RTFTextEncoding::Windows1252 },
        { 1253, RTFTextEncoding::Windows1253 }, { 1254, RTFTextEncoding::Windows1254 },
        { 1255, RTFTextEncoding::Windows1255 }, { 1256, RTFTextEncoding::Windows1256 },
        { 1257, RTFTextEncoding::Windows1257 }, { 1258, RTFTextEncoding::Windows1258 },
        { 874, RTFTextEncoding::None }, { 0, RTFTextEncoding::None }, { 65001, RTFTextEncoding::None } };
    for (const auto& c : codePages)
        EXPECT_EQ(RTFGroup::GetEncodingFromCodePage(c.number), c.encoding) << c.number;

    const struct
    {
        int32_t number;
        RTFTextEncoding encoding;
    } charsets[] = { { 0, RTFTextEncoding::Windows1252 }, { 77, RTFTextEncoding::MacRoman },
        { 134, RTFTextEncoding::GB2312 }, { 136, RTFTextEncoding::Big5 },
        { 161, RTFTextEncoding::Windows1253 }, { 162, RTFTextEncoding::Windows1254 },
        { 163, RTFTextEncoding::Windows1258 }, { 177, RTFTextEncoding::Windows1255 },
        { 178, RTFTextEncoding::Windows1256 }, { 186, RTFTextEncoding::Windows1257 },
        { 204, RTFTextEncoding::Windows1251 }, { 222, RTFTextEncoding::None },
        { 238, RTFTextEncoding::Windows1250 }, { 2, RTFTextEncoding::Symbol }, { 1, RTFTextEncoding::None },
        { 128, RTFTextEncoding::None }, { 255, RTFTextEncoding::None } };
    for (const auto& c : charsets)
        EXPECT_EQ(RTFGroup::GetEncodingFromCharset(c.number), c.encoding) << c.number;

    // Every encoding the tables name has a converter behind it.
    for (int e = static_cast<int>(RTFTextEncoding::Windows1250); e <= static_cast<int>(RTFTextEncoding::Big5);
         ++e) {
        const auto encoding = static_cast<RTFTextEncoding>(e);
        EXPECT_EQ(RTFTextDecoding::CharacterForByte(encoding, 'A'), u'A')
            << RTFTextDecoding::ConverterName(encoding);
    }
}

TEST(RTFReader, SizesAndStylesOfTheStyledRuns)
{
    const FormattedText text = readRtf("{\\colortbl;\\red0\\green0\\blue255;}\\cf1\\b\\i\\ul\\fs40\\sub x");
    ASSERT_EQ(text.StyleRuns().size(), 1);
    const FormattedTextRun& run = *text.StyleRuns().at(0);
    EXPECT_EQ(run.TextSize, 20);
    EXPECT_EQ(run.TextColor, QColor(0, 0, 255));
    EXPECT_TRUE(run.Bold && run.Italic && run.Underline && run.Subscript);
    EXPECT_FALSE(run.Superscript || run.StrikeThrough);

    // Reading replaces whatever runs the text held.
    FormattedText reused = FormattedTextForms::Read(QStringLiteral("{\\b a}b"), FormattedText::kRTF);
    EXPECT_EQ(reused.StyleRuns().size(), 2);
}

} // namespace
