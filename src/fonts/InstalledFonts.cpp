#include "fonts/InstalledFonts.h"

#include "fonts/FontFileScripts.h"

#include <QFile>
#include <algorithm>
#include <fontconfig/fontconfig.h>

namespace {

// The OpenType tags a shaper looks a script up by, newest first: the tags of the scripts Qt takes
// a font for only where the font names them. None for any other script.
QList<uint32_t> shapingTags(QChar::Script script)
{
    using FontFileScripts::Tag;
    switch (script) {
    case QChar::Script_Syriac:
        return { Tag("syrc") };
    case QChar::Script_Thaana:
        return { Tag("thaa") };
    case QChar::Script_Devanagari:
        return { Tag("dev3"), Tag("dev2"), Tag("deva") };
    case QChar::Script_Bengali:
        return { Tag("bng3"), Tag("bng2"), Tag("beng") };
    case QChar::Script_Gurmukhi:
        return { Tag("gur3"), Tag("gur2"), Tag("guru") };
    case QChar::Script_Gujarati:
        return { Tag("gjr3"), Tag("gjr2"), Tag("gujr") };
    case QChar::Script_Oriya:
        return { Tag("ory3"), Tag("ory2"), Tag("orya") };
    case QChar::Script_Tamil:
        return { Tag("tml3"), Tag("tml2"), Tag("taml") };
    case QChar::Script_Telugu:
        return { Tag("tel3"), Tag("tel2"), Tag("telu") };
    case QChar::Script_Kannada:
        return { Tag("knd3"), Tag("knd2"), Tag("knda") };
    case QChar::Script_Malayalam:
        return { Tag("mlm3"), Tag("mlm2"), Tag("mlym") };
    case QChar::Script_Sinhala:
        return { Tag("sinh") };
    case QChar::Script_Khmer:
        return { Tag("khmr") };
    case QChar::Script_Nko:
        return { Tag("nko ") };
    default:
        return {};
    }
}

// Whether fontconfig's capability of a font ("otlayout:thaa otlayout:latn": the scripts of its
// substitution and positioning tables) names one of tags.
bool capabilityNames(const QByteArray& capability, const QList<uint32_t>& tags)
{
    for (const uint32_t tag : tags) {
        const char text[] = { 'o', 't', 'l', 'a', 'y', 'o', 'u', 't', ':', char(tag >> 24), char(tag >> 16),
            char(tag >> 8), char(tag) };
        if (capability.contains(QByteArrayView(text, sizeof text)))
            return true;
    }
    return false;
}

// The tags of every script Qt takes a font for only where the font names it.
QList<uint32_t> everyShapingTag()
{
    QList<uint32_t> tags;
    for (int script = 0; script < QChar::ScriptCount; ++script)
        tags += shapingTags(QChar::Script(script));
    return tags;
}

} // namespace

struct InstalledFonts::Characters
{
    FcCharSet* set = FcCharSetCreate();
    ~Characters() { FcCharSetDestroy(set); }
};

struct InstalledFonts::Taken
{
    QString family;
    FcCharSet* characters = nullptr;
    ~Taken()
    {
        if (characters != nullptr)
            FcCharSetDestroy(characters);
    }
};

InstalledFonts::InstalledFonts(const QString& leftOut)
    : myCharacters(std::make_unique<Characters>())
    , myLeftOut(leftOut.toUtf8())
{
    FcPattern* any = FcPatternCreate();
    FcObjectSet* properties
        = FcObjectSetBuild(FC_CHARSET, FC_CAPABILITY, FC_FILE, FC_INDEX, FC_FAMILY, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, any, properties);
    FcObjectSetDestroy(properties);
    FcPatternDestroy(any);
    const QList<uint32_t> shaping = everyShapingTag();
    for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
        const FcPattern* font = fonts->fonts[i];
        FcChar8* family = nullptr;
        if (!myLeftOut.isEmpty() && FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch
            && myLeftOut == reinterpret_cast<const char*>(family))
            continue;
        FcCharSet* characters = nullptr;
        if (FcPatternGetCharSet(font, FC_CHARSET, 0, &characters) == FcResultMatch)
            FcCharSetMerge(myCharacters->set, characters, nullptr);
        FcChar8* capability = nullptr;
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(font, FC_CAPABILITY, 0, &capability) != FcResultMatch
            || FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch)
            continue;
        const QByteArray named(reinterpret_cast<const char*>(capability));
        if (!capabilityNames(named, shaping))
            continue;
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        // The high half of the index names an instance of a variable font, of the same tables.
        myShapingFonts.append(
            { QFile::decodeName(reinterpret_cast<const char*>(file)), index & 0xFFFF, named });
    }
    if (fonts != nullptr)
        FcFontSetDestroy(fonts);
}

