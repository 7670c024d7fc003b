#include "rtfhtml/HTMLEntityEncoding.h"

#include <QHash>

namespace {

struct HtmlReplacement
{
    char16_t character;
    const char* text;
};

// The replacement table, in the order its rows were once applied one after another. Its texts
// hold no character of a later row, so one pass over the text gives the same result. Some rows
// write the character's number in the Windows-1252 code page (the old Mac and Windows browsers'
// reading) or an ASCII stand-in instead of a named reference.
constexpr HtmlReplacement kHtmlReplacements[] = {
    { u'&', "&amp;" },
    { u'<', "&lt;" },
    { u'>', "&gt;" },
    { u'\u00C4', "&Auml;" },
    { u'\u00C5', "&Aring;" },
    { u'\u00C7', "&Ccedil;" },
    { u'\u00C9', "&Eacute;" },
    { u'\u00D1', "&Ntilde;" },
    { u'\u00D6', "&Ouml;" },
    { u'\u00DC', "&Uuml;" },
    { u'\u00E1', "&aacute;" },
    { u'\u00E0', "&agrave;" },
    { u'\u00E2', "&acirc;" },
    { u'\u00E4', "&auml;" },
    { u'\u00E3', "&atilde;" },
    { u'\u00E5', "&aring;" },
    { u'\u00E7', "&ccedil;" },
    { u'\u00E9', "&eacute;" },
    { u'\u00E8', "&egrave;" },
    { u'\u00EA', "&ecirc;" },
    { u'\u00EB', "&euml;" },
    { u'\u00ED', "&iacute;" },
    { u'\u00EC', "&igrave;" },
    { u'\u00EE', "&icirc;" },
    { u'\u00EF', "&iuml;" },
    { u'\u00F1', "&ntilde;" },
    { u'\u00F3', "&oacute;" },
    { u'\u00F2', "&ograve;" },
    { u'\u00F4', "&ocirc;" },
    { u'\u00F6', "&ouml;" },
    { u'\u00F5', "&otilde;" },
    { u'\u00FA', "&uacute;" },
    { u'\u00F9', "&ugrave;" },
    { u'\u00FB', "&ucirc;" },
    { u'\u00FC', "&uuml;" },
    { u'\u2020', "&#134;" },
    { u'\u00B0', "&deg;" },
    { u'\u00A2', "&cent;" },
    { u'\u00A3', "&pound;" },
    { u'\u00A7', "&sect;" },
    { u'\u2022', "&#149;" },
    { u'\u00B6', "&para;" },
    { u'\u00DF', "&szlig;" },
    { u'\u00AE', "&reg;" },
    { u'\u00A9', "&copy;" },
    { u'\u2122', "&#153;" },
    { u'\u00B4', "&acute;" },
    { u'\u00A8', "&uml;" },
    { u'\u2260', "<>" },
    { u'\u00C6', "&AElig;" },
    { u'\u00D8', "&Oslash;" },
    { u'\u00B1', "&plusmn;" },
    { u'\u2264', "&lt;=" },
    { u'\u2265', "&gt;=" },
    { u'\u00A5', "&yen;" },
    { u'\u00B5', "&micro;" },
    { u'\u00AA', "&ordf;" },
    { u'\u00BA', "&ordm;" },
    { u'\u00E6', "&aelig;" },
    { u'\u00F8', "&oslash;" },
    { u'\u00BF', "&iquest;" },
    { u'\u00A1', "&iexcl;" },
    { u'\u00AC', "&not;" },
    { u'\u00AB', "&laquo;" },
    { u'\u00BB', "&raquo;" },
    { u'\u2026', "..." },
    { u'\u00A0', "&nbsp;" },
    { u'\u00C0', "&Agrave;" },
    { u'\u00C3', "&Atilde;" },
    { u'\u00D5', "&Otilde;" },
    { u'\u0152', "&#140;" },
    { u'\u0153', "&#156;" },
    { u'\u2013', "&#150;" },
    { u'\u2014', "&#151;" },
    { u'\u2018', "'" },
    { u'\u2019', "'" },
    { u'\u00F7', "&divide;" },
    { u'\u00FF', "&yuml;" },
    { u'\u0178', "&#159;" },
    { u'\uFB01', "fi" },
    { u'\uFB02', "fl" },
    { u'\u00B7', "&middot;" },
    { u'\u00C2', "&Acirc;" },
    { u'\u00CB', "&Euml;" },
    { u'\u00C8', "&#200;" },
    { u'\u00CA', "&#202;" },
    { u'\u00CD', "&Iacute;" },
    { u'\u00CE', "&Icirc;" },
    { u'\u00CF', "&Iuml;" },
    { u'\u00CC', "&Igrave;" },
    { u'\u00D3', "&Oacute;" },
    { u'\u00D4', "&Ocirc;" },
    { u'\u00D2', "&Ograve;" },
    { u'\u00DA', "&Uacute;" },
    { u'\u00DB', "&Ucirc;" },
    { u'\u00D9', "&Ugrave;" },
    { u'\u00AF', "&macr;" },
};
static_assert(std::size(kHtmlReplacements) == 97);

const QHash<char16_t, QLatin1String>& HtmlReplacementTable()
{
    static const QHash<char16_t, QLatin1String> table = [] {
        QHash<char16_t, QLatin1String> made;
        for (const HtmlReplacement& row : kHtmlReplacements)
            made.insert(row.character, QLatin1String(row.text));
        return made;
    }();
    return table;
}

// "&#", the code point in decimal without leading zeros, and ";".
void AppendHtmlNumericReference(QString& out, char32_t point)
{
    char16_t digits[10];
    int count = 0;
    do {
        digits[count++] = static_cast<char16_t>(u'0' + point % 10);
        point /= 10;
    } while (point > 0);
    out.append(u"&#");
    while (count > 0)
        out.append(QChar(digits[--count]));
    out.append(u';');
}

} // namespace

