#pragma once

#include <QByteArray>
#include <cstdint>

class QIODevice;

// The primitive items of the binary record form, in the one byte order the family's files use:
// multi-byte numbers (the Int32 and the 8-byte IEEE double) are big-endian. Everything that
// writes or reads the binary form goes through here, so the order is fixed in this one place.
//
// Reading stops at the end of the stream the way the platform's byte stream does: an item cut
// short by the end reads as 0 (false for a Boolean), and nothing fails. A reader that must tell a
// cut-off item from a real 0 passes cutShort: it is set to true (never back to false) when the
// stream ended before the item was whole.
namespace BinaryForm {

void AppendInt32(QByteArray& out, int32_t value);
// The low 8 bits.
void AppendInt8(QByteArray& out, int32_t value);
// 1 for true, 0 for false.
void AppendBoolean(QByteArray& out, bool value);
void AppendDouble(QByteArray& out, double value);
// One length byte, then the bytes: at most 255 of them. A longer text is refused with a
// RuntimeException naming `what`, before anything is appended: written whole it would break the
// framing of everything after it.
void AppendPString(QByteArray& out, const QByteArray& bytes, const char* what);

int32_t ReadInt32(QIODevice& stream, bool* cutShort = nullptr);
// Sign-extended: the byte 200 reads as -56.
int32_t ReadInt8(QIODevice& stream, bool* cutShort = nullptr);
// Any byte but 0 is true.
bool ReadBoolean(QIODevice& stream, bool* cutShort = nullptr);
double ReadDouble(QIODevice& stream, bool* cutShort = nullptr);
// Up to count bytes: fewer when the stream ends first.
QByteArray ReadBytes(QIODevice& stream, qint64 count, bool* cutShort = nullptr);
// A length byte and up to that many bytes; empty at the end of the stream (which counts as cut
// short: a string was asked for and none was there).
QByteArray ReadPString(QIODevice& stream, bool* cutShort = nullptr);

// The most bytes a P-string holds.
inline constexpr qsizetype kMaxPStringBytes = 255;

} // namespace BinaryForm
