#include "fonts/TextFonts.h"

#include "fonts/InstalledFonts.h"
#include "fonts/UnfoundCharacterFont.h"
#include "styledtext/UnfoundCharacters.h"
#include "util/Characters.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <memory>
#include <optional>

namespace {

// Below this character every font set has what a text holds, but for the control characters
// (UnfoundCharacters takes the others as found without a look): the program's font has none of
// them but those controls.
constexpr char32_t kFirstUnfound = 0x0250;
constexpr char32_t kLastControl = 0x9F;

// How many families, in the order fontconfig ranks them for a character, are asked of Qt for one
// that draws it before it is left to Qt's merging.
constexpr int kFamiliesTried = 4;

QString familyName()
{
    return QStringLiteral("Pellidor Unfound Characters");
}

// The control characters no installed font has, as ranges of code points in order.
QList<CharacterRange> controlsNoneHas(const InstalledFonts& fonts)
{
    QList<CharacterRange> ranges;
    for (char32_t character = 0; character <= kLastControl; ++character) {
        if (!UnfoundCharacters::IsControl(character) || fonts.AnyHas(character))
            continue;
        if (!ranges.isEmpty() && ranges.last().last + 1 == character)
            ranges.last().last = character;
        else
            ranges.append({ character, character });
    }
    return ranges;
}

// The installed fonts, read on first need, and the program's font for what none of them has,
// registered then.
class Installed : public FontCoverage
{
public:
    bool AnyHas(char32_t character) const override { return Fonts().AnyHas(character); }
    bool AnyNames(QChar::Script script) const override { return Fonts().AnyNames(script); }
    QString FamilyFor(const FontFace& face, char32_t character) const override
    {
        return Fonts().FamilyFor(face, character);
    }
    void NotDrawnBy(const FontFace& drawn, char32_t character) const override
    {
        Fonts().NotDrawnBy(drawn, character);
    }

    QString Family() const
    {
        Fonts();
        return myFamily;
    }

    const InstalledFonts& Fonts() const
    {
        if (!myFonts) {
            myFonts = std::make_unique<InstalledFonts>(familyName());
            myFontId = QFontDatabase::addApplicationFontFromData(UnfoundCharacterFont::Make(familyName(),
                controlsNoneHas(*myFonts) + myFonts->RangesNoneHas(kFirstUnfound),
                myFonts->TagsOfScriptsNoneNames()));
            const QStringList families = QFontDatabase::applicationFontFamilies(myFontId);
            myFamily = families.isEmpty() ? QString() : families.first();
        }
        return *myFonts;
    }

    void Forget()
    {
        if (myFontId >= 0)
            QFontDatabase::removeApplicationFont(myFontId);
        myFontId = -1;
        myFamily.clear();
        myFonts.reset();
    }

private:
    mutable std::unique_ptr<InstalledFonts> myFonts;
    mutable int myFontId = -1;
    mutable QString myFamily;
};

Installed& installed()
{
    // Never destroyed: the font it registered must not outlive the application's font system.
    static auto* state = new Installed;
    return *state;
}

// What For named after fonts' own families, and what Qt was found to draw a character in.
struct Named
{
    // The families For named after a font's own: the program's font, those that draw characters,
    // and the families Qt takes for fonts none of whose own is installed (also in taken).
    QSet<QString> families { familyName() };
    QSet<QString> taken;
    // Whether Qt draws a character with a family in a weight and slant, as asked once.
    QHash<std::pair<FontFace, char32_t>, bool> draws;
    // Whether Qt gives a family when asked for it, in an emphasis ("family/weight[/italic]").
    QHash<QString, bool> givesItself;
};

Named& named()
{
    static Named state;
    return state;
}

// The face of font's first family (or of family) that Qt draws text of font in.
FontFace faceOf(const QFont& font, const QString& family = QString())
{
    return { family.isEmpty() ? font.family() : family, font.weight(), font.style() != QFont::StyleNormal };
}

QFont merging(const QFont& font)
{
    QFont merged = font;
    if (font.styleStrategy() & QFont::NoFontMerging)
        merged.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() & ~QFont::NoFontMerging));
    return merged;
}

// The font's own families: those before the first one For named after them (the first is always
// its own).
QStringList ownFamilies(const QStringList& families)
{
    const QSet<QString>& added = named().families;
    qsizetype own = std::min<qsizetype>(families.size(), 1);
    while (own < families.size() && !added.contains(families.at(own)))
        ++own;
    return families.mid(0, own);
}

// font in family without Qt's font merging, loaded for common characters first: Qt serves every
// script with the first font it loads for a font without merging, but looks it up by the script it
// is first asked for, which for a script it takes no font for means trying every installed font.
QFontMetrics loadedAlone(const QFont& font, const QStringList& families)
{
    QFont alone = font;
    alone.setFamilies(families);
    alone.setStyleStrategy(QFont::NoFontMerging);
    QFontMetrics metrics(alone);
    metrics.ascent();
    return metrics;
}

