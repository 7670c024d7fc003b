/*
 * Holds a font table as four parallel lists and converts it from and to RTF text. Entries come
 * from parse or addfont, and both go through appendEntry, which keeps the lists in step. Lookups
 * by number go through indexOfId, where index 0 stands for "not found", so an entry's index and
 * its RTF number are different things. The number is what callers pass and what getstring writes.
 */
#include "rtfhtml/RtfFont.h"

#include "rtfhtml/Rtf.h"
#include "util/General.h"

#include <QStringView>

namespace {

bool rtfFontWordIs(QStringView word, QStringView expected)
{
    return word.compare(expected, Qt::CaseInsensitive) == 0;
}

bool rtfIsFamilyWord(QStringView word)
{
    for (const char16_t* family :
        { u"froman", u"fswiss", u"fmodern", u"fscript", u"fdecor", u"ftech", u"fnil" }) {
        if (rtfFontWordIs(word, family))
            return true;
    }
    return false;
}

// The plain family "fnil", an empty family and an unknown word all end at the last return.
QString rtfStandByFont(QStringView family)
{
    if (rtfFontWordIs(family, u"froman"))
        return QStringLiteral("Times");
    if (rtfFontWordIs(family, u"fswiss"))
        return QStringLiteral("Helvetica");
    if (rtfFontWordIs(family, u"fmodern"))
        return QStringLiteral("Courier");
    if (rtfFontWordIs(family, u"fscript"))
        return QStringLiteral("Script");
    if (rtfFontWordIs(family, u"fdecor"))
        return QStringLiteral("Zapf Chancery");
    if (rtfFontWordIs(family, u"ftech"))
        return QStringLiteral("Symbol");
    return QStringLiteral("Geneva");
}

// A backslash, a brace or a semicolon in a name would end the entry or the table early, or
// start a control word: they are written as hexadecimal escapes, which RTF readers take into the
// name. Every other character stands as it is.
QString rtfFontNameForTable(const QString& fontName)
{
    QString written;
    written.reserve(fontName.size());
    for (const QChar c : fontName) {
        // The code is written as two hexadecimal digits: a semicolon, U+003B, becomes "\'3b".
        if (c == u'\\' || c == u'{' || c == u'}' || c == u';')
            written += QStringLiteral("\\'%1").arg(static_cast<int>(c.unicode()), 2, 16, QLatin1Char('0'));
        else
            written += c;
    }
    return written;
}

} // namespace

bool RtfFont::parse(const QString& text)
{
    // Depth 1 is the table itself, whose opening brace the caller has removed; 2 is the group of
    // one entry. In "\fonttbl{\f0\froman Times;}}" the word "fonttbl" matches nothing, the group
    // adds entry 0 with its family and name, and the last brace brings the depth to 0.
    int64_t depth = 1;
    qsizetype current = 0;
    QStringView rest(text);
    while (!rest.isEmpty()) {
        const QChar character = rest.front();
        if (character == u'{') {
            rest = rest.sliced(1);
            if (++depth > 2) {
                Rtf::RtfIgnoreGroup(rest);
                // RtfIgnoreGroup has consumed the closing brace too, so the depth returns to that
                // of the entry.
                depth = 2;
            }
        } else if (character == u'}') {
            rest = rest.sliced(1);
            --depth;
        } else if (character == u'\\') {
            rest = rest.sliced(1);
            QString command;
            int32_t parameter = 0;
            Rtf::RtfParseCommand(rest, command, parameter);
            if (rtfFontWordIs(command, u"f")) {
                // The word "f" opens an entry, and the family, character set and name that follow
                // are stored at its index. Until the first one, current is 0 and such values land
                // in the placeholder, which the lookups do not read.
                appendEntry(parameter, QString(), QString(), -1);
                current = count();
            } else if (rtfFontWordIs(command, u"fcharset")) {
                charset[current] = parameter;
            } else if (rtfIsFamilyWord(command)) {
                family[current] = command;
            }
        } else if (character == u'\r' || character == u'\n') {
            // Line ends between entries must go here: RtfParseLabel would take them as a label,
            // and that would replace the name already read.
            rest = rest.sliced(1);
        } else {
            name[current] = Rtf::RtfParseLabel(rest);
        }
        if (depth == 0)
            return true;
    }
    return false;
}

int32_t RtfFont::count() const
{
    return static_cast<int32_t>(id.size()) - 1;
}

qsizetype RtfFont::indexOfId(int32_t fontId) const
{
    // The search is linear and the first match wins, so a later entry with a repeated number is
    // not reached.
    for (qsizetype i = 1; i < id.size(); ++i) {
        if (id.at(i) == fontId)
            return i;
    }
    return 0;
}

QString RtfFont::getfont(int32_t fontId) const
{
    const qsizetype index = indexOfId(fontId);
    if (index == 0)
        return QStringLiteral("System");
    if (General::HasFont(name.at(index)))
        return name.at(index);
    // The family chosen in the table matters only here, once the named font is found to be
    // missing.
    const QString standBy = rtfStandByFont(family.at(index));
    return General::HasFont(standBy) ? standBy : QStringLiteral("System");
}

int32_t RtfFont::getcharset(int32_t fontId) const
{
    const qsizetype index = indexOfId(fontId);
    return index == 0 ? 0 : charset.at(index);
}

int32_t RtfFont::getid(const QString& fontName) const
{
    for (qsizetype i = 1; i < name.size(); ++i) {
        if (name.at(i).compare(fontName, Qt::CaseInsensitive) == 0)
            return id.at(i);
    }
    return 0;
}

void RtfFont::addfont(const QString& fontName, int32_t fontCharset)
{
    QString fontFamily = QStringLiteral("fnil");
    if (rtfFontWordIs(fontName, u"Times"))
        fontFamily = QStringLiteral("froman");
    else if (rtfFontWordIs(fontName, u"Helvetica"))
        fontFamily = QStringLiteral("fswiss");
    else if (rtfFontWordIs(fontName, u"Courier"))
        fontFamily = QStringLiteral("fmodern");
    // count() is taken before the entry is added, so the first font of a new table gets number 0
    // although it stands at index 1.
    appendEntry(count(), fontName, fontFamily, fontCharset);
}

void RtfFont::appendEntry(
    int32_t fontId, const QString& fontName, const QString& fontFamily, int32_t fontCharset)
{
    // All four lists must grow together, since one index is used to read each of them.
    id.append(fontId);
    name.append(fontName);
    family.append(fontFamily);
    charset.append(fontCharset);
}

QString RtfFont::getstring() const
{
    QString text = QStringLiteral("{\\fonttbl");
    for (qsizetype i = 1; i < id.size(); ++i) {
        text += QStringLiteral("{\\f") + QString::number(id.at(i));
        // Without this test an empty family would leave a bare backslash before the blank, which
        // reads as a control symbol.
        if (!family.at(i).isEmpty())
            text += u'\\' + family.at(i);
        // The blank ends the control word and is not part of the name. A new table holding only
        // Times gives "{\fonttbl{\f0\froman Times;}}".
        text += u' ' + rtfFontNameForTable(name.at(i)) + QStringLiteral(";}");
    }
    return text + u'}';
}
