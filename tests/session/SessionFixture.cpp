/*
 * Makes the lines a server received comparable by deciphering the identities in them.
 */
#include "session/SessionFixture.h"

#include "streams/Encryption.h"

#include <QHostAddress>
#include <QTcpServer>

QStringList PlainLines(const QStringList& lines)
{
    QStringList plain;
    for (const QString& line : lines) {
        // The code and its colon take five characters, so the enciphered text starts at index 5.
        if (line.startsWith(QLatin1String("STNE:")) || line.startsWith(QLatin1String("STEM:")))
            plain.append(line.left(4) + QLatin1Char('=') + Encryption::Decrypt(line.mid(5)));
        else
            plain.append(line);
    }
    return plain;
}

QStringList SessionTest::PlainTranscript() const
{
    return PlainLines(server.Transcript());
}
