#include "fonts/InstalledFonts.h"

#include "fonts/FontFileScripts.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdlib>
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

// How many fallback families Qt's merging may walk for a character, each a match of the family's
// name against every installed font (about a millisecond with 2,500 fonts), in each font and
// script it meets the character in, before a family is better named for it.
constexpr int kSoonFallbacks = 3;

// The scripts for which Qt sorts the fallbacks in the desktop's language, not in one of their own:
// characters of no script of their own, Chinese characters, Braille, and the scripts Unicode added
// from Ahom on.
bool sortedInDesktopLanguage(QChar::Script script)
{
    return script == QChar::Script_Unknown || script == QChar::Script_Inherited
        || script == QChar::Script_Common || script == QChar::Script_Han || script == QChar::Script_Braille
        || script >= QChar::Script_Ahom;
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

// The installed fonts in the order fontconfig ranks them for a family (as Qt asks it, with the
// family's aliases and the desktop's defaults), and the first few other families among them, each
// with its first font's characters, as Qt's merging walks them.
struct InstalledFonts::Ranking
{
    FcFontSet* fonts = nullptr;
    QList<const FcCharSet*> soonFamilies;
    ~Ranking()
    {
        if (fonts != nullptr)
            FcFontSetDestroy(fonts);
    }
};

struct InstalledFonts::Taken
{
    QString family;
    // Whether a family fontconfig ranks before it for a character was passed over (its file is
    // gone, or Qt was found not to draw the character in it).
    bool passedOver = false;
    // The characters of the family's face that draws the text (fontconfig's, kept while the list
    // and the rankings are).
    const FcCharSet* characters = nullptr;
};

// One installed font as Qt's font matching weighs it against a text's weight and slant.
struct InstalledFonts::Face
{
    // On QFont's scale; a variable font's range.
    double lightest = 400;
    double boldest = 400;
    int slant = FC_SLANT_ROMAN;
    // How far from a normal width (100).
    int widthOff = 0;
    const FcCharSet* characters = nullptr;
};

InstalledFonts::InstalledFonts(const QString& leftOut)
    : myCharacters(std::make_unique<Characters>())
    , myLanguageCharacters(std::make_unique<Characters>())
    , myLeftOut(leftOut.toUtf8())
{
    FcPattern* any = FcPatternCreate();
    FcObjectSet* properties = FcObjectSetBuild(
        FC_CHARSET, FC_CAPABILITY, FC_FILE, FC_INDEX, FC_FAMILY, FC_WEIGHT, FC_SLANT, FC_WIDTH, nullptr);
    myList = FcFontList(nullptr, any, properties);
    FcObjectSetDestroy(properties);
    FcPatternDestroy(any);
    const FcFontSet* fonts = myList;
    const QList<uint32_t> shaping = everyShapingTag();
    for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
        const FcPattern* font = fonts->fonts[i];
        FcChar8* family = nullptr;
        if (!myLeftOut.isEmpty() && FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch
            && myLeftOut == reinterpret_cast<const char*>(family))
            continue;
        FcChar8* file = nullptr;
        if (FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch) {
            // (A font registered from memory is named by a path that is no file.)
            const QByteArray path(reinterpret_cast<const char*>(file));
            if (myMissingFiles.contains(path)
                || (path.startsWith('/') && !QFileInfo::exists(QFile::decodeName(path)))) {
                myMissingFiles.insert(path);
                FcChar8* name = nullptr;
                for (int n = 0; FcPatternGetString(font, FC_FAMILY, n, &name) == FcResultMatch; ++n)
                    myFamiliesWithMissingFiles.insert(QString::fromUtf8(reinterpret_cast<const char*>(name)));
                continue;
            }
        }
        FcCharSet* characters = nullptr;
        if (FcPatternGetCharSet(font, FC_CHARSET, 0, &characters) == FcResultMatch)
            FcCharSetMerge(myCharacters->set, characters, nullptr);
        FcChar8* capability = nullptr;
        int index = 0;
        if (file == nullptr || FcPatternGetString(font, FC_CAPABILITY, 0, &capability) != FcResultMatch)
            continue;
        const QByteArray named(reinterpret_cast<const char*>(capability));
        if (!capabilityNames(named, shaping))
            continue;
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        // The high half of the index names an instance of a variable font, of the same tables.
        myShapingFonts.append(
            { QFile::decodeName(reinterpret_cast<const char*>(file)), index & 0xFFFF, named });
    }
    FcStrSet* languages = FcGetLangs();
    FcStrList* each = FcStrListCreate(languages);
    for (const FcChar8* language = FcStrListNext(each); language != nullptr; language = FcStrListNext(each)) {
        if (const FcCharSet* alphabet = FcLangGetCharSet(language))
            FcCharSetMerge(myLanguageCharacters->set, alphabet, nullptr);
    }
    FcStrListDone(each);
    FcStrSetDestroy(languages);
}

