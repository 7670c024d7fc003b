#pragma once

// The values of the models that fuzz targets build from their input (with LLVM's
// FuzzedDataProvider): texts that reach the characters the forms treat apart, numbers at their
// extremes. Every text is valid Unicode: the forms carry text as UTF-8, which has no room for a
// lone UTF-16 half, and what they do with one is no part of a round trip. No text or bytes hold
// the line form's escape tokens that its peers read back as other text ("<13ESC>", "<12ESC>",
// "<10ESC>", "<191CHR>": src/streams/LineEscaping.h), a loss the family's programs share.
#include <QByteArray>
#include <QChar>
#include <QString>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fuzzer/FuzzedDataProvider.h>
#include <initializer_list>
#include <limits>
#include <type_traits>

namespace ModelValues {

// Which characters a text may hold: all of them, or all but those that the form of the field
// reserves for itself.
struct Alphabet
{
    // Characters left out (a list separator the form does not escape).
    QString without;
};

// One character, its class chosen first: what a form escapes or splits on is far likelier than
// its share of Unicode.
inline char32_t Character(FuzzedDataProvider& in)
{
    static constexpr char32_t kMarked[]
        = { u'\r', u'\n', u'\t', u'\0', 0x01, 0x1F, 0x7F, u' ', u',', u';', u':', u'~', u'`', u'"', u'\'',
              u'<', u'>', u'&', u'\\', u'%', u'#', u'=', u'/', u']', u'[', u'.', 0xA0, 0xAD, 0xE9, 0xFF,
              0x2028, 0x2260, 0x2013, 0xFEFF, 0xFFFD, 0xFFFE, 0xFFFF, 0xD7FF, 0xE000, 0x1F600, 0x10FFFF };
    switch (in.ConsumeIntegralInRange<int>(0, 5)) {
    case 0:
    case 1:
        return static_cast<char32_t>(in.ConsumeIntegralInRange<int>(0x20, 0x7E));
    case 2:
        return in.PickValueInArray(kMarked);
    case 3:
        return static_cast<char32_t>(in.ConsumeIntegralInRange<int>(0x80, 0x7FF));
    case 4: {
        // Anywhere in the BMP but its surrogate halves.
        const auto c = static_cast<char32_t>(in.ConsumeIntegralInRange<int>(0x800, 0xFFFF - 0x800));
        return c >= 0xD800 ? c + 0x800 : c;
    }
    default:
        return static_cast<char32_t>(in.ConsumeIntegralInRange<int>(0x10000, 0x10FFFF));
    }
}

// The value with every escape token that the line form reads back as other text broken up: its
// closing ">" goes.
template <typename Value> Value WithoutLineFormTokens(Value value)
{
    static constexpr const char* kTokens[] = { "<13ESC>", "<12ESC>", "<10ESC>", "<191CHR>" };
    for (bool found = true; found;) {
        found = false;
        for (const char* token : kTokens) {
            qsizetype at = -1;
            if constexpr (std::is_same_v<Value, QString>)
                at = value.indexOf(QLatin1String(token));
            else
                at = value.indexOf(QByteArrayView(token));
            if (at >= 0) {
                value.remove(at + static_cast<qsizetype>(std::strlen(token)) - 1, 1);
                found = true;
            }
        }
    }
    return value;
}

// A text of at most `most` characters whose UTF-8 takes at most `mostBytes` bytes.
inline QString Text(FuzzedDataProvider& in, int most = 24, const Alphabet& alphabet = {},
    qsizetype mostBytes = std::numeric_limits<qsizetype>::max())
{
    QString text;
    const int length = in.ConsumeIntegralInRange<int>(0, most);
    qsizetype bytes = 0;
    for (int i = 0; i < length && in.remaining_bytes() > 0; ++i) {
        const char32_t c = Character(in);
        const QString character = QString::fromUcs4(&c, 1);
        if (alphabet.without.contains(character))
            continue;
        const qsizetype size = character.toUtf8().size();
        if (bytes + size > mostBytes)
            break;
        bytes += size;
        text += character;
    }
    return WithoutLineFormTokens(text);
}

// A text that is not empty: a field where the empty text means "none".
inline QString SomeText(FuzzedDataProvider& in, int most = 24, const Alphabet& alphabet = {},
    qsizetype mostBytes = std::numeric_limits<qsizetype>::max())
{
    QString text = Text(in, most, alphabet, mostBytes);
    return text.isEmpty() ? QStringLiteral("x") : text;
}

inline QByteArray Bytes(FuzzedDataProvider& in, int most = 64)
{
    const auto length = in.ConsumeIntegralInRange<size_t>(0, static_cast<size_t>(most));
    const std::string bytes = in.ConsumeBytesAsString(length);
    return WithoutLineFormTokens(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

// Any Int32, the limits and the values around the forms' own limits likelier.
inline int32_t Int32(FuzzedDataProvider& in)
{
    static constexpr int32_t kMarked[] = { std::numeric_limits<int32_t>::min(),
        std::numeric_limits<int32_t>::min() + 1, std::numeric_limits<int32_t>::max(), -1, 0, 1, 2, 127, 128,
        -128, -129, 255, 256, 65535, 1000, -1000 };
    if (in.ConsumeBool())
        return in.PickValueInArray(kMarked);
    return in.ConsumeIntegral<int32_t>();
}

// A value within [low, high], its ends likelier.
inline int32_t Int32In(FuzzedDataProvider& in, int32_t low, int32_t high)
{
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
        return low;
    case 1:
        return high;
    default:
        return in.ConsumeIntegralInRange<int32_t>(low, high);
    }
}

// A value a byte record carries: any Int32 in the line form, a signed byte in a file.
inline int32_t Byte(FuzzedDataProvider& in, bool signedByte)
{
    return signedByte ? Int32In(in, -128, 127) : Int32(in);
}

// Any number but NaN, which no form carries as itself.
inline double Double(FuzzedDataProvider& in)
{
    static constexpr double kMarked[] = { 0.0, -0.0, 1.0, -1.0, 0.5, 0.25, 0.1, 1e-7, 2.5, 100.0, 1e15, 1e300,
        -1e300, std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest(),
        std::numeric_limits<double>::min(), std::numeric_limits<double>::denorm_min(),
        std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), 2147483647.0,
        -2147483648.0, 9007199254740993.0 };
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
        return in.PickValueInArray(kMarked);
    case 1:
        return in.ConsumeIntegralInRange<int32_t>(-100000, 100000) / 1000.0;
    case 2:
        return static_cast<double>(in.ConsumeIntegral<int32_t>());
    default: {
        const double value = in.ConsumeFloatingPoint<double>();
        return std::isnan(value) ? 0.0 : value;
    }
    }
}

} // namespace ModelValues
