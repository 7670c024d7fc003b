#include "session/SessionFixture.h"

#include "streams/Encryption.h"

QStringList SessionTest::PlainTranscript() const
{
    QStringList lines;
    for (const QString& line : server.Transcript()) {
        if (line.startsWith(QLatin1String("STNE:")) || line.startsWith(QLatin1String("STEM:")))
            lines.append(line.left(4) + QLatin1Char('=') + Encryption::Decrypt(line.mid(5)));
        else
            lines.append(line);
    }
    return lines;
}