InstalledFonts::~InstalledFonts()
{
    // What the rankings and the families taken point into goes first.
    myTaken.clear();
    myTakenForCharacter.clear();
    myRankings.clear();
    if (myList != nullptr)
        FcFontSetDestroy(myList);
}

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

const InstalledFonts::Ranking& InstalledFonts::RankingFor(const QString& family) const
{
    std::shared_ptr<Ranking>& ranking = myRankings[family];
    if (ranking)
        return *ranking;
    ranking = std::make_shared<Ranking>();
    // As Qt asks fontconfig for a font, with the family's aliases and the defaults.
    FcPattern* pattern = FcPatternCreate();
    const QByteArray name = family.toUtf8();
    if (!name.isEmpty())
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    ranking->fonts = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    FcPatternDestroy(pattern);
    QSet<QString> seen { family.toCaseFolded() };
    for (int i = 0; ranking->fonts != nullptr && i < ranking->fonts->nfont
         && ranking->soonFamilies.size() < kSoonFallbacks;
         ++i) {
        FcChar8* fontFamily = nullptr;
        FcCharSet* characters = nullptr;
        if (FcPatternGetString(ranking->fonts->fonts[i], FC_FAMILY, 0, &fontFamily) != FcResultMatch
            || FcPatternGetCharSet(ranking->fonts->fonts[i], FC_CHARSET, 0, &characters) != FcResultMatch)
            continue;
        const QString folded = QString::fromUtf8(reinterpret_cast<const char*>(fontFamily)).toCaseFolded();
        if (!seen.contains(folded)) {
            seen.insert(folded);
            ranking->soonFamilies.append(characters);
        }
    }
    return *ranking;
}

const InstalledFonts::Face* InstalledFonts::FaceOf(const FontFace& face) const
{
    if (!myFacesListed) {
        myFacesListed = true;
        for (int i = 0; myList != nullptr && i < myList->nfont; ++i) {
            const FcPattern* font = myList->fonts[i];
            FcChar8* file = nullptr;
            FcCharSet* characters = nullptr;
            if ((FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch
                    && myMissingFiles.contains(QByteArray(reinterpret_cast<const char*>(file))))
                || FcPatternGetCharSet(font, FC_CHARSET, 0, &characters) != FcResultMatch)
                continue;
            Face each;
            each.characters = characters;
            FcValue weight;
            if (FcPatternGet(font, FC_WEIGHT, 0, &weight) == FcResultMatch) {
                if (weight.type == FcTypeInteger || weight.type == FcTypeDouble) {
                    each.lightest = each.boldest = FcWeightToOpenTypeDouble(
                        weight.type == FcTypeInteger ? double(weight.u.i) : weight.u.d);
                } else if (weight.type == FcTypeRange) {
                    double from = 0;
                    double to = 0;
                    FcRangeGetDouble(weight.u.r, &from, &to);
                    each.lightest = FcWeightToOpenTypeDouble(from);
                    each.boldest = FcWeightToOpenTypeDouble(to);
                }
            }
            FcPatternGetInteger(font, FC_SLANT, 0, &each.slant);
            int width = FC_WIDTH_NORMAL;
            FcPatternGetInteger(font, FC_WIDTH, 0, &width);
            each.widthOff = std::abs(width - FC_WIDTH_NORMAL);
            // Qt finds a font by any of its names.
            FcChar8* name = nullptr;
            for (int n = 0; FcPatternGetString(font, FC_FAMILY, n, &name) == FcResultMatch; ++n)
                myFaces[QString::fromUtf8(reinterpret_cast<const char*>(name)).toCaseFolded()].append(each);
        }
    }
    const auto found = myFaces.constFind(face.family.toCaseFolded());
    if (found == myFaces.constEnd())
        return nullptr;
    // As Qt's font matching weighs a family's styles: a slant other than the one asked for costs
    // more than any weight (italic for oblique, and the other way round, less), and then a tenth
    // of the weights' difference; the normal width first among equals.
    const int asked = face.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN;
    const Face* best = nullptr;
    int bestCost = 0;
    for (const Face& each : *found) {
        const double weight = std::clamp(double(face.weight), each.lightest, each.boldest);
        int cost = std::abs(int(face.weight - weight)) / 10;
        if (each.slant != asked)
            cost += each.slant != FC_SLANT_ROMAN && asked != FC_SLANT_ROMAN ? 1 : 0x1000;
        if (best == nullptr || cost < bestCost || (cost == bestCost && each.widthOff < best->widthOff)) {
            best = &each;
            bestCost = cost;
        }
    }
    return best;
}

