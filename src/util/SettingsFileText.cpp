#include "util/SettingsFileText.h"

#include "util/Characters.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isLineSpace(char c)
{
    return isBlank(c) || c == '\n' || c == '\r';
}

int octalDigit(char c)
{
    return c >= '0' && c <= '7' ? c - '0' : -1;
}

// The character that a backslash before c stands for, where c names one ("n" a line feed, "t" a tab).
std::optional<char> namedEscape(char c)
{
    static constexpr char kNamed[][2]
        = { { 'a', '\a' }, { 'b', '\b' }, { 'f', '\f' }, { 'n', '\n' }, { 'r', '\r' }, { 't', '\t' },
              { 'v', '\v' }, { '"', '"' }, { '?', '?' }, { '\'', '\'' }, { '\\', '\\' } };
    for (const auto& pair : kNamed) {
        if (c == pair[0])
            return pair[1];
    }
    return std::nullopt;
}

// One line of the file as the format reads it: from start to end, with its first "=" outside
// quotes at equals (-1: none).
struct IniLine
{
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype equals = -1;
};

// The next line from at on: blank lines and comment lines (";" first) are passed over; a line
// ends at a line break or a ";" outside quotes (what follows the ";" is a comment), and a quote or
// a backslash holds the line break after it in the line.
std::optional<IniLine> nextIniLine(QByteArrayView data, qsizetype& at)
{
    qsizetype start = at;
    for (;;) {
        while (start < data.size() && isLineSpace(data[start]))
            ++start;
        if (start == data.size() || data[start] != ';')
            break;
        while (start < data.size() && data[start] != '\n' && data[start] != '\r')
            ++start;
    }
    IniLine line;
    line.start = start;
    bool inQuotes = false;
    qsizetype i = start;
    while (i < data.size()) {
        const char c = data[i];
        if (!inQuotes && (c == '\n' || c == '\r' || c == ';'))
            break;
        ++i;
        if (c == '=' && !inQuotes && line.equals < 0) {
            line.equals = i - 1;
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == '\\' && i < data.size()) {
            const char held = data[i++];
            if (i < data.size() && ((held == '\n' && data[i] == '\r') || (held == '\r' && data[i] == '\n')))
                ++i;
        }
    }
    at = i;
    if (i == start)
        return std::nullopt;
    line.end = i;
    return line;
}

// A section's or a key's name as the file writes it: "\" stands for "/", "%XX" and "%UXXXX" for
// the character of that hexadecimal code.
QString unescapedName(QByteArrayView written)
{
    const QString text = QString::fromUtf8(written);
    QString name;
    name.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\') {
            name += u'/';
            continue;
        }
        if (c == u'%' && i + 1 < text.size()) {
            const bool wide = text[i + 1] == u'U';
            const qsizetype first = i + (wide ? 2 : 1);
            const qsizetype digits = wide ? 4 : 2;
            bool ok = first + digits <= text.size();
            char16_t code = 0;
            for (qsizetype d = first; ok && d < first + digits; ++d) {
                const int value
                    = text[d].unicode() < 0x80 ? Characters::HexDigitValue(char(text[d].unicode())) : -1;
                ok = value >= 0;
                code = char16_t(code * 16 + value);
            }
            if (ok) {
                name += QChar(code);
                i = first + digits - 1;
                continue;
            }
        }
        name += c;
    }
    return name;
}

