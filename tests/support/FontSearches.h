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

// The same for one script: Qt tries the font it is asked in, and then its fallbacks until one is
// taken, for each script the font does not name (one line for Devanagari in DejaVu Sans, before Noto
// Sans Devanagari is taken); a script no font is taken for makes it try every installed font.
inline qsizetype FontsTriedForScript(const LogCapture& log, QChar::Script script)
{
    const QString ending = QStringLiteral(", script %1").arg(int(script));
    qsizetype tried = 0;
    for (const QString& line : log.Lines()) {
        if (line.contains(QLatin1String("OpenType support missing")) && line.endsWith(ending))
            ++tried;
    }
    return tried;
}
