#include "streams/Encryption.h"

#include "streams/zxe.h"
#include "util/Settings.h"

namespace Encryption {

namespace {

// The key that the family's programs ship with; a deployment replaces it through the setting.
const QString kDefaultCipherKey
    = QStringLiteral("pT4xWq8LzR2vKd7HsY3nBf6GmJ9cXe1UaQ5wNo0iZk3rVl8tEy2uSh4gDj7bCx9M");

// The pass phrase a key text stands for, decoded once per key (per thread; no lock needed).
const QByteArray& passPhraseFor(const QString& keyText)
{
    thread_local QString lastKeyText;
    thread_local QByteArray lastPassPhrase;
    thread_local bool valid = false;
    if (!valid || lastKeyText != keyText) {
        lastKeyText = keyText;
        lastPassPhrase = QByteArray::fromBase64(keyText.toLatin1());
        valid = true;
    }
    return lastPassPhrase;
}

} // namespace

QString CipherKey()
{
    static const QString key
        = Settings::Value("PELLIDOR_CIPHER_KEY", QStringLiteral("Cipher/Key"), kDefaultCipherKey);
    return key;
}

QByteArray Base64Lines(QByteArrayView bytes)
{
    const QByteArray flat = bytes.toByteArray().toBase64();
    if (flat.size() <= kBase64LineLength)
        return flat;
    const qsizetype breaks = (flat.size() - 1) / kBase64LineLength;
    QByteArray lines;
    lines.reserve(flat.size() + breaks * kBase64LineBreak.size());
    for (qsizetype at = 0; at < flat.size(); at += kBase64LineLength) {
        if (at > 0)
            lines.append(kBase64LineBreak);
        lines.append(QByteArrayView(flat).sliced(at, qMin(kBase64LineLength, flat.size() - at)));
    }
    return lines;
}

QByteArray Encrypt(const QByteArray& plain, const QString& keyText)
{
    if (plain.isEmpty())
        return QByteArray();
    return zxe::encrypt(Base64Lines(plain), passPhraseFor(keyText), 0);
}

QByteArray Decrypt(const QByteArray& enciphered, const QString& keyText)
{
    if (enciphered.isEmpty())
        return QByteArray();
    // The default (non-strict) decoder skips the line breaks along with anything else that is
    // not of the Base64 alphabet.
    return QByteArray::fromBase64(zxe::decrypt(enciphered, passPhraseFor(keyText), 0));
}

QByteArray Encrypt(const QByteArray& plain)
{
    return Encrypt(plain, CipherKey());
}

QByteArray Decrypt(const QByteArray& enciphered)
{
    return Decrypt(enciphered, CipherKey());
}

QString Encrypt(const QString& text)
{
    return QString::fromLatin1(Encrypt(text.toUtf8()));
}

QString Decrypt(const QString& enciphered)
{
    return QString::fromUtf8(Decrypt(enciphered.toLatin1()));
}

} // namespace Encryption