std::shared_ptr<InstalledFonts::Taken> InstalledFonts::Walk(
    const FontFace& face, char32_t character, const QList<FontFace>& notDrawing) const
{
    // fontconfig ranks the fonts that have a character first when asked for it: among those that
    // have it, the order is the one it ranks them in for the family alone.
    const FcFontSet* fonts = RankingFor(face.family).fonts;
    QSet<QString> passed;
    for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
        FcCharSet* characters = nullptr;
        if (FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &characters) != FcResultMatch
            || !FcCharSetHasChar(characters, character))
            continue;
        FcChar8* file = nullptr;
        const bool gone = FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) == FcResultMatch
            && myMissingFiles.contains(QByteArray(reinterpret_cast<const char*>(file)));
        // A font's other names (a weight's own family, "Noto Serif Tibetan Thin") stand where Qt
        // draws its first one from another file.
        FcChar8* fontFamily = nullptr;
        for (int name = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, name, &fontFamily) == FcResultMatch;
             ++name) {
            const QString named = QString::fromUtf8(reinterpret_cast<const char*>(fontFamily));
            if (!myLeftOut.isEmpty() && myLeftOut == reinterpret_cast<const char*>(fontFamily))
                continue;
            if (gone || notDrawing.contains(FontFace { named, face.weight, face.italic })) {
                passed.insert(named);
                if (gone)
                    break;
                continue;
            }
            // The family's face that a text of this weight and slant is drawn in: a family whose
            // bold face lacks a script its regular one has is no family for bold text of it.
            const Face* drawn = FaceOf({ named, face.weight, face.italic });
            if (drawn != nullptr && !FcCharSetHasChar(drawn->characters, character))
                continue;
            auto found = std::make_shared<Taken>();
            found->family = named;
            found->characters = drawn != nullptr ? drawn->characters : characters;
            passed.remove(named);
            found->passedOver = !passed.isEmpty();
            return found;
        }
    }
    return nullptr;
}

QString InstalledFonts::FamilyFor(const FontFace& face, char32_t character) const
{
    return FamilyFor(face, character, nullptr);
}

QString InstalledFonts::FamilyFor(const FontFace& face, char32_t character, bool* passedOver) const
{
    if (passedOver != nullptr)
        *passedOver = false;
    if (!AnyHas(character))
        return QString();
    const QList<FontFace> notDrawing = myNotDrawing.value(character);
    const auto draws = [&](const std::shared_ptr<Taken>& taken) {
        return taken && FcCharSetHasChar(taken->characters, character)
            && !notDrawing.contains(FontFace { taken->family, face.weight, face.italic });
    };
    const auto given = [&](const std::shared_ptr<Taken>& taken) {
        if (passedOver != nullptr)
            *passedOver = taken->passedOver;
        return taken->family;
    };
    // Once taken, a family stays the script's (or the character's) for the face: what is learned
    // later of other faces changes nothing measured in it.
    std::shared_ptr<Taken>& forScript = myTaken[{ face, int(QChar::script(character)) }];
    if (draws(forScript))
        return given(forScript);
    const auto forCharacter = myTakenForCharacter.constFind({ face, character });
    if (forCharacter != myTakenForCharacter.constEnd() && draws(*forCharacter))
        return given(*forCharacter);
    if (myNoneTaken.contains({ face, character }))
        return QString();
    std::shared_ptr<Taken> found = Walk(face, character, notDrawing);
    // None left: the walk is not made again for it (a family passed over stays passed over).
    if (!found) {
        myNoneTaken.insert({ face, character });
        return QString();
    }
    if (!forScript)
        forScript = found;
    else
        myTakenForCharacter.insert({ face, character }, found);
    return given(found);
}

void InstalledFonts::NotDrawnBy(const FontFace& drawn, char32_t character) const
{
    QList<FontFace>& notDrawing = myNotDrawing[character];
    if (!notDrawing.contains(drawn))
        notDrawing.append(drawn);
}

bool InstalledFonts::ListsGoneFiles(const QString& family) const
{
    return myFamiliesWithMissingFiles.contains(family);
}

bool InstalledFonts::FallbacksFindSoon(const QString& family, char32_t character) const
{
    if (!sortedInDesktopLanguage(QChar::script(character))
        && FcCharSetHasChar(myLanguageCharacters->set, character))
        return true;
    const QList<const FcCharSet*>& soon = RankingFor(family).soonFamilies;
    return std::any_of(soon.begin(), soon.end(),
        [character](const FcCharSet* characters) { return FcCharSetHasChar(characters, character); });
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
