/*
 * Stores a block of bytes behind its own length and reads it back, enciphered or plain. The length
 * counts the bytes as stored, so enciphering comes before counting and deciphering after the whole
 * block is read. Nothing in the stream tells which form was written: the reader must pass the
 * matching flag.
 */
#include "streams/LongStrings.h"

#include "platform/RuntimeException.h"
#include "streams/BinaryForm.h"
#include "streams/Encryption.h"

#include <QIODevice>
#include <cmath>

namespace General {

void WriteSuperPString(QIODevice& stream, const QByteArray& text, bool encrypt)
{
    const QByteArray stored = encrypt ? Encryption::Encrypt(text) : text;
    if (stored.size() > kMaxLongStringBytes)
        throw RuntimeException(
            QStringLiteral("General.WriteSuperPString: %1 bytes are more than a long string "
                           "may hold (%2).")
                .arg(stored.size())
                .arg(kMaxLongStringBytes));
    // Count and bytes go out in one write, so a single comparison catches a short write of either.
    QByteArray item;
    item.reserve(8 + stored.size());
    BinaryForm::AppendDouble(item, static_cast<double>(stored.size()));
    item.append(stored);
    if (stream.write(item) != item.size())
        throw RuntimeException(
            QStringLiteral("General.WriteSuperPString: the stream could not be written: %1")
                .arg(stream.errorString()));
}

QByteArray ReadSuperPString(QIODevice& stream, bool decrypt, bool* cutShort)
{
    const double count = BinaryForm::ReadDouble(stream, cutShort);
    // Negating the range test also refuses NaN, which fails every comparison; 12.5 is in range but
    // fails the floor test.
    if (!(count >= 0 && count <= static_cast<double>(kMaxLongStringBytes)) || count != std::floor(count))
        throw UnsupportedFormatException(
            QStringLiteral("General.ReadSuperPString: the long string's length %1 is damaged.").arg(count));
    const qint64 n = static_cast<qint64>(count);
    // A sequential device cannot tell what is left, so there only the size check after reading
    // catches a short string.
    if (!stream.isSequential() && n > stream.size() - stream.pos())
        throw UnsupportedFormatException(QStringLiteral(
            "General.ReadSuperPString: a long string of %1 bytes runs past the end of the stream.")
                                             .arg(n));
    const QByteArray bytes = BinaryForm::ReadBytes(stream, n);
    if (bytes.size() != n)
        throw UnsupportedFormatException(QStringLiteral(
            "General.ReadSuperPString: a long string of %1 bytes runs past the end of the stream.")
                                             .arg(n));
    return decrypt ? Encryption::Decrypt(bytes) : bytes;
}

} // namespace General
