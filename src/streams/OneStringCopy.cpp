#include "streams/OneStringCopy.h"

#include "streams/Encryption.h"
#include "streams/SmartBS.h"

namespace {

qsizetype storedSize(const QByteArray& bytes, bool encrypted)
{
    return encrypted ? Encryption::Encrypt(bytes).size() : bytes.size();
}

// Whether a cut before position `at` keeps every UTF-8 sequence whole.
bool isCharacterBoundary(const QByteArray& bytes, qsizetype at)
{
    return at >= bytes.size() || (static_cast<unsigned char>(bytes.at(at)) & 0xC0) != 0x80;
}

} // namespace

QByteArray OneStringCopy(const SmartStream& stream, const QString& text)
{
    const QByteArray whole = text.toUtf8();
    if (!dynamic_cast<const SmartBS*>(&stream))
        return whole;
    const bool encrypted = stream.isEncrypted();
    if (storedSize(whole, encrypted) <= SmartBS::kMaxPStringBytes)
        return whole;

    // The stored size grows with the length of the beginning: search for the longest that fits.
    qsizetype fits = 0;
    qsizetype tooLong = whole.size();
    while (tooLong - fits > 1) {
        const qsizetype middle = fits + (tooLong - fits) / 2;
        if (storedSize(whole.left(middle), encrypted) <= SmartBS::kMaxPStringBytes)
            fits = middle;
        else
            tooLong = middle;
    }
    while (fits > 0 && !isCharacterBoundary(whole, fits))
        --fits;
    return whole.left(fits);
}
