// Arbitrary bytes as a received line-form buffer of records, as a compressed block whose announced
// size is taken from the first four bytes, and as a value to escape. Nothing may crash, and the
// rules the peers rely on must hold.
#include "InvariantCount.h"
#include "PlantedFaultFromEnvironment.h"
#include "streams/GZip.h"
#include "streams/LineEscaping.h"
#include "streams/SmartReadBuffer.h"
#include "streams/SmartWriteBuffer.h"

#include <QByteArray>
#include <QList>
#include <QtEndian>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

QList<BSpacket> readAll(SmartReadBuffer& reader)
{
    QList<BSpacket> records;
    // Every record read before the end takes at least one byte, so this ends.
    do {
        records.append(reader.readPacket());
    } while (!reader.eof());
    return records;
}

bool sameRecords(const QList<BSpacket>& a, const QList<BSpacket>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].code != b[i].code || a[i].type != b[i].type || a[i].bBoolean != b[i].bBoolean
            || a[i].bByte != b[i].bByte || a[i].bString != b[i].bString || a[i].bString2 != b[i].bString2
            || a[i].bString3 != b[i].bString3 || a[i].bString4 != b[i].bString4)
            return false;
    }
    return true;
}

// The texts that escaping does not protect (the peers lose them the same way).
bool holdsUnprotectedText(const QByteArray& value)
{
    return value.contains("<13ESC>") || value.contains("<12ESC>") || value.contains("<10ESC>")
        || value.contains("<191CHR>");
}

void readAsLines(const QByteArray& data)
{
    SmartReadBuffer reader;
    reader.SetBinaryData(data);
    const QList<BSpacket> first = readAll(reader);
    check(reader.getPosition() == data.size());

    // Written again and read back, the records come back the same unless a string holds one of
    // the texts that escaping does not protect. The buffer starts small: a mebibyte set aside and
    // given back for every input cost the sanitizers' allocator more than all the rest.
    SmartWriteBuffer writer(2 * data.size());
    bool lossless = true;
    for (const BSpacket& p : first) {
        writer.writePacket(p);
        for (const QByteArray* s : { &p.bString, &p.bString2, &p.bString3, &p.bString4 })
            lossless = lossless && !holdsUnprotectedText(*s);
    }
    SmartReadBuffer again;
    again.SetBinaryData(writer.GetBinaryData(true));
    const QList<BSpacket> second = readAll(again);
    if (lossless) {
        InvariantCount::Reached();
        check(sameRecords(first, second));
    }
}

void escapeValue(const QByteArray& value)
{
    const QByteArray escaped = General::Escape(value);
    check(!escaped.contains('\r') && !escaped.contains('\n') && !escaped.contains('\f'));
    if (!holdsUnprotectedText(value))
        check(General::UnEscape(escaped) == value);
}

void uncompressBlock(const QByteArray& data)
{
    if (data.size() < 4)
        return;
    const qint64 announced = qFromBigEndian<qint32>(data.constData());
    const QByteArray block = data.mid(4);
    SmartReadBuffer reader;
    try {
        reader.SetBinaryData(block, announced);
    } catch (const GZipException&) {
        return;
    }
    check(reader.getLength() == announced);
    readAll(reader);

    // And the same bytes compressed by us come back whole.
    const QByteArray packed = GZip::Compress(block, 1);
    if (!block.isEmpty())
        check(GZip::Uncompress(packed, block.size()) == block);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InvariantCount::Input();
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    readAsLines(input);
    escapeValue(input);
    uncompressBlock(input);
    return 0;
}
