/*
 * Pins down how plain text is turned into HTML: which characters become named references, numeric
 * references or plain substitutes, and what happens to line ends, quotes and backslashes. Tables
 * of input and exact output drive the encoder under its two flags, one for writing line ends as
 * breaks and one for escaping quotes. The last test sends encoded text through the HTML parser to
 * show that it reads back.
 */
#include "rtfhtml/HTMLEntityEncoding.h"

#include "rtfhtml/DOMTag.h"
#include "rtfhtml/HTMLParser.h"
#include "support/QtPrinters.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

// Encodes with line ends written as breaks and quotes left unescaped, the setting the character
// tables below are checked under.
QString EncodeHtmlForRun(const QString& text)
{
    return General::EncodeHTMLEntities(text, true, false);
}

// An ampersand is encoded whatever follows it, so text that already holds "&lt;" becomes
// "&amp;lt;" and encoding twice is not the same as encoding once. U+007F passes unchanged while
// U+0080 becomes "&#128;", which marks where numeric references begin. A null character is
// dropped, and a lone surrogate is written as its own number, 55296 for U+D800.
TEST(HTMLEntityEncoding, MarkupAccentsAndSymbols)
{
    const struct
    {
        QString text;
        QString expected;
    } cases[] = {
        { QString(), QString() },
        { QStringLiteral("plain 'text' \"as is\" ~!@#$%^*()"),
            QStringLiteral("plain 'text' \"as is\" ~!@#$%^*()") },
        { QStringLiteral("a<b & c"), QStringLiteral("a&lt;b &amp; c") },
        { QStringLiteral("&lt;"), QStringLiteral("&amp;lt;") },
        { QStringLiteral("\u00C4pfel"), QStringLiteral("&Auml;pfel") },
        { QStringLiteral("\u00E4pfel"), QStringLiteral("&auml;pfel") },
        { QStringLiteral("1 \u2260 2"), QStringLiteral("1 <> 2") },
        { QStringLiteral("x \u2264 y \u2265 z"), QStringLiteral("x &lt;= y &gt;= z") },
        { QStringLiteral("it\u2019s \u2018q\u2019"), QStringLiteral("it's 'q'") },
        { QStringLiteral("wait\u2026"), QStringLiteral("wait...") },
        { QStringLiteral("\uFB01\uFB02"), QStringLiteral("fifl") },
        { QStringLiteral("a\u00A0b"), QStringLiteral("a&nbsp;b") },
        { QStringLiteral("\u00AF\u00B7\u00F7\u00FF"), QStringLiteral("&macr;&middot;&divide;&yuml;") },
        { QStringLiteral("\u00C6\u00D8\u00E6\u00F8\u00DF"),
            QStringLiteral("&AElig;&Oslash;&aelig;&oslash;&szlig;") },
        { QStringLiteral("\u00A9\u00AE\u00B0\u00B1\u00B5"),
            QStringLiteral("&copy;&reg;&deg;&plusmn;&micro;") },
        // Windows-1252 numbers for the typographic marks, and È and Ê by their own code points.
        { QStringLiteral("\u2020\u2022\u2122\u0152\u0153\u2013\u2014\u0178"),
            QStringLiteral("&#134;&#149;&#153;&#140;&#156;&#150;&#151;&#159;") },
        { QStringLiteral("\u00C8\u00CA"), QStringLiteral("&#200;&#202;") },
        // Not in the table: the code point in decimal.
        { QStringLiteral("\u20AC"), QStringLiteral("&#8364;") },
        { QStringLiteral("\u00C1"), QStringLiteral("&#193;") },
        { QStringLiteral("\u03B1"), QStringLiteral("&#945;") },
        { QStringLiteral("\u0080"), QStringLiteral("&#128;") },
        { QStringLiteral("\x7F"), QStringLiteral("\x7F") },
        // One reference for a character beyond U+FFFF, not one per surrogate.
        { QStringLiteral("\U0001F600!"), QStringLiteral("&#128512;!") },
        { QString(QChar(0xD800)) + QStringLiteral("x"), QStringLiteral("&#55296;x") },
        { QStringLiteral("a") + QChar(0) + QStringLiteral("b") + QChar(0), QStringLiteral("ab") },
    };
    for (const auto& c : cases)
        EXPECT_EQ(EncodeHtmlForRun(c.text), c.expected) << c.text.toStdString();
}