namespace General {

QString EscapeApostrophes(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\\' || c == u'"' || c == u'\'')
            escaped.append(u'\\');
        escaped.append(c);
    }
    return escaped;
}

QString EncodeHTMLEntities(const QString& text, bool lineEndsToBR, bool escapeQuotes)
{
    const QString source = escapeQuotes ? EscapeApostrophes(text) : text;

    // NULs out and every line end made one CR; with lineEndsToBR false each CR then becomes the
    // two characters backslash and "r".
    QString lines;
    lines.reserve(source.size());
    const qsizetype size = source.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = source.at(i);
        if (c == u'\0')
            continue;
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < size && source.at(i + 1) == u'\n')
                ++i;
            lines.append(lineEndsToBR ? QStringLiteral("\r") : QStringLiteral("\\r"));
            continue;
        }
        lines.append(c);
    }

    // The replacement table, then a numeric reference for every other character above 127.
    const QHash<char16_t, QLatin1String>& table = HtmlReplacementTable();
    QString encoded;
    encoded.reserve(lines.size() + lines.size() / 8);
    const qsizetype count = lines.size();
    for (qsizetype i = 0; i < count; ++i) {
        const QChar c = lines.at(i);
        const auto row = table.constFind(c.unicode());
        if (row != table.constEnd()) {
            encoded.append(row.value());
        } else if (c.unicode() <= 127) {
            encoded.append(c);
        } else {
            char32_t point = c.unicode();
            if (c.isHighSurrogate() && i + 1 < count && lines.at(i + 1).isLowSurrogate())
                point = QChar::surrogateToUcs4(c, lines.at(++i));
            AppendHtmlNumericReference(encoded, point);
        }
    }
    if (!lineEndsToBR)
        return encoded;

    // A backslash followed by "r" or "R", already in the text or made by the quote escaping, and
    // every CR become "<BR>".
    QString broken;
    broken.reserve(encoded.size());
    const qsizetype length = encoded.size();
    for (qsizetype i = 0; i < length; ++i) {
        const QChar c = encoded.at(i);
        if (c == u'\\' && i + 1 < length && (encoded.at(i + 1) == u'r' || encoded.at(i + 1) == u'R')) {
            broken.append(QLatin1String("<BR>"));
            ++i;
        } else if (c == u'\r') {
            broken.append(QLatin1String("<BR>"));
        } else {
            broken.append(c);
        }
    }
    return broken;
}

} // namespace General