// Whether Qt, asked for family in font's emphasis without merging, gives a font of that family:
// it may stand another in for it (where its list of the installed fonts names a file that is
// gone), which its merging, walking its fallbacks, passes over for the characters only that
// family has.
bool givesItself(const QFont& font, const QString& family)
{
    QHash<QString, bool>& known = named().givesItself;
    const QString key = family + QLatin1Char('/') + QString::number(font.weight())
        + (font.italic() ? QStringLiteral("/italic") : QString());
    const auto found = known.constFind(key);
    if (found != known.constEnd())
        return *found;
    QFont alone = font;
    alone.setFamilies({ family });
    alone.setStyleStrategy(QFont::NoFontMerging);
    const bool gives = QFontInfo(alone).family().compare(family, Qt::CaseInsensitive) == 0;
    known.insert(key, gives);
    return gives;
}

// The installed family that draws character in a text of font (its own families only) that lacks
// it: the one fontconfig ranks first for it that Qt, asked for it in font's size and emphasis,
// draws it with. Empty where none of the first few does.
QString drawingFamily(const QFont& font, char32_t character)
{
    const InstalledFonts& fonts = installed().Fonts();
    Named& state = named();
    for (int tried = 0; tried < kFamiliesTried; ++tried) {
        const QString family = fonts.FamilyFor(faceOf(font), character);
        // Qt gives the family it is asked for, with the characters fontconfig lists for it, but
        // where a file fontconfig lists for it is gone.
        if (family.isEmpty() || !fonts.ListsGoneFiles(family))
            return family;
        const auto known = state.draws.constFind({ faceOf(font, family), character });
        bool draws = false;
        if (known != state.draws.constEnd()) {
            draws = *known;
        } else {
            draws = givesItself(font, family) && loadedAlone(font, { family }).inFontUcs4(uint(character));
            state.draws.insert({ faceOf(font, family), character }, draws);
        }
        if (draws)
            return family;
        fonts.NotDrawnBy(faceOf(font, family), character);
    }
    return QString();
}

// font (with its own families) with families after them: after the family Qt takes for it where
// none of its own is installed, so that none of those stands for it.
QFont withNamed(QFont font, const QStringList& families)
{
    if (families.isEmpty())
        return font;
    QStringList all = font.families();
    Named& state = named();
    const QString taken = QFontInfo(font).family();
    if (!all.contains(taken, Qt::CaseInsensitive)) {
        all.append(taken);
        state.families.insert(taken);
        state.taken.insert(taken);
    }
    for (const QString& family : families) {
        if (!all.contains(family)) {
            all.append(family);
            state.families.insert(family);
        }
    }
    font.setFamilies(all);
    return font;
}

} // namespace

namespace TextFonts {

void UseInstalledFonts()
{
    UnfoundCharacters::UseFontCoverage(&installed());
}

QFont For(const QFont& font, QStringView text)
{
    QFont shown = merging(font);
    shown.setFamilies(ownFamilies(shown.families()));
    if (!UnfoundCharacters::HasCoverage())
        return shown;
    bool anyUnfound = false;
    QStringList families;
    // The font's own, without merging, asked first whether it has a character: loaded on first
    // need.
    std::optional<QFontMetrics> own;
    const char16_t* units = text.utf16();
    for (qsizetype i = 0; i < text.size();) {
        // Most texts are of characters every font has: passed over without a call.
        if (units[i] < kFirstUnfound && !UnfoundCharacters::IsControl(units[i])) {
            ++i;
            continue;
        }
        qsizetype length = 1;
        const char32_t character = Characters::CodePointAt(text, i, length);
        i += length;
        const InstalledFonts& fonts = installed().Fonts();
        if (UnfoundCharacters::IsUnfound(character)) {
            anyUnfound = true;
            // The letters of a script no installed font names come from the fonts that have them.
            if (!fonts.AnyHas(character))
                continue;
        }
        if (!own)
            own.emplace(loadedAlone(shown, shown.families()));
        if (own->inFontUcs4(uint(character)))
            continue;
        // Left to Qt's merging where it finds the character soon, unless it would stumble on a
        // family whose file is gone on the way.
        if (fonts.FallbacksFindSoon(shown.family(), character)) {
            bool passedOver = false;
            const QString first = fonts.FamilyFor(faceOf(shown), character, &passedOver);
            if (first.isEmpty() || (!passedOver && !fonts.ListsGoneFiles(first)))
                continue;
        }
        const QString family = drawingFamily(shown, character);
        if (!family.isEmpty() && !families.contains(family))
            families.append(family);
    }
    // In one order whatever the text, so that texts of the same scripts share their font.
    families.sort();
    if (anyUnfound) {
        const QString unfound = UnfoundFamily();
        if (!unfound.isEmpty())
            families.append(unfound);
    }
    return withNamed(shown, families);
}

QFont WithOwnFamilies(const QFont& font, const QStringList& families)
{
    const QStringList all = font.families();
    QFont shown = font;
    shown.setFamilies(families);
    // What was named after the old families, but the family Qt took for them (withNamed takes
    // the one it takes for the new, where that is needed).
    QStringList after;
    for (const QString& family : all.mid(ownFamilies(all).size())) {
        if (!named().taken.contains(family) && !families.contains(family))
            after.append(family);
    }
    return withNamed(shown, after);
}

QString UnfoundFamily()
{
    return installed().Family();
}

void ForgetForTesting()
{
    installed().Forget();
    named() = Named {};
    UnfoundCharacters::UseFontCoverage(&installed());
}

} // namespace TextFonts
