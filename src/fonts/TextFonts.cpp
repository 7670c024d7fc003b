#include "fonts/TextFonts.h"

#include "fonts/InstalledFonts.h"
#include "styledtext/UnfoundCharacters.h"

#include <memory>

namespace {

// The installed fonts, read on first need.
class Installed : public FontCoverage
{
public:
    bool AnyHas(char32_t character) const override { return Fonts().AnyHas(character); }
    bool AnyNames(QChar::Script script) const override { return Fonts().AnyNames(script); }

    void Forget() { myFonts.reset(); }

private:
    const InstalledFonts& Fonts() const
    {
        if (!myFonts)
            myFonts = std::make_unique<InstalledFonts>();
        return *myFonts;
    }

    mutable std::unique_ptr<InstalledFonts> myFonts;
};

Installed& installed()
{
    // Never destroyed, as the styled text that asks it.
    static auto* state = new Installed;
    return *state;
}

} // namespace

namespace TextFonts {

void UseInstalledFonts()
{
    UnfoundCharacters::UseFontCoverage(&installed());
}

void ForgetForTesting()
{
    installed().Forget();
    UnfoundCharacters::UseFontCoverage(&installed());
}

} // namespace TextFonts
