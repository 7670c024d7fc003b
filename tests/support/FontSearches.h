#pragma once

#include "support/LogCapture.h"

#include <QChar>
#include <QString>

// The fonts Qt loaded and threw away while it looked for a font to shape a script with, as its
// log tells them (one line each): a script no installed font is taken for makes it try every
// installed font, for every font it is asked in.
inline qsizetype FontsTriedForAScript(const LogCapture& log)
{
    qsizetype tried = 0;
    for (const QString& line : log.Lines()) {
        if (line.contains(QLatin1String("OpenType support missing")))
            ++tried;
    }
    return tried;
}

// The families Qt tried for a script in the lines of the log, each once. A search of the installed
// fonts tries family after family; a control whose font lists the program's font for the
// characters no font has (TextFonts) has Qt try for such a script only the family its own font
// stands for, which does not name the script, before the program's font, which does.
inline QStringList FamiliesTriedForAScript(const LogCapture& log)
{
    QStringList families;
    for (const QString& line : log.Lines()) {
        const qsizetype opening = line.indexOf(QLatin1String("OpenType support missing for \""));
        if (opening < 0)
            continue;
        const qsizetype start = line.indexOf(QLatin1Char('"'), opening) + 1;
        const QString family = line.mid(start, line.indexOf(QLatin1Char('"'), start) - start);
        if (!families.contains(family))
            families.append(family);
    }
    return families;
}
