/*
 * Replaces CR, LF, FF and the byte pair C2 BF in a value by tokens of plain characters, and turns
 * such tokens back. Text that already reads like the CR, LF or FF token is changed to its ESC
 * form, so that unescaping restores the text and not the control character. Both directions look
 * for a few starting bytes and copy the stretches between them in one piece. UnEscape takes a
 * complete line; UnEscapeAppend also takes a line still arriving, and both rest on unescapeFrom.
 */
#include "streams/LineEscaping.h"

#include <array>
#include <cstring>

namespace General {

namespace {

constexpr qsizetype kTokenLength = 7; // every token but "<191CHR>"

// The length is tested first, so the comparison never reads past end.
bool startsWith(const char* at, const char* end, const char* token, qsizetype length)
{
    return end - at >= length && std::memcmp(at, token, static_cast<size_t>(length)) == 0;
}

// The bytes at which escaping may have something to do.
constexpr std::array<bool, 256> kEscapeStarts = [] {
    std::array<bool, 256> table {};
    table['<'] = true;
    table['\r'] = true;
    table['\n'] = true;
    table['\f'] = true;
    table[0xC2] = true;
    return table;
}();

} // namespace

QByteArray Escape(const QByteArray& value)
{
    const char* const begin = value.constData();
    const char* const end = begin + value.size();
    const char* p = begin;
    // The cast to unsigned char keeps the index within 0 to 255; as a signed char, 0xC2 would be
    // negative.
    while (p < end && !kEscapeStarts[static_cast<unsigned char>(*p)])
        ++p;
    if (p == end)
        return value; // nothing to escape: no copy

    QByteArray out;
    out.reserve(value.size() + value.size() / 8 + 16);
    // Marks the first input byte not yet copied to out. For "a", LF, "b", the run "a" is appended,
    // then the token, and the run restarts at "b", which the append after the loop adds.
    const char* runStart = begin;
    while (p < end) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (!kEscapeStarts[c]) {
            ++p;
            continue;
        }
        const char* replacement = nullptr;
        qsizetype consumed = 1;
        switch (c) {
        case '<':
            if (startsWith(p, end, "<13CHR>", kTokenLength))
                replacement = "<13ESC>";
            else if (startsWith(p, end, "<12CHR>", kTokenLength))
                replacement = "<12ESC>";
            else if (startsWith(p, end, "<10CHR>", kTokenLength))
                replacement = "<10ESC>";
            consumed = kTokenLength;
            break;
        case '\r':
            replacement = "<13CHR>";
            break;
        case '\n':
            replacement = "<10CHR>";
            break;
        case '\f':
            replacement = "<12CHR>";
            break;
        default: // 0xC2
            // C2 also leads other UTF-8 characters, so the second byte decides. C2 BF is U+00BF,
            // decimal 191, hence the token's number.
            if (end - p >= 2 && static_cast<unsigned char>(p[1]) == 0xBF) {
                replacement = "<191CHR>";
                consumed = 2;
            }
            break;
        }
        // A starting byte that begins nothing to replace stays in the current run and consumed is
        // ignored: "a<b" comes out unchanged.
        if (replacement == nullptr) {
            ++p;
            continue;
        }
        out.append(runStart, p - runStart);
        out.append(replacement);
        p += consumed;
        runStart = p;
    }
    out.append(runStart, end - runStart);
    return out;
}

namespace {

// Appends the unescaped bytes of [begin, end) to out, starting at the first "<" (p, or null when
// there is none); see UnEscapeAppend.
qsizetype unescapeFrom(
    const char* const begin, const char* const end, const char* p, bool whole, QByteArray& out)
{
    const char* runStart = begin;
    while (p != nullptr) {
        // Whether these bytes start a token can be told only once the longest token's bytes are
        // here: the line stops before them until they are, or until the line is whole.
        if (!whole && end - p < kTokenLength + 1) {
            // What precedes the "<" is final and is appended; the returned offset tells where to
            // resume. "ab<13C" appends "ab" and returns 2. Even a complete "<13CHR>" waits for an
            // eighth byte unless the line is whole.
            out.append(runStart, p - runStart);
            return p - begin;
        }
        const char* replacement = nullptr;
        qsizetype replacementLength = 1;
        qsizetype consumed = kTokenLength;
        if (startsWith(p, end, "<13CHR>", kTokenLength)) {
            replacement = "\r";
        } else if (startsWith(p, end, "<10CHR>", kTokenLength)) {
            replacement = "\n";
        } else if (startsWith(p, end, "<12CHR>", kTokenLength)) {
            replacement = "\f";
        } else if (startsWith(p, end, "<191CHR>", kTokenLength + 1)) {
            replacement = "\xC2\xBF";
            replacementLength = 2;
            consumed = kTokenLength + 1;
        } else if (startsWith(p, end, "<13ESC>", kTokenLength)) {
            replacement = "<13CHR>";
            replacementLength = kTokenLength;
        } else if (startsWith(p, end, "<12ESC>", kTokenLength)) {
            replacement = "<12CHR>";
            replacementLength = kTokenLength;
        } else if (startsWith(p, end, "<10ESC>", kTokenLength)) {
            replacement = "<10CHR>";
            replacementLength = kTokenLength;
        }
        // A "<" that starts no token is left in the run, and the search resumes one byte later,
        // since a token may follow directly, as in "<<13CHR>".
        const char* next = p + 1;
        if (replacement != nullptr) {
            out.append(runStart, p - runStart);
            out.append(replacement, replacementLength);
            runStart = p + consumed;
            // The search resumes behind the token in the input, so the "<13CHR>" made from
            // "<13ESC>" is not turned into a CR in the same pass.
            next = runStart;
        }
        p = next < end ? static_cast<const char*>(std::memchr(next, '<', static_cast<size_t>(end - next)))
                       : nullptr;
    }
    out.append(runStart, end - runStart);
    return end - begin;
}

const char* firstLess(QByteArrayView line)
{
    // An empty view may have a null data pointer, which memchr must not be given.
    return line.isEmpty()
        ? nullptr
        : static_cast<const char*>(std::memchr(line.data(), '<', static_cast<size_t>(line.size())));
}

} // namespace

QByteArray UnEscape(QByteArrayView line)
{
    if (line.isEmpty())
        return QByteArray();
    const char* const p = firstLess(line);
    if (p == nullptr)
        return line.toByteArray();
    QByteArray out;
    // No replacement is longer than its token (7 bytes become 1 or 7, and 8 become 2), so this
    // room is enough for the whole result.
    out.reserve(line.size());
    unescapeFrom(line.data(), line.data() + line.size(), p, true, out);
    return out;
}

// Returns how many bytes of line were dealt with, which is all of them when whole is true. A
// caller with a partial line must pass the bytes from that offset again, together with those that
// follow, and must not repeat the earlier ones, as their text is already in out.
qsizetype UnEscapeAppend(QByteArrayView line, bool whole, QByteArray& out)
{
    return unescapeFrom(line.data(), line.data() + line.size(), firstLess(line), whole, out);
}

} // namespace General
