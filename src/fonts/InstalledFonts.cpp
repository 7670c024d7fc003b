#include "fonts/InstalledFonts.h"

#include "fonts/FontFileScripts.h"

#include <QFile>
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

InstalledFonts::InstalledFonts()
    : myCharacters(std::make_unique<Characters>())
{
    FcPattern* any = FcPatternCreate();
    FcObjectSet* properties = FcObjectSetBuild(FC_CHARSET, FC_CAPABILITY, FC_FILE, FC_INDEX, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, any, properties);
    FcObjectSetDestroy(properties);
    FcPatternDestroy(any);
    const QList<uint32_t> shaping = everyShapingTag();
    for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
        const FcPattern* font = fonts->fonts[i];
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