InstalledFonts::~InstalledFonts() = default;

bool InstalledFonts::AnyHas(char32_t character) const
{
    return FcCharSetHasChar(myCharacters->set, character) != FcFalse;
}

bool InstalledFonts::AnyNames(QChar::Script script) const
{
    const QList<uint32_t> tags = shapingTags(script);
    for (const ShapingFont& font : myShapingFonts) {
        // fontconfig names the scripts of the positioning table too: only the substitution table
        // counts, read from the font itself.
        if (capabilityNames(font.capability, tags)
            && FontFileScripts::SubstitutesAnyOf(font.file, font.faceIndex, tags))
            return true;
    }
    return false;
}

QString InstalledFonts::FamilyFor(const QString& family, char32_t character) const
{
    if (!AnyHas(character))
        return QString();
    std::shared_ptr<Taken>& taken = myTaken[{ family, int(QChar::script(character)) }];
    if (taken && taken->characters != nullptr && FcCharSetHasChar(taken->characters, character))
        return taken->family;
    // As Qt asks fontconfig for a font, with the family's aliases and the defaults, and the
    // character: fontconfig ranks fonts that have it first.
    FcPattern* pattern = FcPatternCreate();
    const QByteArray name = family.toUtf8();
    if (!name.isEmpty())
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, character);
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    FcCharSetDestroy(wanted);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcFontSet* sorted = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    FcPatternDestroy(pattern);
    auto found = std::make_shared<Taken>();
    for (int i = 0; sorted != nullptr && i < sorted->nfont; ++i) {
        FcChar8* fontFamily = nullptr;
        FcCharSet* characters = nullptr;
        if (FcPatternGetString(sorted->fonts[i], FC_FAMILY, 0, &fontFamily) != FcResultMatch
            || FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &characters) != FcResultMatch
            || !FcCharSetHasChar(characters, character)
            || (!myLeftOut.isEmpty() && myLeftOut == reinterpret_cast<const char*>(fontFamily)))
            continue;
        found->family = QString::fromUtf8(reinterpret_cast<const char*>(fontFamily));
        found->characters = FcCharSetCopy(characters);
        break;
    }
    if (sorted != nullptr)
        FcFontSetDestroy(sorted);
    taken = found;
    return taken->family;
}

QList<CharacterRange> InstalledFonts::RangesNoneHas(char32_t first) const
{
    constexpr char32_t kLast = 0x10FFFF;
    QList<CharacterRange> ranges;
    // Adds the characters from..to, none of which a font has, joined to the range before.
    const auto add = [&](char32_t from, char32_t to) {
        from = std::max(from, first);
        if (from > to)
            return;
        if (from <= 0xDFFF && to >= 0xD800) {
            if (from < 0xD800)
                ranges.append({ from, 0xD7FF });
            if (to > 0xDFFF)
                ranges.append({ 0xE000, to });
            return;
        }
        if (!ranges.isEmpty() && ranges.last().last + 1 == from)
            ranges.last().last = to;
        else
            ranges.append({ from, to });
    };
    // fontconfig's set is a list of pages of 256 characters, each a map of bits: what lies between
    // pages no font has, and within one, the characters whose bits are off.
    FcChar32 map[FC_CHARSET_MAP_SIZE];
    FcChar32 next = 0;
    char32_t looked = 0;
    for (FcChar32 page = FcCharSetFirstPage(myCharacters->set, map, &next); page != FC_CHARSET_DONE;
         page = FcCharSetNextPage(myCharacters->set, map, &next)) {
        if (page > looked)
            add(looked, page - 1);
        for (char32_t i = 0; i < 256; ++i) {
            if (((map[i / 32] >> (i % 32)) & 1) == 0)
                add(page + i, page + i);
        }
        looked = page + 256;
    }
    if (looked <= kLast)
        add(looked, kLast);
    return ranges;
}

QList<uint32_t> InstalledFonts::TagsOfScriptsNoneNames() const
{
    QList<uint32_t> tags;
    for (int script = 0; script < QChar::ScriptCount; ++script) {
        if (ShapedOnlyWhereNamed(QChar::Script(script)) && !AnyNames(QChar::Script(script)))
            tags += shapingTags(QChar::Script(script));
    }
    return tags;
}