// Checks the named references one character at a time, then that the rest of the range below 128
// passes through untouched. A new name in the encoder needs a row here as well.
TEST(HTMLEntityEncoding, EveryTableRowAndNothingElseBelow128)
{
    // The 79 rows that write a character's HTML 4 name.
    const struct
    {
        char16_t character;
        const char* name;
    } named[] = {
        { 0xC4, "Auml" },
        { 0xC5, "Aring" },
        { 0xC7, "Ccedil" },
        { 0xC9, "Eacute" },
        { 0xD1, "Ntilde" },
        { 0xD6, "Ouml" },
        { 0xDC, "Uuml" },
        { 0xE1, "aacute" },
        { 0xE0, "agrave" },
        { 0xE2, "acirc" },
        { 0xE4, "auml" },
        { 0xE3, "atilde" },
        { 0xE5, "aring" },
        { 0xE7, "ccedil" },
        { 0xE9, "eacute" },
        { 0xE8, "egrave" },
        { 0xEA, "ecirc" },
        { 0xEB, "euml" },
        { 0xED, "iacute" },
        { 0xEC, "igrave" },
        { 0xEE, "icirc" },
        { 0xEF, "iuml" },
        { 0xF1, "ntilde" },
        { 0xF3, "oacute" },
        { 0xF2, "ograve" },
        { 0xF4, "ocirc" },
        { 0xF6, "ouml" },
        { 0xF5, "otilde" },
        { 0xFA, "uacute" },
        { 0xF9, "ugrave" },
        { 0xFB, "ucirc" },
        { 0xFC, "uuml" },
        { 0xB0, "deg" },
        { 0xA2, "cent" },
        { 0xA3, "pound" },
        { 0xA7, "sect" },
        { 0xB6, "para" },
        { 0xDF, "szlig" },
        { 0xAE, "reg" },
        { 0xA9, "copy" },
        { 0xB4, "acute" },
        { 0xA8, "uml" },
        { 0xC6, "AElig" },
        { 0xD8, "Oslash" },
        { 0xB1, "plusmn" },
        { 0xA5, "yen" },
        { 0xB5, "micro" },
        { 0xAA, "ordf" },
        { 0xBA, "ordm" },
        { 0xE6, "aelig" },
        { 0xF8, "oslash" },
        { 0xBF, "iquest" },
        { 0xA1, "iexcl" },
        { 0xAC, "not" },
        { 0xAB, "laquo" },
        { 0xBB, "raquo" },
        { 0xA0, "nbsp" },
        { 0xC0, "Agrave" },
        { 0xC3, "Atilde" },
        { 0xD5, "Otilde" },
        { 0xF7, "divide" },
        { 0xFF, "yuml" },
        { 0xB7, "middot" },
        { 0xC2, "Acirc" },
        { 0xCB, "Euml" },
        { 0xCD, "Iacute" },
        { 0xCE, "Icirc" },
        { 0xCF, "Iuml" },
        { 0xCC, "Igrave" },
        { 0xD3, "Oacute" },
        { 0xD4, "Ocirc" },
        { 0xD2, "Ograve" },
        { 0xDA, "Uacute" },
        { 0xDB, "Ucirc" },
        { 0xD9, "Ugrave" },
        { 0xAF, "macr" },
        { u'&', "amp" },
        { u'<', "lt" },
        { u'>', "gt" },
    };
    // Stops the build if a row is lost or added without the count being changed with it.
    static_assert(std::size(named) == 79);
    for (const auto& row : named) {
        // For U+00C4 and "Auml" the expected text is "&Auml;"; names are case-sensitive, since
        // "auml" belongs to U+00E4.
        EXPECT_EQ(EncodeHtmlForRun(QString(QChar(row.character))),
            QStringLiteral("&%1;").arg(QLatin1String(row.name)))
            << row.name;
    }
    // Starts at 1 because the null character is dropped and not passed through.
    for (char16_t c = 1; c < 128; ++c) {
        // These five do not come out as themselves: the first three have names in the table above,
        // and the last two become breaks.
        if (c == u'&' || c == u'<' || c == u'>' || c == u'\r' || c == u'\n')
            continue;
        // The number is printed on failure because many of these are control characters that would
        // not show.
        EXPECT_EQ(EncodeHtmlForRun(QString(QChar(c))), QString(QChar(c))) << int(c);
    }
}

