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
    // The family that was taken for the character's script where it has the character, else the
    // first that has it in the order fontconfig ranks every installed font for family (sorted once
    // for each family): one of its names Qt was not found unable to draw the character in
    // (NotDrawnBy). Empty where no font has the character.
    QString FamilyFor(const QString& family, char32_t character) const override;
    // The same, and whether a family fontconfig ranks before it for character was passed over
    // (one whose files are gone, or one Qt was found not to draw it in): Qt's merging, which
    // walks fontconfig's fallbacks, meets that one first.
    QString FamilyFor(const QString& family, char32_t character, bool* passedOver) const;
    void NotDrawnBy(const QString& family, char32_t character) const override;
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
    // The family taken for a text's family and a script, and its characters.
    struct Taken;
    mutable QHash<std::pair<QString, int>, std::shared_ptr<Taken>> myTaken;
    // For each character, the families Qt was found not to draw it in.
    mutable QHash<char32_t, QStringList> myNotDrawing;
    // The characters of a text's family for which no family is left to take.
    mutable QSet<std::pair<QString, char32_t>> myNoneTaken;
    QByteArray myLeftOut;
};
