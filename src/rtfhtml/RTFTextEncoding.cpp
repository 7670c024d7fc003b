/*
 * Turns bytes of a named character set into Unicode through ICU converters. Single bytes are
 * answered from tables that the first lookup fills for all encodings; byte pairs are converted on
 * demand with converters kept per thread. Both paths get their converter from one opener, which
 * makes conversion errors visible; a failure then becomes U+FFFD for a single byte from 0x80 up
 * and 0 for a pair. Symbol has no converter and is filled from a table of its own.
 */
#include "rtfhtml/RTFTextEncoding.h"

#include "rtfhtml/SymbolFontCharacters.h"

#include <array>
#include <memory>
#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/utf16.h>

namespace {

// Sizes the arrays indexed by encoding, so Symbol has to stay the last enumerator: one added after
// it would fall outside the tables and read as U+FFFD.
constexpr int kRtfEncodingCount = static_cast<int>(RTFTextEncoding::Symbol) + 1;

using RtfByteTable = std::array<char16_t, 256>;

struct RtfConverterCloser
{
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using RtfConverterHandle = std::unique_ptr<UConverter, RtfConverterCloser>;

// A converter that stops at the first byte it cannot read instead of substituting, so that the
// caller sees the failure and decides what stands in for it.
RtfConverterHandle rtfOpenStrictConverter(RTFTextEncoding encoding)
{
    const char* name = RTFTextDecoding::ConverterName(encoding);
    // ICU takes a null name as a request for its default converter, so None and Symbol have to
    // stop here.
    if (!name)
        return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    RtfConverterHandle converter(ucnv_open(name, &status));
    if (U_FAILURE(status) || !converter)
        return nullptr;
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status))
        return nullptr;
    return converter;
}

RtfByteTable rtfBuildByteTable(RTFTextEncoding encoding)
{
    RtfByteTable table;
    if (encoding == RTFTextEncoding::Symbol) {
        for (int byte = 0; byte < 256; ++byte)
            table[byte] = SymbolFontCharacters::CharacterForByte(static_cast<uint8_t>(byte));
        return table;
    }
    const RtfConverterHandle converter = rtfOpenStrictConverter(encoding);
    for (int byte = 0; byte < 256; ++byte) {
        // Without a converter (ICU data missing) ASCII still reads as itself.
        table[byte] = byte < 0x80 ? static_cast<char16_t>(byte) : u'\uFFFD';
        if (!converter)
            continue;
        const char source = static_cast<char>(byte);
        UChar target[4];
        // ICU functions return at once when handed a failed status, so each byte starts with a
        // fresh one; otherwise one undefined byte would turn all later ones into U+FFFD.
        UErrorCode status = U_ZERO_ERROR;
        // The source length is given explicitly, so byte 0 converts like the others. A lead byte
        // alone fails as a truncated character, and a result of two units does not fit the single
        // slot per byte; both end as U+FFFD.
        const int32_t length = ucnv_toUChars(converter.get(), target, 4, &source, 1, &status);
        table[byte] = (U_SUCCESS(status) && length == 1) ? target[0] : u'\uFFFD';
    }
    return table;
}

const std::array<RtfByteTable, kRtfEncodingCount>& rtfByteTables()
{
    // Built once, on first use, for every encoding at once: a few thousand conversions.
    static const std::array<RtfByteTable, kRtfEncodingCount> tables = [] {
        std::array<RtfByteTable, kRtfEncodingCount> all;
        for (int e = 0; e < kRtfEncodingCount; ++e)
            all[e] = rtfBuildByteTable(static_cast<RTFTextEncoding>(e));
        // None has no converter, so the loop leaves its bytes from 0x80 up as U+FFFD. Copying the
        // finished Windows-1252 table over it has to come after the loop; 0xE9 then reads as
        // U+00E9 for both.
        all[static_cast<int>(RTFTextEncoding::None)] = all[static_cast<int>(RTFTextEncoding::Windows1252)];
        return all;
    }();
    return tables;
}

} // namespace

