#include "streams/SmartBS.h"

#include "platform/RuntimeException.h"
#include "streams/BinaryForm.h"
#include "streams/Encryption.h"
#include "streams/LongStrings.h"
#include "streams/RecordCodes.h"
#include "streams/RecordValueException.h"

#include <QBuffer>
#include <QFileDevice>

namespace {

// Attachment data and the records beside it are never enciphered, so that large binary data is
// not blown up by the cipher.
bool isPlainCode(int32_t code)
{
    return code >= RecordCode::kQuestionFirstAttachment && code <= RecordCode::kQuestionLastAttachment;
}

// The codes whose third and fourth strings are kept apart on reading; for every other code the
// readers of the family take the fourth string (and the empty ones after it) as the rest of the
// third.
bool keepsFourthString(int32_t code)
{
    using namespace RecordCode;
    return code == kEssayAnswer || code == kMatchingPair || code == kQuestionLastAttachment
        || code == kQuizTextAttachment;
}

constexpr int kEmptyTrailingLongStrings = 18;

QByteArray stored(const QByteArray& text, bool encrypt)
{
    return encrypt ? Encryption::Encrypt(text) : text;
}

} // namespace

QIODevice& SmartBS::stream(const char* operation) const
{
    if (!myBS)
        throw NilObjectException(
            QStringLiteral("SmartBS.%1: no byte stream is attached.").arg(QLatin1StringView(operation)));
    return *myBS;
}

void SmartBS::write(const QByteArray& bytes, const char* operation)
{
    QIODevice& device = stream(operation);
    if (device.write(bytes) != bytes.size())
        throw RuntimeException(QStringLiteral("SmartBS.%1: the stream could not be written: %2")
                                   .arg(QLatin1StringView(operation), device.errorString()));
}

namespace {

void appendPString(QByteArray& out, const QByteArray& bytes, const char* operation)
{
    const QByteArray what = QByteArrayLiteral("SmartBS.") + operation + ": a string as stored";
    BinaryForm::AppendPString(out, bytes, what.constData());
}

// A short string of a record: one that does not fit is refused naming the record and the item,
// so that whoever writes the record can name the field.
void appendRecordPString(
    QByteArray& out, const QByteArray& bytes, int32_t code, RecordValueException::Item item)
{
    if (bytes.size() > BinaryForm::kMaxPStringBytes) {
        throw RecordValueException(code, item,
            QStringLiteral("a text of %1 bytes as stored").arg(bytes.size()),
            QStringLiteral("a short string of the file holds at most %1 bytes")
                .arg(BinaryForm::kMaxPStringBytes));
    }
    BinaryForm::AppendPString(out, bytes, "SmartBS.WritePacket: a string as stored");
}

void appendLongString(QByteArray& out, const QByteArray& bytes)
{
    if (bytes.size() > General::kMaxLongStringBytes)
        throw RuntimeException(QStringLiteral("SmartBS.WritePacket: %1 bytes are more than a long string may "
                                              "hold (%2).")
                                   .arg(bytes.size())
                                   .arg(General::kMaxLongStringBytes));
    BinaryForm::AppendDouble(out, static_cast<double>(bytes.size()));
    out.append(bytes);
}

} // namespace

void SmartBS::writePacket(const BSpacket& packet)
{
    stream("WritePacket");
    const bool encrypt = myEncryp && !isPlainCode(packet.code);
    // The record is built whole first, so that a refused string leaves the stream as it was.
    QByteArray out;
    BinaryForm::AppendInt32(out, packet.code);
    BinaryForm::AppendInt8(out, packet.type);
    // The shape follows the type as stored (its low byte), which is what a reader sees.
    switch (static_cast<int8_t>(packet.type & 0xFF)) {
    case BSpacket::kBoolean:
        BinaryForm::AppendBoolean(out, packet.bBoolean);
        break;
    case BSpacket::kByte:
        BinaryForm::AppendInt8(out, packet.bByte);
        break;
    case BSpacket::kString:
        appendRecordPString(
            out, stored(packet.bString, encrypt), packet.code, RecordValueException::kFirstString);
        break;
    case BSpacket::kFourStrings:
        appendRecordPString(
            out, stored(packet.bString, encrypt), packet.code, RecordValueException::kFirstString);
        appendRecordPString(
            out, stored(packet.bString2, encrypt), packet.code, RecordValueException::kSecondString);
        appendLongString(out, stored(packet.bString3, encrypt));
        appendLongString(out, stored(packet.bString4, encrypt));
        // An empty text stays empty under the cipher: each is a length of 0 and no bytes.
        out.append(QByteArray(kEmptyTrailingLongStrings * 8, '\0'));
        break;
    default:
        break; // any other type carries only its code and type
    }
    write(out, "WritePacket");
}