// CR LF counts as one line end, while LF CR counts as two. Without breaks, a line end is written
// as a backslash and "r". With breaks it becomes "<BR>", and so does a backslash followed by "r"
// or "R" that was already in the text, so the two cannot be told apart afterwards.
TEST(HTMLEntityEncoding, LineEnds)
{
    const struct
    {
        const char* what;
        QString text;
        bool lineEndsToBR;
        QString expected;
    } cases[] = {
        { "CR LF", QStringLiteral("a\r\nb"), true, QStringLiteral("a<BR>b") },
        { "CR", QStringLiteral("a\rb"), true, QStringLiteral("a<BR>b") },
        { "LF", QStringLiteral("a\nb"), true, QStringLiteral("a<BR>b") },
        { "two line ends", QStringLiteral("a\n\r\nb"), true, QStringLiteral("a<BR><BR>b") },
        { "LF CR is two", QStringLiteral("a\n\rb"), true, QStringLiteral("a<BR><BR>b") },
        { "backslash r already there", QStringLiteral("a\\rb\\Rc"), true, QStringLiteral("a<BR>b<BR>c") },
        { "backslash before a line end", QStringLiteral("a\\\nb"), true, QStringLiteral("a\\<BR>b") },
        { "escaped form", QStringLiteral("a\nb"), false, QStringLiteral("a\\rb") },
        { "escaped form of CR LF", QStringLiteral("a\r\nb\rc"), false, QStringLiteral("a\\rb\\rc") },
        { "backslash r kept without breaks", QStringLiteral("a\\rb"), false, QStringLiteral("a\\rb") },
    };
    for (const auto& c : cases)
        EXPECT_EQ(General::EncodeHTMLEntities(c.text, c.lineEndsToBR, false), c.expected) << c.what;
}

// Escaping puts a backslash before each double quote, apostrophe and backslash. The encoder's last
// flag applies the same rule before the character table, and that order decides which quotes end
// up escaped.
TEST(HTMLEntityEncoding, EscapingQuotes)
{
    EXPECT_EQ(General::EscapeApostrophes(QStringLiteral("say \"it's\" \\ ok")),
        QStringLiteral("say \\\"it\\'s\\\" \\\\ ok"));
    EXPECT_EQ(General::EscapeApostrophes(QString()), QString());

    EXPECT_EQ(General::EncodeHTMLEntities(QStringLiteral("it's"), false, true), QStringLiteral("it\\'s"));
    EXPECT_EQ(
        General::EncodeHTMLEntities(QStringLiteral("a \"b\""), false, true), QStringLiteral("a \\\"b\\\""));
    EXPECT_EQ(General::EncodeHTMLEntities(QStringLiteral("\\"), false, true), QStringLiteral("\\\\"));
    // The quotes the table writes come after the escaping, so they stay bare.
    EXPECT_EQ(General::EncodeHTMLEntities(QStringLiteral("\u2019"), false, true), QStringLiteral("'"));
    // A doubled backslash before "r" still holds a backslash and "r", which the breaks take.
    EXPECT_EQ(General::EncodeHTMLEntities(QStringLiteral("\\r"), true, true), QStringLiteral("\\<BR>"));
}

// Feeds the encoder's output to the real parser, so a change to either side that breaks their
// agreement shows up here.
TEST(HTMLEntityEncoding, TheParserReadsTheEncodedTextBack)
{
    // Characters written as numeric references come back as they went, an astral one included;
    // line ends come back as breaks. (The parser knows few named references: "&auml;" would vanish.)
    const QString text = QStringLiteral("A & B < C > D \u00C1\u20AC\u03B1\U0001F600\u00C8 end");
    HTMLParser parser;
    // The CR LF is encoded as "<BR>", parsed into a break element and read back as a single "\n",
    // so the kind of line end is not preserved.
    const auto root = parser.Parse(EncodeHtmlForRun(text + QStringLiteral("\r\nnext")));
    EXPECT_EQ(root->ToString(), text + QStringLiteral("\nnext"));
}

} // namespace
