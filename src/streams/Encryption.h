#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The program's string cipher over the shared cipher key: the plain text's bytes as Base64 (so the
// cipher works on ASCII), enciphered by zxe into uppercase hexadecimal text that can stand in any
// field or line. An empty text stays empty both ways.
namespace Encryption {

// The Base64 form is cut into lines of this many characters...
inline constexpr qsizetype kBase64LineLength = 76;
// ...separated by this break, with none after the last line. The break is enciphered with the
// rest, so every peer must produce exactly the same one.
inline constexpr QByteArrayView kBase64LineBreak = "\r\n";

// The cipher key shared with the peer programs: a setting (PELLIDOR_CIPHER_KEY, or "Cipher/Key"
// in the settings file), read once per run. It is 64 Base64 characters; the pass phrase is what
// they decode to.
QString CipherKey();

// The bytes of a text (UTF-8 for a QString) enciphered under the cipher key.
QByteArray Encrypt(const QByteArray& plain);
QString Encrypt(const QString& text);
// The plain bytes back (a QString result is read as UTF-8).
QByteArray Decrypt(const QByteArray& enciphered);
QString Decrypt(const QString& enciphered);

// The same under an explicit key text (64 Base64 characters).
QByteArray Encrypt(const QByteArray& plain, const QString& keyText);
QByteArray Decrypt(const QByteArray& enciphered, const QString& keyText);

// Standard Base64 with "=" padding, in lines as above.
QByteArray Base64Lines(QByteArrayView bytes);

} // namespace Encryption
