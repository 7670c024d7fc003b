// Arbitrary bytes as a binary record file: the first byte says whether the cipher is on, the
// rest is a marker and records. Nothing may crash, damaged lengths must be refused, and whatever
// reads must write back and read again unchanged.
#include "InvariantCount.h"
#include "PlantedFaultFromEnvironment.h"
#include "platform/RuntimeException.h"
#include "streams/SmartBS.h"

#include <QBuffer>
#include <QByteArray>
#include <QList>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

std::shared_ptr<QBuffer> memoryStream(const QByteArray& data)
{
    auto buffer = std::make_shared<QBuffer>();
    buffer->setData(data);
    buffer->open(QIODevice::ReadWrite);
    return buffer;
}

bool same(const BSpacket& a, const BSpacket& b)
{
    return a.code == b.code && a.type == b.type && a.bBoolean == b.bBoolean && a.bByte == b.bByte
        && a.bString == b.bString && a.bString2 == b.bString2 && a.bString3 == b.bString3
        && a.bString4 == b.bString4;
}

// Reads a marker and then records up to the end, as the file readers do.
bool readFile(SmartBS& bs, QByteArray& marker, QList<BSpacket>& records)
{
    try {
        marker = bs.readPString();
        do {
            records.append(bs.readPacket());
        } while (!bs.eof());
    } catch (const UnsupportedFormatException&) {
        return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InvariantCount::Input();
    if (size < 1)
        return 0;
    const bool encrypted = (data[0] & 1) != 0;
    const QByteArray file(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));

    SmartBS reader;
    reader.setBS(memoryStream(file));
    reader.isEncrypted(encrypted);
    QByteArray marker;
    QList<BSpacket> records;
    if (!readFile(reader, marker, records))
        return 0;

    // Write what was read into a new file and read it back.
    auto copy = memoryStream(QByteArray());
    SmartBS writer;
    writer.setBS(copy);
    writer.isEncrypted(encrypted);
    try {
        writer.writePString(marker);
        for (const BSpacket& p : records)
            writer.writePacket(p);
    } catch (const RuntimeException&) {
        return 0; // a deciphered string whose enciphered form no longer fits a short string
    }
    writer.setPosition(0);
    InvariantCount::Reached();
    QByteArray markerAgain;
    QList<BSpacket> again;
    check(readFile(writer, markerAgain, again));
    check(markerAgain == marker);
    check(again.size() == records.size());
    for (qsizetype i = 0; i < records.size(); ++i)
        check(same(again[i], records[i]));
    return 0;
}