namespace RTFTextDecoding {

const char* ConverterName(RTFTextEncoding encoding)
{
    switch (encoding) {
    case RTFTextEncoding::None:
        return nullptr;
    // ICU's own names for the Windows code pages, which their aliases leave ambiguous.
    case RTFTextEncoding::Windows1250:
        return "ibm-5346_P100-1998";
    case RTFTextEncoding::Windows1251:
        return "ibm-5347_P100-1998";
    case RTFTextEncoding::Windows1252:
        return "ibm-5348_P100-1997";
    case RTFTextEncoding::Windows1253:
        return "ibm-5349_P100-1998";
    case RTFTextEncoding::Windows1254:
        return "ibm-5350_P100-1998";
    case RTFTextEncoding::Windows1255:
        return "ibm-9447_P100-2002";
    case RTFTextEncoding::Windows1256:
        return "ibm-9448_X100-2005";
    case RTFTextEncoding::Windows1257:
        return "ibm-9449_P100-2002";
    case RTFTextEncoding::Windows1258:
        return "ibm-5354_P100-1998";
    case RTFTextEncoding::Dos437:
        return "ibm-437_P100-1995";
    case RTFTextEncoding::Dos737:
        return "ibm-737_P100-1997";
    case RTFTextEncoding::Dos850:
        return "ibm-850_P100-1995";
    case RTFTextEncoding::Dos852:
        return "ibm-852_P100-1995";
    case RTFTextEncoding::Dos855:
        return "ibm-855_P100-1995";
    case RTFTextEncoding::Dos857:
        return "ibm-857_P100-1995";
    case RTFTextEncoding::Dos860:
        return "ibm-860_P100-1995";
    case RTFTextEncoding::Dos861:
        return "ibm-861_P100-1995";
    case RTFTextEncoding::Dos863:
        return "ibm-863_P100-1995";
    case RTFTextEncoding::Dos865:
        return "ibm-865_P100-1995";
    case RTFTextEncoding::Dos866:
        return "ibm-866_P100-1995";
    case RTFTextEncoding::DosKorean949:
        return "windows-949-2000";
    case RTFTextEncoding::Latin1:
        return "ISO-8859-1";
    case RTFTextEncoding::MacRoman:
        return "macos-0_2-10.2";
    case RTFTextEncoding::MacCyrillic:
        return "macos-7_3-10.2";
    case RTFTextEncoding::MacCentralEuropean:
        return "macos-29-10.2";
    case RTFTextEncoding::GB2312:
        return "ibm-1383_P110-1999";
    case RTFTextEncoding::Big5:
        return "windows-950-2000";
    case RTFTextEncoding::Symbol:
        return nullptr;
    }
    return nullptr;
}

char16_t CharacterForByte(RTFTextEncoding encoding, uint8_t byte)
{
    const int index = static_cast<int>(encoding);
    if (index < 0 || index >= kRtfEncodingCount)
        return u'\uFFFD';
    return rtfByteTables()[index][byte];
}

bool IsDoubleByte(RTFTextEncoding encoding)
{
    return encoding == RTFTextEncoding::DosKorean949 || encoding == RTFTextEncoding::GB2312
        || encoding == RTFTextEncoding::Big5;
}

char32_t CharacterForPair(RTFTextEncoding encoding, uint8_t lead, uint8_t trail)
{
    // Also keeps the array index in range: only the three double-byte encodings get past this
    // test.
    if (!IsDoubleByte(encoding))
        return 0;
    // A text in a double-byte code page escapes every character this way: one converter per
    // encoding and thread serves them all (each conversion starts from a reset converter).
    thread_local std::array<RtfConverterHandle, kRtfEncodingCount> converters;
    // Records the attempt, not its success: an encoding whose converter cannot be opened keeps a
    // null handle and yields 0 from then on in this thread, without another try for each pair.
    thread_local std::array<bool, kRtfEncodingCount> opened {};
    const auto index = static_cast<std::size_t>(encoding);
    if (!opened[index]) {
        converters[index] = rtfOpenStrictConverter(encoding);
        opened[index] = true;
    }
    UConverter* converter = converters[index].get();
    if (!converter)
        return 0;
    const char source[2] = { static_cast<char>(lead), static_cast<char>(trail) };
    UChar target[4];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = ucnv_toUChars(converter, target, 4, source, 2, &status);
    if (U_FAILURE(status) || length < 1)
        return 0;
    // Two bytes can also convert to two separate characters: 0x41 0x42 gives "AB", length 2, but
    // U16_NEXT stops at offset 1, so the answer is 0. A surrogate pair is read whole, offset 2
    // equals length 2, and passes.
    int32_t offset = 0;
    UChar32 character = 0;
    U16_NEXT(target, offset, length, character);
    if (offset != length || U_IS_SURROGATE(character))
        return 0;
    return static_cast<char32_t>(character);
}

} // namespace RTFTextDecoding
