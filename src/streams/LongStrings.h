#pragma once

#include <QByteArray>

class QIODevice;

// Long strings of the binary form: the byte count as an 8-byte double, then the bytes. Used by the
// binary record stream and directly on byte streams by other record writers and readers.
namespace General {

// The largest long string written or read. A count read from a file is checked against this and
// against what is left of the stream before anything is set aside for it.
inline constexpr qint64 kMaxLongStringBytes = qint64(1) << 30;

// Writes the text's bytes, or their enciphered form when encrypt is true, as a long string.
// Raises a RuntimeException, writing nothing, when the bytes exceed kMaxLongStringBytes or the
// stream refuses them.
void WriteSuperPString(QIODevice& stream, const QByteArray& text, bool encrypt);

// Reads a long string, deciphered when decrypt is true. At the end of the stream it reads as
// empty, and cutShort (if given) is set when the count was missing or cut off; a count that is
// not a whole number from 0 to the limit, or that runs past the end of the stream, raises an
// UnsupportedFormatException.
QByteArray ReadSuperPString(QIODevice& stream, bool decrypt, bool* cutShort = nullptr);

} // namespace General
