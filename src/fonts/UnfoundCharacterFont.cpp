#include "fonts/UnfoundCharacterFont.h"

#include <algorithm>
#include <utility>

namespace {

using namespace UnfoundCharacterFont;

// The box, two contours on the glyph grid: the outer one clockwise, the inner one (the hole)
// counter-clockwise.
constexpr int kBoxLeft = 50;
constexpr int kBoxRight = kAdvance - 50;
constexpr int kBoxTop = 700;
constexpr int kStroke = 50;
constexpr int kBoxPoints = 8;

// The glyphs: .notdef (0), the box, the same box for the control characters below the space, and
// for the first two characters of the font the box with a wider advance each.
constexpr uint16_t kBox = 1;
constexpr uint16_t kControlBox = 2;
constexpr uint16_t kWideBox = 3;
constexpr uint16_t kWiderBox = 4;
constexpr uint16_t kGlyphs = 5;
constexpr char32_t kFirstNotControl = 0x20;
// fontconfig, reading the font as it is registered, measures each character's advance until it
// has seen three different ones, to tell a fixed-pitch font: a million characters of one advance
// take it a tenth of a second.
constexpr int kWideAdvance = kAdvance + 100;
constexpr int kWiderAdvance = kAdvance + 200;

int advanceOf(uint16_t glyph)
{
    switch (glyph) {
    case kWideBox:
        return kWideAdvance;
    case kWiderBox:
        return kWiderAdvance;
    default:
        return kAdvance;
    }
}

// A table's bytes, its numbers big-endian as the format has them.
class Table
{
public:
    void U8(uint8_t value) { myBytes.append(char(value)); }
    void U16(uint16_t value)
    {
        U8(uint8_t(value >> 8));
        U8(uint8_t(value));
    }
    void I16(int value) { U16(uint16_t(int16_t(value))); }
    void U32(uint32_t value)
    {
        U16(uint16_t(value >> 16));
        U16(uint16_t(value));
    }
    void Zeros(int count) { myBytes.append(count, '\0'); }
    void Append(const QByteArray& bytes) { myBytes += bytes; }
    qsizetype Size() const { return myBytes.size(); }
    const QByteArray& Bytes() const { return myBytes; }

private:
    QByteArray myBytes;
};

constexpr uint32_t tag(const char (&name)[5])
{
    return (uint32_t(uint8_t(name[0])) << 24) | (uint32_t(uint8_t(name[1])) << 16)
        | (uint32_t(uint8_t(name[2])) << 8) | uint32_t(uint8_t(name[3]));
}

QByteArray head()
{
    Table t;
    t.U16(1); // version 1.0
    t.U16(0);
    t.U32(0x00010000); // the font's revision
    t.U32(0); // checksum adjustment, which no reader here checks
    t.U32(0x5F0F3CF5); // magic number
    t.U16(0x000B); // baseline and left side bearing at 0, integer scaling
    t.U16(kUnitsPerEm);
    t.Zeros(16); // created, modified
    t.I16(kBoxLeft);
    t.I16(0);
    t.I16(kBoxRight);
    t.I16(kBoxTop);
    t.U16(0); // regular style
    t.U16(6); // smallest readable size in pixels
    t.I16(2); // font direction hint
    t.I16(0); // short glyph offsets
    t.I16(0); // glyph data format
    return t.Bytes();
}

QByteArray hhea()
{
    Table t;
    t.U32(0x00010000);
    t.I16(kAscent);
    t.I16(-kDescent);
    t.I16(0); // line gap
    t.U16(kWiderAdvance); // greatest advance
    t.I16(0); // least left side bearing
    t.I16(kAdvance - kBoxRight); // least right side bearing
    t.I16(kBoxRight); // greatest extent
    t.I16(1); // caret upright
    t.I16(0);
    t.I16(0);
    t.Zeros(8);
    t.I16(0); // metric data format
    t.U16(kGlyphs); // horizontal metrics: .notdef and the boxes
    return t.Bytes();
}

QByteArray maxp()
{
    Table t;
    t.U32(0x00010000);
    t.U16(kGlyphs);
    t.U16(kBoxPoints);
    t.U16(2); // contours
    t.Zeros(4); // composite points and contours
    t.U16(2); // zones
    t.Zeros(16); // no instructions, no components
    return t.Bytes();
}

QByteArray os2()
{
    Table t;
    t.U16(4); // version
    t.I16(kAdvance); // average width
    t.U16(400); // regular weight
    t.U16(5); // normal width
    t.U16(0); // embedding allowed
    t.Zeros(20); // sub- and superscript and strikeout metrics
    t.I16(0); // family class
    t.Zeros(10); // PANOSE
    t.Zeros(16); // Unicode ranges
    t.U32(tag("PLDR")); // vendor
    t.U16(0x0040); // regular
    t.U16(0xFFFF); // first and last character, past the 16 bits
    t.U16(0xFFFF);
    t.I16(kAscent);
    t.I16(-kDescent);
    t.I16(0);
    t.U16(kAscent);
    t.U16(kDescent);
    t.Zeros(8); // code pages
    t.I16(kAscent * 5 / 8); // x height
    t.I16(kBoxTop); // capital height
    t.U16(0); // default character
    t.U16(0x20); // break character
    t.U16(0); // no context
    return t.Bytes();
}

QByteArray hmtx()
{
    Table t;
    t.U16(kAdvance);
    t.I16(0);
    for (uint16_t glyph = kBox; glyph < kGlyphs; ++glyph) {
        t.U16(uint16_t(advanceOf(glyph)));
        t.I16(kBoxLeft);
    }
    return t.Bytes();
}

QByteArray glyf()
{
    Table t;
    t.I16(2); // contours
    t.I16(kBoxLeft);
    t.I16(0);
    t.I16(kBoxRight);
    t.I16(kBoxTop);
    t.U16(3); // last point of each contour
    t.U16(7);
    t.U16(0); // no instructions
    for (int i = 0; i < kBoxPoints; ++i)
        t.U8(0x01); // on the curve, coordinates as 16-bit steps
    const int inLeft = kBoxLeft + kStroke;
    const int inRight = kBoxRight - kStroke;
    const std::pair<int, int> points[kBoxPoints] = {
        { kBoxLeft, 0 },
        { kBoxLeft, kBoxTop },
        { kBoxRight, kBoxTop },
        { kBoxRight, 0 },
        { inLeft, kStroke },
        { inRight, kStroke },
        { inRight, kBoxTop - kStroke },
        { inLeft, kBoxTop - kStroke },
    };
    int x = 0;
    for (const auto& point : points) {
        t.I16(point.first - x);
        x = point.first;
    }
    int y = 0;
    for (const auto& point : points) {
        t.I16(point.second - y);
        y = point.second;
    }
    return t.Bytes();
}

QByteArray loca(qsizetype boxLength)
{
    Table t;
    t.U16(0); // .notdef: no outline
    for (uint16_t glyph = kBox; glyph <= kGlyphs; ++glyph) // where each box starts, and the end
        t.U16(uint16_t((glyph - kBox) * boxLength / 2));
    return t.Bytes();
}

// A many-to-one character map (format 13, for the whole of Unicode): every range to a box, the
// control characters below the space to one of their own (fontconfig counts a character below the
// space that maps to the first glyph after .notdef as not there, as some fonts map them all to
// their space, and Qt's merging passes over a font for a character fontconfig does not count in
// it), and the first two characters each to a wider box.
QByteArray cmap(const QList<CharacterRange>& ranges)
{
    struct Group
    {
        char32_t first;
        char32_t last;
        uint16_t glyph;
    };
    QList<Group> groups;
    const uint16_t firstGlyphs[] = { kWideBox, kWiderBox };
    size_t firsts = 0;
    for (const CharacterRange& range : ranges) {
        char32_t from = range.first;
        for (; firsts < std::size(firstGlyphs) && from <= range.last; ++firsts, ++from)
            groups.append({ from, from, firstGlyphs[firsts] });
        if (from < kFirstNotControl && from <= range.last) {
            const char32_t last = std::min<char32_t>(range.last, kFirstNotControl - 1);
            groups.append({ from, last, kControlBox });
            from = last + 1;
        }
        if (from <= range.last)
            groups.append({ from, range.last, kBox });
    }
    Table t;
    t.U16(0);
    t.U16(1); // one subtable
    t.U16(3); // Windows, Unicode full repertoire
    t.U16(10);
    t.U32(12);
    t.U16(13);
    t.U16(0);
    t.U32(uint32_t(16 + 12 * groups.size()));
    t.U32(0); // any language
    t.U32(uint32_t(groups.size()));
    for (const Group& group : groups) {
        t.U32(group.first);
        t.U32(group.last);
        t.U32(group.glyph);
    }
    return t.Bytes();
}

QByteArray name(const QString& family)
{
    QString postScript = family;
    postScript.remove(QLatin1Char(' '));
    const std::pair<int, QString> names[] = {
        { 1, family },
        { 2, QStringLiteral("Regular") },
        { 4, family },
        { 6, postScript },
    };
    Table t;
    Table strings;
    t.U16(0);
    t.U16(uint16_t(std::size(names)));
    t.U16(uint16_t(6 + 12 * std::size(names)));
    for (const auto& [id, text] : names) {
        const qsizetype offset = strings.Size();
        for (const QChar c : text)
            strings.U16(c.unicode()); // UTF-16, big-endian
        t.U16(3); // Windows, Unicode BMP, US English
        t.U16(1);
        t.U16(0x0409);
        t.U16(uint16_t(id));
        t.U16(uint16_t(strings.Size() - offset));
        t.U16(uint16_t(offset));
    }
    t.Append(strings.Bytes());
    return t.Bytes();
}

QByteArray post()
{
    Table t;
    t.U32(0x00030000); // no glyph names
    t.U32(0); // upright
    t.I16(-100); // underline position and thickness
    t.I16(50);
    t.Zeros(20);
    return t.Bytes();
}

// A substitution table whose script list names tags, each with an empty default language system,
// and no features or lookups: it substitutes nothing.
QByteArray gsub(QList<uint32_t> tags)
{
    std::sort(tags.begin(), tags.end());
    tags.erase(std::unique(tags.begin(), tags.end()), tags.end());
    constexpr int kScriptTable = 10; // its default language system's offset and count, and that system
    Table scripts;
    scripts.U16(uint16_t(tags.size()));
    const qsizetype firstScript = 2 + 6 * tags.size();
    for (qsizetype i = 0; i < tags.size(); ++i) {
        scripts.U32(tags.at(i));
        scripts.U16(uint16_t(firstScript + kScriptTable * i));
    }
    for (qsizetype i = 0; i < tags.size(); ++i) {
        scripts.U16(4); // the default language system, right after
        scripts.U16(0); // no other language systems
        scripts.U16(0); // reserved
        scripts.U16(0xFFFF); // no required feature
        scripts.U16(0); // no features
    }
    Table t;
    t.U16(1);
    t.U16(0);
    t.U16(10); // the script list, the feature list and the lookup list
    t.U16(uint16_t(10 + scripts.Size()));
    t.U16(uint16_t(12 + scripts.Size()));
    t.Append(scripts.Bytes());
    t.U16(0); // no features
    t.U16(0); // no lookups
    return t.Bytes();
}

uint32_t checksum(const QByteArray& table)
{
    uint32_t sum = 0;
    for (qsizetype i = 0; i < table.size(); i += 4) {
        uint32_t word = 0;
        for (qsizetype j = 0; j < 4; ++j)
            word = (word << 8) | (i + j < table.size() ? uint8_t(table.at(i + j)) : 0);
        sum += word;
    }
    return sum;
}

} // namespace

