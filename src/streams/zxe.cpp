#include "streams/zxe.h"

#include "util/Characters.h"

#include <QCryptographicHash>

namespace zxe {

namespace {

// The digest of the last pass phrase used on this thread. Callers use one shared key, so this
// computes the MD5 once per key instead of once per string; per thread, so no lock is needed.
const QByteArray& xorKeyFor(QByteArrayView passPhrase)
{
    thread_local QByteArray lastPassPhrase;
    thread_local QByteArray lastKey;
    thread_local bool valid = false;
    if (!valid || QByteArrayView(lastPassPhrase) != passPhrase) {
        lastPassPhrase = passPhrase.toByteArray();
        lastKey = zxeMd5Hex(passPhrase);
        valid = true;
    }
    return lastKey;
}

} // namespace

QByteArray zxeMd5Hex(QByteArrayView text)
{
    return QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex();
}

QByteArray endecrypt(QByteArrayView data, QByteArrayView key, int32_t offset)
{
    const qsizetype keyLength = key.size();
    if (keyLength == 0)
        return data.toByteArray();
    QByteArray out(data.size(), Qt::Uninitialized);
    // Byte i (from 1) meets key character (offset + i) mod n, 0 meaning the n-th: in 0-based
    // terms that is (offset + i - 1) mod n, taken non-negative.
    qsizetype k
        = static_cast<qsizetype>(((static_cast<int64_t>(offset) % keyLength) + keyLength) % keyLength);
    const char* in = data.data();
    char* o = out.data();
    const char* kb = key.data();
    for (qsizetype i = 0; i < data.size(); ++i) {
        o[i] = static_cast<char>(in[i] ^ kb[k]);
        if (++k == keyLength)
            k = 0;
    }
    return out;
}

QByteArray encrypt(QByteArrayView data, QByteArrayView passPhrase, int32_t offset)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const QByteArray mixed = endecrypt(data, xorKeyFor(passPhrase), offset);
    QByteArray hex(mixed.size() * 2, Qt::Uninitialized);
    char* o = hex.data();
    for (const char c : mixed) {
        const auto b = static_cast<unsigned char>(c);
        *o++ = kDigits[b >> 4];
        *o++ = kDigits[b & 0x0F];
    }
    return hex;
}

QByteArray decrypt(QByteArrayView hexText, QByteArrayView passPhrase, int32_t offset)
{
    const qsizetype pairs = hexText.size() / 2;
    QByteArray bytes(pairs, Qt::Uninitialized);
    for (qsizetype m = 0; m < pairs; ++m) {
        // A pair that is not two hexadecimal digits reads as far as its leading digits go:
        // nothing gives 0, one leading digit gives that digit's value.
        const int high = Characters::HexDigitValue(hexText[2 * m]);
        const int low = Characters::HexDigitValue(hexText[2 * m + 1]);
        int value = 0;
        if (high >= 0)
            value = low >= 0 ? high * 16 + low : high;
        bytes[m] = static_cast<char>(value);
    }
    return endecrypt(bytes, xorKeyFor(passPhrase), offset);
}

} // namespace zxe
