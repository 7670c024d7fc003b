#include "fonts/TextFonts.h"

#include "fonts/InstalledFonts.h"
#include "fonts/UnfoundCharacterFont.h"
#include "styledtext/UnfoundCharacters.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>
#include <memory>

namespace {

// Below this character every font set has what a text holds (UnfoundCharacters takes them as
// found without a look): the program's font has none of them.
constexpr char32_t kFirstUnfound = 0x0250;

QString familyName()
{
    return QStringLiteral("Pellidor Unfound Characters");
}

// The installed fonts, read on first need, and the program's font for what none of them has,
// registered then.
class Installed : public FontCoverage
{
public:
    bool AnyHas(char32_t character) const override { return Fonts().AnyHas(character); }
    bool AnyNames(QChar::Script script) const override { return Fonts().AnyNames(script); }
    QString FamilyFor(const QString& family, char32_t character) const override
    {
        return Fonts().FamilyFor(family, character);
    }

    QString Family() const
    {
        Fonts();
        return myFamily;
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
    const InstalledFonts& Fonts() const
    {
        if (!myFonts) {
            myFonts = std::make_unique<InstalledFonts>(familyName());
            myFontId = QFontDatabase::addApplicationFontFromData(UnfoundCharacterFont::Make(
                familyName(), myFonts->RangesNoneHas(kFirstUnfound), myFonts->TagsOfScriptsNoneNames()));
            const QStringList families = QFontDatabase::applicationFontFamilies(myFontId);
            myFamily = families.isEmpty() ? QString() : families.first();
        }
        return *myFonts;
    }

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

QFont merging(const QFont& font)
{
    QFont merged = font;
    if (font.styleStrategy() & QFont::NoFontMerging)
        merged.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() & ~QFont::NoFontMerging));
    return merged;
}

} // namespace

namespace TextFonts {

void UseInstalledFonts()
{
    UnfoundCharacters::UseFontCoverage(&installed());
}

QFont For(const QFont& font, QStringView text)
{
    return UnfoundCharacters::AnyIn(text) ? WithUnfoundFont(font) : merging(font);
}

QFont WithUnfoundFont(const QFont& font)
{
    QFont shown = merging(font);
    const QString unfound = UnfoundFamily();
    QStringList families = shown.families();
    if (unfound.isEmpty() || families.contains(unfound))
        return shown;
    // The family Qt takes for the font: listed before the program's font, which would otherwise be
    // the first installed one Qt finds among the font's families.
    const QString taken = QFontInfo(shown).family();
    if (!families.contains(taken, Qt::CaseInsensitive))
        families.append(taken);
    families.append(unfound);
    shown.setFamilies(families);
    return shown;
}

QString UnfoundFamily()
{
    return installed().Family();
}

bool ListsUnfoundFont(const QFont& font)
{
    return font.families().contains(familyName());
}

void ForgetForTesting()
{
    installed().Forget();
    UnfoundCharacters::UseFontCoverage(&installed());
}

} // namespace TextFonts
