#pragma once

#include "support/LogCapture.h"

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
