#include "streams/Encryption.h"
#include "streams/zxe.h"

#include <gtest/gtest.h>

namespace {

const QString kExampleKey
    = QStringLiteral("pT4xWq8LzR2vKd7HsY3nBf6GmJ9cXe1UaQ5wNo0iZk3rVl8tEy2uSh4gDj7bCx9M");

// The key stream is the pass phrase's MD5 digest written as 32 lowercase hexadecimal digits,
// repeated: enciphering zero bytes shows it, as uppercase hexadecimal of those digits.
TEST(zxe, TheKeyStreamIsThePassPhrasesDigestInLowercaseHexadecimal)
{
    const struct
    {
        const char* text;
        const char* digest;
    } cases[] = {
        { "", "d41d8cd98f00b204e9800998ecf8427e" },
        { "a", "0cc175b9c0f1b6a831c399e269772661" },
        { "abc", "900150983cd24fb0d6963f7d28e17f72" },
        { "message digest", "f96b697d7cb7938d525a2f31aaf161d0" },
        { "abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b" },
        { "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
            "d174ab98d277d9f5a5611c2c9f419d9f" },
        { "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
            "57edf4a22be3c955ac49da2e2107b67a" },
    };
    for (const auto& c : cases) {
        const QByteArray digest(c.digest);
        EXPECT_EQ(zxe::encrypt(QByteArray(64, '\0'), c.text, 0), (digest + digest).toHex().toUpper())
            << c.text;
    }
}

TEST(zxe, XorStepFollowsTheKeyFromTheOffset)
{
    // MD5("key") = 3c6e0b8a...1531d: '3' 0x33, 'c' 0x63, '6' 0x36, last 'd' 0x64.
    const struct
    {
        int32_t offset;
        const char* hex;
    } cases[] = {
        { 0, "7221" }, // 'A'^'3', 'B'^'c'
        { 1, "2274" }, // 'A'^'c', 'B'^'6'
        { 31, "2571" }, // 'A' meets the last character, 'B' wraps to the first
        { 32, "7221" }, // a whole key length later is the same as 0
        { -1, "2571" }, // a negative offset counts back from the end of the key
    };
    for (const auto& c : cases) {
        EXPECT_EQ(zxe::encrypt("AB", "key", c.offset), QByteArray(c.hex)) << c.offset;
        EXPECT_EQ(zxe::decrypt(c.hex, "key", c.offset), QByteArray("AB")) << c.offset;
    }
}

TEST(zxe, XorStepIsItsOwnInverseAndEmptyKeyLeavesDataAlone)
{
    const QByteArray data("\x00\x01\xff payload \r\n", 14);
    EXPECT_EQ(zxe::endecrypt(data, "", 0), data);
    EXPECT_EQ(zxe::endecrypt(data, "", 7), data);
    for (const QByteArray& key : { QByteArray("k"), QByteArray("0123456789abcdef0123456789abcdef") }) {
        const QByteArray once = zxe::endecrypt(data, key, 0);
        EXPECT_NE(once, data);
        EXPECT_EQ(zxe::endecrypt(once, key, 0), data);
    }
}

TEST(zxe, HexTextReadsEitherCaseAndIgnoresALastUnpairedDigit)
{
    // Under MD5("key") the first key byte is '3' (0x33): 0x0A ^ 0x33 = 0x39.
    const struct
    {
        const char* hex;
        QByteArray plain;
    } cases[] = {
        { "0a", QByteArray("\x39", 1) }, { "0A", QByteArray("\x39", 1) },
        { "0a7", QByteArray("\x39", 1) }, // odd length: the last digit is ignored
        { "7", QByteArray() }, // no whole pair at all
        { "", QByteArray() }, { "zz", QByteArray("\x33", 1) }, // not hexadecimal: reads as 0
        { "az", QByteArray("\x39", 1) }, // one leading digit: its own value, 0x0A
        { "7221aB", QByteArray("AB\x9d", 3) }, // mixed case: 0xAB ^ '6' (0x36)
    };
    for (const auto& c : cases)
        EXPECT_EQ(zxe::decrypt(c.hex, "key", 0), c.plain) << c.hex;
}

TEST(zxe, EncipheredTextIsUppercaseAndPadsSmallBytes)
{
    // Bytes equal to the key give zeros: each must still be written as two digits.
    const QByteArray key = zxe::zxeMd5Hex("key");
    const QByteArray hex = zxe::encrypt(key.left(3), "key", 0);
    EXPECT_EQ(hex, QByteArray("000000"));
    const QByteArray mixed = zxe::encrypt("\xff\xfe\x10", "key", 0);
    EXPECT_EQ(mixed, mixed.toUpper());
    EXPECT_EQ(mixed.size(), 6);
}

TEST(Encryption, KnownAnswersUnderTheExampleKey)
{
    // Worked out independently of this code: Base64 in 76-character lines joined by CR LF, XOR
    // with MD5 of the key's Base64-decoded 48 bytes, uppercase hexadecimal.
    const struct
    {
        QByteArray plain;
        const char* enciphered;
    } cases[] = {
        { QByteArray(), "" },
        { QByteArray("abc"), "6C367F5F" },
        { QStringLiteral("Grüße, 日本語").toUtf8(), "67527971147A7F556B6A435E5746510D06444F1504294406" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Encryption::Encrypt(c.plain, kExampleKey), QByteArray(c.enciphered)) << c.plain.constData();
        EXPECT_EQ(Encryption::Decrypt(QByteArray(c.enciphered), kExampleKey), c.plain) << c.enciphered;
    }
}

// The test main keeps the machine's configured key, if any, away from the tests.
TEST(Encryption, TheConfiguredKeyDefaultsToTheExampleKey)
{
    EXPECT_EQ(Encryption::CipherKey(), kExampleKey);
    EXPECT_EQ(Encryption::Encrypt(QByteArray("abc")), QByteArray("6C367F5F"));
    EXPECT_EQ(Encryption::Encrypt(QStringLiteral("abc")), QStringLiteral("6C367F5F"));
    EXPECT_EQ(Encryption::Decrypt(QStringLiteral("6c367f5f")), QStringLiteral("abc"));
}

TEST(Encryption, Base64LinesBreakAfterEvery76CharactersButNotAtTheEnd)
{
    EXPECT_EQ(Encryption::kBase64LineBreak, QByteArrayView("\r\n"));
    const struct
    {
        qsizetype plainBytes;
        qsizetype base64Length; // including line breaks
    } cases[] = { { 0, 0 }, { 1, 4 }, { 3, 4 }, { 57, 76 }, { 58, 82 }, { 114, 154 }, { 115, 160 } };
    for (const auto& c : cases) {
        const QByteArray plain(c.plainBytes, 'x');
        const QByteArray lines = Encryption::Base64Lines(plain);
        EXPECT_EQ(lines.size(), c.base64Length) << c.plainBytes;
        EXPECT_FALSE(lines.endsWith(Encryption::kBase64LineBreak)) << c.plainBytes;
        for (qsizetype at = Encryption::kBase64LineLength; at < lines.size();
             at += Encryption::kBase64LineLength + Encryption::kBase64LineBreak.size())
            EXPECT_EQ(lines.mid(at, 2), QByteArray("\r\n")) << c.plainBytes << " at " << at;
        // The enciphered form is twice the Base64 form, breaks included.
        EXPECT_EQ(Encryption::Encrypt(plain, kExampleKey).size(), 2 * c.base64Length) << c.plainBytes;
    }
    // The break is enciphered with the rest: deciphering the hexadecimal shows it at 76.
    const QByteArray passPhrase = QByteArray::fromBase64(kExampleKey.toLatin1());
    const QByteArray base64
        = zxe::decrypt(Encryption::Encrypt(QByteArray(58, 'x'), kExampleKey), passPhrase, 0);
    EXPECT_EQ(base64.mid(76, 2), QByteArray("\r\n"));
}

TEST(Encryption, RoundTripsAnyBytesAndIsDeterministic)
{
    QByteArray allBytes;
    for (int b = 0; b < 256; ++b)
        allBytes.append(static_cast<char>(b));
    const QByteArray cases[] = {
        QByteArray("x"),
        QStringLiteral("Ünïcödé ✓ — 中文 😀").toUtf8(),
        allBytes,
        QByteArray(1000, '\xc2'),
    };
    for (const QByteArray& plain : cases) {
        const QByteArray enciphered = Encryption::Encrypt(plain, kExampleKey);
        EXPECT_EQ(Encryption::Encrypt(plain, kExampleKey), enciphered);
        EXPECT_EQ(Encryption::Decrypt(enciphered, kExampleKey), plain);
        EXPECT_EQ(Encryption::Decrypt(enciphered.toLower(), kExampleKey), plain);
    }
    // A different key gives a different text that does not decipher under the first key.
    const QString otherKey
        = QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA");
    EXPECT_NE(Encryption::Encrypt(allBytes, otherKey), Encryption::Encrypt(allBytes, kExampleKey));
    EXPECT_EQ(Encryption::Decrypt(Encryption::Encrypt(allBytes, otherKey), otherKey), allBytes);
}

} // namespace