QByteArray UnfoundCharacterFont::Make(
    const QString& family, const QList<CharacterRange>& ranges, const QList<uint32_t>& scriptTags)
{
    const QByteArray box = glyf();
    // In the order of their tags, as the table directory lists them.
    QList<std::pair<uint32_t, QByteArray>> tables = {
        { tag("OS/2"), os2() },
        { tag("cmap"), cmap(ranges) },
        { tag("glyf"), box.repeated(kGlyphs - kBox) },
        { tag("head"), head() },
        { tag("hhea"), hhea() },
        { tag("hmtx"), hmtx() },
        { tag("loca"), loca(box.size()) },
        { tag("maxp"), maxp() },
        { tag("name"), name(family) },
        { tag("post"), post() },
    };
    if (!scriptTags.isEmpty())
        tables.prepend({ tag("GSUB"), gsub(scriptTags) });

    const auto count = uint16_t(tables.size());
    uint16_t power = 1;
    uint16_t log = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log;
    }
    Table file;
    file.U32(0x00010000); // TrueType outlines
    file.U16(count);
    file.U16(uint16_t(power * 16));
    file.U16(log);
    file.U16(uint16_t(count * 16 - power * 16));
    QByteArray body;
    const qsizetype start = 12 + 16 * qsizetype(count);
    for (const auto& [name, bytes] : tables) {
        file.U32(name);
        file.U32(checksum(bytes));
        file.U32(uint32_t(start + body.size()));
        file.U32(uint32_t(bytes.size()));
        body += bytes;
        body.append((4 - body.size() % 4) % 4, '\0'); // each table starts on four bytes
    }
    file.Append(body);
    return file.Bytes();
}
