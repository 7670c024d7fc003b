#pragma once

#include "fonts/CharacterRange.h"
#include "styledtext/FontCoverage.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <cstdint>
#include <memory>

struct _FcFontSet;

// What the installed fonts hold, as fontconfig lists them (the list Qt's font matching takes its
// fonts from, application fonts included): read from fontconfig's cache and the fonts' own
// tables, without Qt loading a font. Asked about what no font has, Qt itself would load and free
// every installed font to find out. A font fontconfig still lists whose file is gone (a cache
// older than the folder it describes) counts for nothing: no program can open it. Read once, when
// made, for use on the GUI thread.
class InstalledFonts : public FontCoverage
{
public:
    // Gathers every installed font's characters, and which fonts name scripts for shaping; the
    // fonts of the family leftOut (the program's own font for what the others lack) do not count.
    explicit InstalledFonts(const QString& leftOut = QString());
    ~InstalledFonts() override;
    InstalledFonts(const InstalledFonts&) = delete;
    InstalledFonts& operator=(const InstalledFonts&) = delete;

    bool AnyHas(char32_t character) const override;
    bool AnyNames(QChar::Script script) const override;
    // The family that was taken for the face and the character's script where its face has the
    // character (else the one taken for the face and the character), else the first whose face of
    // that weight and slant has it, in the order fontconfig ranks every installed font for face's
    // family (sorted once for each family): one of its names Qt was not found unable to draw the
    // character in, in that weight and slant (NotDrawnBy). Empty where none has the character.
    // Which face of a family Qt takes is read from fontconfig's list as Qt's font matching
    // chooses it: of the family's fonts, the one of the slant asked for (italic and oblique
    // standing in for each other before an upright one) and the nearest weight.
    QString FamilyFor(const FontFace& face, char32_t character) const override;
    // The same, and whether a family fontconfig ranks before it for character was passed over
    // (one whose files are gone, or one Qt was found not to draw it in): Qt's merging, which
    // walks fontconfig's fallbacks, meets that one first.
    QString FamilyFor(const FontFace& face, char32_t character, bool* passedOver) const;
    void NotDrawnBy(const FontFace& drawn, char32_t character) const override;
    // Whether fontconfig lists a font of family whose file is gone: Qt, whose list of fonts is
    // fontconfig's, may take that one for it and fail, and give another family.
    bool ListsGoneFiles(const QString& family) const;

    // Whether Qt's font merging, for a text in family whose own font lacks character, finds a font
    // for it among the first few fallback families it walks (each a match of its name against
    // every installed font), and so needs no family named for it. Qt sorts the fallbacks as
    // fontconfig ranks the fonts for family in the language of the character's script (the
    // desktop's for characters of no script and for Chinese characters): a character that some
    // language's alphabet in fontconfig holds is in the fonts of its script, which that language
    // ranks first; any other only where one of the first few families in the desktop's language
    // has it. Rare scripts, a Chinese character on a desktop whose language is not Chinese, or a
    // symbol only a symbol font has, can be a hundred families on or more, past Qt's reach of 255.
    bool FallbacksFindSoon(const QString& family, char32_t character) const;

    // The characters from first on that no installed font has, as ranges of code points in
    // order, the surrogates left out.
    QList<CharacterRange> RangesNoneHas(char32_t first) const;

    // The OpenType tags of the scripts Qt takes a font for only where the font names them
    // (ShapedOnlyWhereNamed) that no installed font names.
    QList<uint32_t> TagsOfScriptsNoneNames() const;

private:
    struct ShapingFont
    {
        QString file;
        int faceIndex;
        // The script tags fontconfig read from the font's substitution and positioning tables
        // ("otlayout:thaa otlayout:latn"), one of them a script's that Qt asks a font to name.
        QByteArray capability;
    };

    // fontconfig's list of the installed fonts, their files, families, emphasis and characters.
    _FcFontSet* myList = nullptr;
    // fontconfig's set of every installed font's characters.
    struct Characters;
    std::unique_ptr<Characters> myCharacters;
    // The characters of every language fontconfig knows an alphabet of.
    std::unique_ptr<Characters> myLanguageCharacters;
    QList<ShapingFont> myShapingFonts;
    // The files fontconfig lists that are not there, and the families of their fonts.
    QSet<QByteArray> myMissingFiles;
    QSet<QString> myFamiliesWithMissingFiles;
    // The installed fonts in the order fontconfig ranks them for a family, sorted on first need.
    struct Ranking;
    const Ranking& RankingFor(const QString& family) const;
    mutable QHash<QString, std::shared_ptr<Ranking>> myRankings;
    // Each family's fonts as Qt's font matching chooses among them (by their names, case folded),
    // listed on first need.
    struct Face;
    const Face* FaceOf(const FontFace& face) const;
    mutable QHash<QString, QList<Face>> myFaces;
    mutable bool myFacesListed = false;
    // The first family, in the ranking for face's family, whose face has character.
    struct Taken;
    std::shared_ptr<Taken> Walk(
        const FontFace& face, char32_t character, const QList<FontFace>& notDrawing) const;
    // The family taken for a text's face and a script, and for a character of it the script's
    // family lacks.
    mutable QHash<std::pair<FontFace, int>, std::shared_ptr<Taken>> myTaken;
    mutable QHash<std::pair<FontFace, char32_t>, std::shared_ptr<Taken>> myTakenForCharacter;
    // For each character, the families and emphasis Qt was found not to draw it in.
    mutable QHash<char32_t, QList<FontFace>> myNotDrawing;
    // The characters of a text's face for which no family is left to take.
    mutable QSet<std::pair<FontFace, char32_t>> myNoneTaken;
    QByteArray myLeftOut;
};
