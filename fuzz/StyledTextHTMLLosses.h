#pragma once

// What a styled text loses on its way through the HTML form that database rows hold
// (FormattedTextForms::ToHTML, read back by FormattedTextForms::LoadFromHTML), as the README lists
// it: the runs a text comes back as, predicted from its runs alone. The styled_text_html fuzz target
// compares the prediction with what really comes back; the HTML round-trip test checks it on its
// cases and checks every row of the character table against the real trip. The prediction reads
// references and styles with code of its own, written apart from the reader on purpose: a model
// that called the reader could not catch the reader's faults.
//
// The losses:
// - strike-through is not written;
// - sizes 12 and 13 are not written: the platform's default size comes back;
// - a line end (CR LF, CR or LF), and a backslash before "r" or "R", ends the text: the run
//   splits there;
// - tabs come back as blanks; blanks alone between two tags or line ends give no text; NUL
//   characters are dropped; a lone UTF-16 half comes back as U+FFFD;
// - runs written without a tag (no span for font, size or colour, no element for bold, italic,
//   underline, superscript or subscript) join their neighbours written without one; empty runs
//   vanish;
// - the characters of kLostAsNamedReferences, kCodePageNumbers and kAsciiStandIns;
// - a not-equal sign is written as "<>", where the reader opens an element: the text after it up
//   to the next ">" is lost, and what follows may lose or keep its elements. Nothing after it is
//   predicted;
// - in a font name, line ends come back as the text "<br>", character references are read as the
//   characters they name, and a semicolon or a second colon ends the name (what follows is read
//   as further style).
#include "rtfhtml/FormattedTextForms.h"
#include "styledtext/FormattedText.h"
#include "styledtext/FormattedTextRun.h"
#include "util/Val.h"

#include <QChar>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace StyledTextHTMLLosses {

// Written as named references the reader does not know: nothing comes back.
inline constexpr QStringView kLostAsNamedReferences
    = u"\u00A1\u00A2\u00A3\u00A5\u00A7\u00A8\u00A9\u00AA\u00AB\u00AC\u00AE\u00AF\u00B0\u00B1\u00B4\u00B5"
      u"\u00B6\u00B7\u00BA\u00BB\u00BF\u00C0\u00C2\u00C3\u00C4\u00C5\u00C6\u00C7\u00C9\u00CB\u00CC\u00CD"
      u"\u00CE\u00CF\u00D1\u00D2\u00D3\u00D4\u00D5\u00D6\u00D8\u00D9\u00DA\u00DB\u00DC\u00DF\u00E0\u00E1"
      u"\u00E2\u00E3\u00E4\u00E5\u00E6\u00E7\u00E8\u00E9\u00EA\u00EB\u00EC\u00ED\u00EE\u00EF\u00F1\u00F2"
      u"\u00F3\u00F4\u00F5\u00F6\u00F7\u00F8\u00F9\u00FA\u00FB\u00FC\u00FF";

struct CharacterLoss
{
    char16_t character;
    QStringView comesBackAs;
};

// Written with their numbers in the Windows code page, read back as Unicode code points.
inline constexpr CharacterLoss kCodePageNumbers[] = {
    { u'\u0152', u"\u008C" },
    { u'\u0153', u"\u009C" },
    { u'\u0178', u"\u009F" },
    { u'\u2013', u"\u0096" },
    { u'\u2014', u"\u0097" },
    { u'\u2020', u"\u0086" },
    { u'\u2022', u"\u0095" },
    { u'\u2122', u"\u0099" },
};

// Written as ASCII stand-ins, which come back; the no-break space as a reference read as a blank.
inline constexpr CharacterLoss kAsciiStandIns[] = {
    { u'\u00A0', u" " },
    { u'\u2018', u"'" },
    { u'\u2019', u"'" },
    { u'\u2026', u"..." },
    { u'\u2264', u"<=" },
    { u'\u2265', u">=" },
    { u'\uFB01', u"fi" },
    { u'\uFB02', u"fl" },
};

inline constexpr char16_t kNotEqual = u'\u2260';

// What comes back for a character of the tables; nothing for any other character.
inline std::optional<QStringView> CharacterComesBackAs(char16_t c)
{
    if (kLostAsNamedReferences.contains(QChar(c)))
        return QStringView();
    for (const CharacterLoss& row : kCodePageNumbers) {
        if (row.character == c)
            return row.comesBackAs;
    }
    for (const CharacterLoss& row : kAsciiStandIns) {
        if (row.character == c)
            return row.comesBackAs;
    }
    return std::nullopt;
}

// Whether a run is written with a tag: a span for its font, a size other than 12 and 13 or a
// colour other than black, an element for each of bold, italic, underline, superscript and
// subscript.
inline bool HasSpan(const FormattedTextRun& run)
{
    const QColor& c = run.TextColor;
    return !run.TextFont.isEmpty() || (run.TextSize != 12 && run.TextSize != 13) || c.red() != 0
        || c.green() != 0 || c.blue() != 0;
}

