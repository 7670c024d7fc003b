#pragma once

// Comparing two writes of the same document record by record, for the fuzz targets whose
// invariant is a round trip through the quiz writers (and the test of that harness): a quiz read
// from what the program wrote is written again to the same records, byte for byte, from the first
// save on, so the first record that differs names what a save changed.
#include "streams/BSpacket.h"
#include "streams/SmartStream.h"

#include <QList>
#include <QString>

namespace WrittenRecords {

// The records of a stream from where it stands to its end.
inline QList<BSpacket> ReadAll(SmartStream& stream)
{
    QList<BSpacket> records;
    while (!stream.eof())
        records.append(stream.readPacket());
    return records;
}

inline bool SameRecord(const BSpacket& a, const BSpacket& b)
{
    return a.code == b.code && a.type == b.type && a.bBoolean == b.bBoolean && a.bByte == b.bByte
        && a.bString == b.bString && a.bString2 == b.bString2 && a.bString3 == b.bString3
        && a.bString4 == b.bString4;
}

// What tells the second write's records from the first's; empty when nothing does.
inline QString Difference(const QList<BSpacket>& first, const QList<BSpacket>& second)
{
    if (first.size() != second.size())
        return QStringLiteral("%1 records written, %2 when written again")
            .arg(first.size())
            .arg(second.size());
    for (qsizetype i = 0; i < first.size(); ++i) {
        if (!SameRecord(first.at(i), second.at(i)))
            return QStringLiteral("record %1 (code %2) changed when written again")
                .arg(i + 1)
                .arg(first.at(i).code);
    }
    return QString();
}

} // namespace WrittenRecords