BSpacket SmartBS::readPacket()
{
    QIODevice& device = stream("ReadPacket");
    BSpacket packet;
    packet.code = BinaryForm::ReadInt32(device, &myReadPastEnd);
    const bool decrypt = myEncryp && !isPlainCode(packet.code);
    packet.type = BinaryForm::ReadInt8(device, &myReadPastEnd);
    switch (packet.type) {
    case BSpacket::kBoolean:
        packet.bBoolean = BinaryForm::ReadBoolean(device, &myReadPastEnd);
        break;
    case BSpacket::kByte:
        packet.bByte = BinaryForm::ReadInt8(device, &myReadPastEnd);
        break;
    case BSpacket::kString:
        packet.bString = readPStringItem(decrypt);
        break;
    case BSpacket::kFourStrings: {
        packet.bString = readPStringItem(decrypt);
        packet.bString2 = readPStringItem(decrypt);
        packet.bString3 = General::ReadSuperPString(device, decrypt, &myReadPastEnd);
        QByteArray& rest = keepsFourthString(packet.code) ? packet.bString4 : packet.bString3;
        for (int i = 0; i < 1 + kEmptyTrailingLongStrings; ++i)
            rest.append(General::ReadSuperPString(device, decrypt, &myReadPastEnd));
        break;
    }
    default:
        break;
    }
    return packet;
}

void SmartBS::setLength(qint64 length)
{
    QIODevice& device = stream("SetLength");
    if (length < 0)
        throw RuntimeException(QStringLiteral("SmartBS.SetLength: %1 is not a length.").arg(length));
    bool done = false;
    if (auto* file = qobject_cast<QFileDevice*>(&device)) {
        done = file->resize(length);
    } else if (auto* buffer = qobject_cast<QBuffer*>(&device)) {
        buffer->buffer().resize(length, '\0');
        done = true;
    }
    if (!done)
        throw RuntimeException(QStringLiteral("SmartBS.SetLength: the stream's length cannot be set: %1")
                                   .arg(device.errorString()));
    if (device.pos() > length)
        device.seek(length);
}

bool SmartBS::setBS(std::shared_ptr<QIODevice> stream)
{
    myBS = std::move(stream);
    myReadPastEnd = false;
    return myBS != nullptr;
}

void SmartBS::writePString(const QByteArray& text)
{
    stream("WritePString");
    QByteArray out;
    appendPString(out, stored(text, myEncryp), "WritePString");
    write(out, "WritePString");
}

QByteArray SmartBS::readPString()
{
    stream("ReadPString");
    return readPStringItem(myEncryp);
}

QByteArray SmartBS::readPStringItem(bool decrypt)
{
    const QByteArray bytes = BinaryForm::ReadPString(*myBS, &myReadPastEnd);
    return decrypt ? Encryption::Decrypt(bytes) : bytes;
}

void SmartBS::close()
{
    stream("Close").close();
}

bool SmartBS::eof()
{
    return stream("EOF").atEnd();
}

void SmartBS::setPosition(qint64 position)
{
    QIODevice& device = stream("SetPosition");
    if (position < 0 || !device.seek(position))
        throw RuntimeException(
            QStringLiteral("SmartBS.SetPosition: %1 is not a position in the stream.").arg(position));
    myReadPastEnd = false;
}

qint64 SmartBS::getLength()
{
    return stream("GetLength").size();
}

qint64 SmartBS::getPosition()
{
    return stream("GetPosition").pos();
}