// The value as Qt reads a text: the blanks before it dropped, quotes around any part of it (the
// blanks after a closing quote dropped), backslash escapes ("\n", "\x41", "\101", a backslash
// before a line break joining the lines), and the blanks after it dropped where no part of it is
// quoted (but those an escape wrote). A comma is a character like any other.
QString wholeText(QByteArrayView value)
{
    QString text;
    bool inQuotes = false;
    bool quoted = false;
    // What an escape wrote is never dropped as a trailing blank.
    qsizetype kept = 0;
    qsizetype i = 0;
    const auto skipBlanks = [&] {
        while (i < value.size() && isBlank(value[i]))
            ++i;
    };
    skipBlanks();
    while (i < value.size()) {
        const char c = value[i];
        if (c == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes)
                skipBlanks();
            continue;
        }
        if (c != '\\') {
            qsizetype end = i + 1;
            while (end < value.size() && value[end] != '\\' && value[end] != '"')
                ++end;
            text += QString::fromUtf8(value.sliced(i, end - i));
            i = end;
            continue;
        }
        ++i;
        if (i == value.size()) {
            kept = text.size();
            break;
        }
        const char escaped = value[i++];
        if (const std::optional<char> meant = namedEscape(escaped)) {
            text += QLatin1Char(*meant);
        } else if (escaped == 'x' && i < value.size() && Characters::HexDigitValue(value[i]) >= 0) {
            char16_t code = 0;
            while (i < value.size() && Characters::HexDigitValue(value[i]) >= 0)
                code = char16_t(code * 16 + Characters::HexDigitValue(value[i++]));
            text += QChar(code);
        } else if (octalDigit(escaped) >= 0) {
            char16_t code = char16_t(octalDigit(escaped));
            while (i < value.size() && octalDigit(value[i]) >= 0)
                code = char16_t(code * 8 + octalDigit(value[i++]));
            text += QChar(code);
        } else if (escaped == '\n' || escaped == '\r') {
            if (i < value.size() && (value[i] == '\n' || value[i] == '\r') && value[i] != escaped)
                ++i;
        }
        // Any other character after a backslash is dropped with it.
        kept = text.size();
    }
    if (!quoted) {
        qsizetype end = text.size();
        while (end > kept && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
            --end;
        text.truncate(end);
    }
    return text;
}

} // namespace

namespace SettingsFileText {

std::optional<QString> WholeValue(QByteArrayView file, const QString& key)
{
    if (file.startsWith("\xef\xbb\xbf"))
        file = file.sliced(3);
    // The value of the key's last line in each section (a section written twice is one), and the
    // sections' names, each with a "/" (the lines before the first section, and [General], have
    // the empty name).
    QHash<QString, QByteArrayView> lastValues;
    QStringList sections;
    QString section;
    qsizetype at = 0;
    while (const std::optional<IniLine> line = nextIniLine(file, at)) {
        const QByteArrayView text = file.sliced(line->start, line->end - line->start);
        if (text.startsWith('[')) {
            const qsizetype close = text.indexOf(']');
            const QByteArrayView name = text.sliced(1, (close < 0 ? text.size() : close) - 1).trimmed();
            if (name.compare("general", Qt::CaseInsensitive) == 0)
                section.clear();
            else if (name.compare("%general", Qt::CaseInsensitive) == 0)
                section = QString::fromLatin1(name.sliced(1)) + u'/';
            else
                section = unescapedName(name) + u'/';
            sections.append(section);
            continue;
        }
        if (line->equals < 0)
            continue;
        const qsizetype equals = line->equals - line->start;
        if (section + unescapedName(text.first(equals).trimmed()) == key)
            lastValues.insert(section, text.sliced(equals + 1));
    }
    // QSettings looks for a key with a "/" in one section only: the last, in the order of their
    // names, of those that come no later than the key, where the key begins with its name; so
    // "Vendor\Copyright" under [General] is not "Vendor/Copyright". A key without one is looked
    // for under [General].
    QString looked;
    if (key.contains(u'/')) {
        for (const QString& name : std::as_const(sections)) {
            if (!name.isEmpty() && name <= key && name > looked)
                looked = name;
        }
        if (looked.isEmpty() || !key.startsWith(looked))
            return std::nullopt;
    }
    const auto value = lastValues.constFind(looked);
    if (value == lastValues.constEnd())
        return std::nullopt;
    return wholeText(*value);
}

} // namespace SettingsFileText