inline bool WrittenWithTags(const FormattedTextRun& run)
{
    return HasSpan(run) || run.Bold || run.Italic || run.Underline || run.Superscript || run.Subscript;
}

// The span's style as written: the font name in double quotes (its apostrophes as references,
// its line ends as "<br>"), the size in pixels, the colour in hexadecimal.
inline QString WrittenStyle(const FormattedTextRun& run)
{
    QString style;
    if (!run.TextFont.isEmpty()) {
        QString font;
        for (qsizetype i = 0; i < run.TextFont.size(); ++i) {
            const QChar c = run.TextFont.at(i);
            if (c == u'\'') {
                font += QStringLiteral("&#39;");
            } else if (c == u'\r' || c == u'\n') {
                if (c == u'\r' && i + 1 < run.TextFont.size() && run.TextFont.at(i + 1) == u'\n')
                    ++i;
                font += QStringLiteral("<br>");
            } else {
                font += c;
            }
        }
        style += QStringLiteral("font-family: \"") + font + QStringLiteral("\"; ");
    }
    if (run.TextSize != 12 && run.TextSize != 13)
        style += QStringLiteral("font-size: %1px; ").arg(run.TextSize);
    const QColor& c = run.TextColor;
    if (c.red() != 0 || c.green() != 0 || c.blue() != 0)
        style += QString::asprintf("color: #%02X%02X%02X; ", c.red(), c.green(), c.blue());
    return style;
}

// The character a reference names ("amp", "#233", "#xE9"): the six names the reader knows, any
// code point by number (U+FFFD for a surrogate or beyond U+10FFFF); nothing for other names.
inline QString ReferencedCharacter(const QString& name)
{
    if (name.startsWith(u'#')) {
        qsizetype at = 1;
        int base = 10;
        if (at < name.size() && (name.at(at) == u'x' || name.at(at) == u'X')) {
            base = 16;
            ++at;
        }
        // The digits up to the first that is none in the base; none at all read as 0.
        qint64 value = 0;
        for (; at < name.size(); ++at) {
            const char16_t u = name.at(at).unicode();
            int digit = -1;
            if (u >= u'0' && u <= u'9')
                digit = u - u'0';
            else if (u >= u'a' && u <= u'z')
                digit = u - u'a' + 10;
            else if (u >= u'A' && u <= u'Z')
                digit = u - u'A' + 10;
            if (digit < 0 || digit >= base)
                break;
            value = value * base + digit;
        }
        char32_t point = static_cast<char32_t>(value);
        if (value > 0x10FFFF || QChar::isSurrogate(point))
            point = QChar::ReplacementCharacter;
        return QStringView(QChar::fromUcs4(point)).toString();
    }
    static const struct
    {
        QLatin1String name;
        QChar character;
    } kKnown[] = {
        { QLatin1String("lt"), u'<' },
        { QLatin1String("gt"), u'>' },
        { QLatin1String("amp"), u'&' },
        { QLatin1String("quot"), u'"' },
        { QLatin1String("apos"), u'\'' },
        { QLatin1String("nbsp"), u' ' },
    };
    for (const auto& known : kKnown) {
        if (name.compare(known.name, Qt::CaseInsensitive) == 0)
            return QString(known.character);
    }
    return QString();
}

// An attribute value in quotes as the reader takes it: blanks and tabs as blanks, a reference
// ("&", a name of at most six characters or "#" and at most seven more, ";") as its character,
// and an "&" that starts no reference as itself. A character beyond the BMP counts as one.
inline QString ReadAttributeValue(const QString& written)
{
    QString value;
    const qsizetype size = written.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = written.at(i);
        if (c == u'&') {
            const qsizetype longest = i + 1 < size && written.at(i + 1) == u'#' ? 8 : 6;
            QString name;
            qsizetype characters = 0;
            qsizetype at = i + 1;
            bool ended = false;
            while (at < size) {
                if (written.at(at) == u';') {
                    ended = true;
                    break;
                }
                if (characters >= longest)
                    break;
                ++characters;
                const qsizetype width
                    = written.at(at).isHighSurrogate() && at + 1 < size && written.at(at + 1).isLowSurrogate()
                    ? 2
                    : 1;
                name += written.mid(at, width);
                at += width;
            }
            if (ended) {
                value += ReferencedCharacter(name);
                i = at;
            } else {
                value += u'&';
            }
        } else if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n') {
            value += u' ';
        } else {
            value += c;
        }
    }
    return value;
}

