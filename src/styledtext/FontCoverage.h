#pragma once

#include <QChar>
#include <QHashFunctions>
#include <QString>

// A family in one weight and slant, as a text asks Qt for it: Qt draws it in that family's face
// nearest to them (a bold face where the family has one), which may lack a script its other faces
// have.
struct FontFace
{
    QString family;
    // On QFont's scale: 400 regular, 700 bold.
    int weight = 400;
    bool italic = false;

    friend bool operator==(const FontFace&, const FontFace&) = default;
};

inline size_t qHash(const FontFace& face, size_t seed = 0) noexcept
{
    return qHashMulti(seed, face.family, face.weight, face.italic);
}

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

    // The installed family to draw character in, in a text of face (its family installed or not)
    // where that font lacks it: of those whose face of the text's weight and slant has it, the one
    // fontconfig ranks first, face's own family and those like it first. Decided once for each
    // face and script, whatever face or text asks later: a text measured in a family is drawn in
    // it. A character of the script that family lacks is decided once for itself. Empty where no
    // installed font has it in that weight and slant.
    virtual QString FamilyFor(const FontFace& face, char32_t character) const = 0;
    // Tells that Qt, asked for the family FamilyFor gave in the text's weight and slant (drawn,
    // the face in which FamilyFor found the character), gave a font without character (its list
    // of the installed fonts can name a file that is not there): FamilyFor passes that family over
    // for it in that weight and slant from then on. Other faces keep their families.
    virtual void NotDrawnBy(const FontFace& drawn, char32_t character) const = 0;
};
