/*
 * Keeps colours in one list whose index is the number used in RTF, with a placeholder at 0. The
 * list is filled either by adding colours one by one or by parsing the text of a table, which
 * discards what was there. Lookups and the written table start at index 1.
 */
#include "rtfhtml/RtfColor.h"

#include "rtfhtml/Rtf.h"
#include "util/General.h"

#include <QStringView>
#include <algorithm>

QColor RtfColor::getcolor(int32_t index) const
{
    if (index >= 1 && index <= count())
        return c.at(index);
    return QColor(0, 0, 0);
}

bool RtfColor::parse(const QString& text)
{
    c.clear();
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
    // Components outside 0-255 are clamped: a colour has no other values.
    const auto current = [&] {
        return QColor(std::clamp(red, 0, 255), std::clamp(green, 0, 255), std::clamp(blue, 0, 255));
    };
    // The view does not own its characters; it stays valid because text outlives the loop.
    QStringView rest(text);
    while (!rest.isEmpty()) {
        const QChar character = rest.front();
        rest = rest.sliced(1);
        if (character == u'{') {
            Rtf::RtfIgnoreGroup(rest);
        } else if (character == u'}') {
            c.append(current());
            return true;
        } else if (character == u';') {
            c.append(current());
        } else if (character == u'\\') {
            QString command;
            int32_t parameter = 0;
            // Words that name no component are dropped. For "\colortbl;\red255\green0\blue0;}" the
            // first semicolon stores black at 0, the second red at 1, and the brace red again at
            // 2, so count() is 2.
            Rtf::RtfParseCommand(rest, command, parameter);
            if (command.compare(u"red", Qt::CaseInsensitive) == 0)
                red = parameter;
            else if (command.compare(u"green", Qt::CaseInsensitive) == 0)
                green = parameter;
            else if (command.compare(u"blue", Qt::CaseInsensitive) == 0)
                blue = parameter;
        }
    }
    return true;
}

int32_t RtfColor::count() const
{
    return static_cast<int32_t>(c.size()) - 1;
}

void RtfColor::Version()
{ }

int32_t RtfColor::getid(const QColor& color) const
{
    // Starting at 1 keeps a search for black from matching the placeholder. Of equal colours the
    // lowest number wins.
    for (int32_t i = 1; i <= count(); ++i) {
        if (General::colorsEqual(c.at(i), color))
            return i;
    }
    return 0;
}

void RtfColor::addcolor(const QColor& color)
{
    c.append(color);
}

QString RtfColor::getstring() const
{
    // The semicolon after the word is the empty entry 0, which makes the first colour written
    // below number 1.
    QString text = QStringLiteral("{\\colortbl;");
    for (int32_t i = 1; i <= count(); ++i) {
        const QColor& color = c.at(i);
        text += QStringLiteral("\\red%1\\green%2\\blue%3;")
                    .arg(color.red())
                    .arg(color.green())
                    .arg(color.blue());
    }
    return text + u'}';
}
