#pragma once

#include "streams/BinaryForm.h"
#include "streams/SmartStream.h"

#include <QByteArray>
#include <memory>

class QIODevice;

// Reads and writes records in the binary form over a byte stream (quiz and results files):
// code (Int32), type (its low byte), then the value: a Boolean byte, a signed byte, one short
// string (one length byte, at most 255 bytes), or for four strings two short strings and twenty
// long strings (8-byte double length), the last eighteen empty. Records follow one another with no
// separator or count. While the cipher flag is on, every string of a record is enciphered, except
// in the records of a question's attachments (their data stays plain).
//
// Strings stay bytes: nothing is converted, so picture and movie data pass unchanged.
class SmartBS : public SmartStream
{
public:
    // The stream that records are read from and written to; none until setBS.
    std::shared_ptr<QIODevice> myBS;

    BSpacket readPacket() override;
    // Writes the whole record or, when a string does not fit its item, nothing.
    void writePacket(const BSpacket& packet) override;
    // Truncates or extends the stream (files and memory buffers).
    void setLength(qint64 length);
    // Attaches the stream, replacing any earlier one; answers whether one was passed.
    bool setBS(std::shared_ptr<QIODevice> stream);
    // One short string, enciphered while the cipher is on. A text whose stored form is longer than
    // 255 bytes is refused: writing it would break the framing of everything after it.
    void writePString(const QByteArray& text) override;
    QByteArray readPString() override;
    void close() override;
    bool eof() override;
    void setPosition(qint64 position);
    qint64 getLength() override;
    qint64 getPosition() override;
    void isEncrypted(bool encrypted) override { myEncryp = encrypted; }
    bool isEncrypted() const override { return myEncryp; }
    // Whether a read since the stream was attached or last positioned ran into the end of the
    // stream before an item was whole. Such an item reads as 0 or empty, so a record cut off by
    // the end of a file looks like a whole one; readers of whole files ask this after each record.
    bool readPastEnd() const { return myReadPastEnd; }

    // The most bytes a short string holds.
    static constexpr qsizetype kMaxPStringBytes = BinaryForm::kMaxPStringBytes;

private:
    QIODevice& stream(const char* operation) const;
    void write(const QByteArray& bytes, const char* operation);
    QByteArray readPStringItem(bool decrypt);

    bool myEncryp = false;
    bool myReadPastEnd = false;
};