// The span's style read into a run: declarations split at ";", each property's value between
// its first and second colon, trimmed and without a double quote at either end.
inline void ReadStyle(const QString& style, FormattedTextRun& run)
{
    for (const QString& declaration : style.split(u';')) {
        const QString trimmed = declaration.trimmed();
        const QString property = trimmed.section(u':', 0, 0).trimmed();
        QString value = trimmed.section(u':', 1, 1).trimmed();
        if (value.startsWith(u'"'))
            value.remove(0, 1);
        if (value.endsWith(u'"'))
            value.chop(1);
        const auto is = [&property](const char* name) {
            return property.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
        };
        if (is("font-family")) {
            run.TextFont = value;
        } else if (is("font-size")) {
            value.remove(QStringLiteral("px"), Qt::CaseInsensitive);
            run.TextSize = ValInt32(value);
        } else if (is("color")) {
            run.TextColor = FormattedTextForms::HTMLColor(value);
        }
    }
}

// The run the reader gives the text of a run written with tags.
inline FormattedTextRun TemplateOf(const FormattedTextRun& run)
{
    FormattedTextRun read;
    if (HasSpan(run))
        ReadStyle(ReadAttributeValue(WrittenStyle(run)), read);
    read.Bold = run.Bold;
    read.Italic = run.Italic;
    read.Underline = run.Underline;
    read.Superscript = run.Superscript;
    read.Subscript = run.Subscript;
    return read;
}

struct Prediction
{
    QList<FormattedTextRun> runs;
    // A not-equal sign ended the prediction: the runs come first, and anything may follow them.
    bool cut = false;
};

// The runs a styled text comes back as.
inline Prediction AfterTheTrip(const FormattedText& text)
{
    Prediction prediction;
    FormattedTextRun format;
    bool tagged = false;
    bool started = false;
    // The text read so far up to the next tag or line end, and blanks not yet in it: blanks at
    // the start of a text count only once something but blanks follows.
    QString buffer;
    qsizetype pendingBlanks = 0;
    const auto endText = [&] {
        if (!buffer.isEmpty()) {
            FormattedTextRun run = format;
            run.Text = buffer;
            prediction.runs.append(run);
        }
        buffer.clear();
        pendingBlanks = 0;
    };
    for (const auto& run : text.StyleRuns()) {
        const bool withTags = WrittenWithTags(*run);
        if (withTags || tagged || !started) {
            endText();
            format = withTags ? TemplateOf(*run) : FormattedTextRun();
        }
        tagged = withTags;
        started = true;
        QString written = run->Text;
        written.remove(QChar(u'\0'));
        const qsizetype size = written.size();
        for (qsizetype i = 0; i < size; ++i) {
            const QChar c = written.at(i);
            const bool nextIs = i + 1 < size;
            if (c == u'\r' || c == u'\n') {
                if (c == u'\r' && nextIs && written.at(i + 1) == u'\n')
                    ++i;
                endText();
                continue;
            }
            if (c == u'\\' && nextIs && (written.at(i + 1) == u'r' || written.at(i + 1) == u'R')) {
                ++i;
                endText();
                continue;
            }
            if (c == u' ' || c == u'\t') {
                if (buffer.isEmpty())
                    ++pendingBlanks;
                else
                    buffer += u' ';
                continue;
            }
            if (c == kNotEqual) {
                endText();
                prediction.cut = true;
                return prediction;
            }
            QString back;
            if (c.isHighSurrogate() && nextIs && written.at(i + 1).isLowSurrogate()) {
                back = written.mid(i, 2);
                ++i;
            } else if (c.isSurrogate()) {
                back = QChar(QChar::ReplacementCharacter);
            } else if (const auto row = CharacterComesBackAs(c.unicode())) {
                back = row->toString();
            } else {
                back = c;
            }
            buffer += QString(pendingBlanks, u' ') + back;
            pendingBlanks = 0;
        }
    }
    endText();
    return prediction;
}

inline bool SameRun(const FormattedTextRun& a, const FormattedTextRun& b)
{
    return a.Text == b.Text && a.TextFont == b.TextFont && a.TextSize == b.TextSize
        && a.TextColor.rgb() == b.TextColor.rgb() && a.Bold == b.Bold && a.Italic == b.Italic
        && a.Underline == b.Underline && a.Superscript == b.Superscript && a.Subscript == b.Subscript
        && a.StrikeThrough == b.StrikeThrough;
}

// Whether the runs that came back are the prediction's.
inline bool CameBackAsPredicted(const Prediction& prediction, const FormattedText& back)
{
    const auto& runs = back.StyleRuns();
    if (prediction.cut ? runs.size() < prediction.runs.size() : runs.size() != prediction.runs.size())
        return false;
    for (qsizetype i = 0; i < prediction.runs.size(); ++i) {
        if (!runs.at(i) || !SameRun(prediction.runs.at(i), *runs.at(i)))
            return false;
    }
    return true;
}

} // namespace StyledTextHTMLLosses
