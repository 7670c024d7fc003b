#pragma once

#include "streams/BSpacket.h"
#include "streams/SmartStream.h"
#include "support/QtPrinters.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A record stream for writer tests: keeps every record written, in order, as the record itself.
// It reads nothing.
class RecordingStream : public SmartStream
{
public:
    QList<BSpacket> packets;

    BSpacket readPacket() override { return BSpacket(); }
    void writePacket(const BSpacket& packet) override { packets.append(packet); }
    void writePString(const QByteArray&) override { }
    QByteArray readPString() override { return QByteArray(); }
    bool eof() override { return true; }
    void close() override { }
    bool isEncrypted() const override { return false; }
    void isEncrypted(bool) override { }
    qint64 getPosition() override { return 0; }
    qint64 getLength() override { return 0; }

    // The codes written, in order.
    QList<int32_t> Codes() const
    {
        QList<int32_t> codes;
        for (const auto& packet : packets)
            codes.append(packet.code);
        return codes;
    }

    // Every record as one readable line (see Describe).
    QStringList Lines() const
    {
        QStringList lines;
        for (const auto& packet : packets)
            lines.append(Describe(packet));
        return lines;
    }

    // One record as text with only the fields its type carries: "73 b:1", "74 y:2",
    // "100 s:Text", "171 [a|b|c|d]"; any other type "code t:type".
    static QString Describe(const BSpacket& packet)
    {
        const QString code = QString::number(packet.code);
        switch (packet.type) {
        case BSpacket::kBoolean:
            return code + QStringLiteral(" b:")
                + (packet.bBoolean ? QStringLiteral("1") : QStringLiteral("0"));
        case BSpacket::kByte:
            return code + QStringLiteral(" y:") + QString::number(packet.bByte);
        case BSpacket::kString:
            return code + QStringLiteral(" s:") + QString::fromUtf8(packet.bString);
        case BSpacket::kFourStrings:
            return code + QStringLiteral(" [") + QString::fromUtf8(packet.bString) + QLatin1Char('|')
                + QString::fromUtf8(packet.bString2) + QLatin1Char('|') + QString::fromUtf8(packet.bString3)
                + QLatin1Char('|') + QString::fromUtf8(packet.bString4) + QLatin1Char(']');
        default:
            return code + QStringLiteral(" t:") + QString::number(packet.type);
        }
    }
};
