#pragma once

#include <QChar>
#include <QString>

// What the installed fonts cover, as far as the styled text needs to know it to spare Qt a search
// of them (UnfoundCharacters): given by the program, which reads it from the system's list of
// fonts (src/fonts); the document model itself knows no font system.
class FontCoverage
{
public:
    virtual ~FontCoverage() = default;

    // Whether some installed font's character map has character.
    virtual bool AnyHas(char32_t character) const = 0;

    // Whether Qt takes a font for script only where the font's glyph substitution table names the
    // script: Qt 6 asks that of the scripts from Syriac to Sinhala, Khmer and N'Ko. Text of such a
    // script in a font that does not name it makes Qt try every installed font for one that does.
    static bool ShapedOnlyWhereNamed(QChar::Script script)
    {
        return (script >= QChar::Script_Syriac && script <= QChar::Script_Sinhala)
            || script == QChar::Script_Khmer || script == QChar::Script_Nko;
    }
    // For such a script, whether some installed font names it so.
    virtual bool AnyNames(QChar::Script script) const = 0;

    // The installed family to draw character in, in a text whose font is family (installed or
    // not) where that font lacks it: the font fontconfig takes for it, one that has it, family's
    // own and those like it first. Empty where no installed font has it.
    virtual QString FamilyFor(const QString& family, char32_t character) const = 0;
    // Tells that Qt, asked for family, gave a font without character (its list of the installed
    // fonts can name a file that is not there, or another face of the family than the one that
    // has it): FamilyFor passes family over for it from then on.
    virtual void NotDrawnBy(const QString& family, char32_t character) const = 0;
};
