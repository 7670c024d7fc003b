#pragma once

#include "fonts/CharacterRange.h"
#include "styledtext/FontCoverage.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

// What the installed fonts hold, as fontconfig lists them (the list Qt's font matching takes its
// fonts from, application fonts included): read from fontconfig's cache and the fonts' own
// tables, without Qt loading a font. Asked about what no font has, Qt itself would load and free
// every installed font to find out. Read once, when made, for use on the GUI thread.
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
    // Remembered for each family and script, and asked again of fontconfig for a character the
    // family that was taken for its script lacks.
    QString FamilyFor(const QString& family, char32_t character) const override;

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
    QList<ShapingFont> myShapingFonts;
    // The family taken for a text's family and a script, and its characters.
    struct Taken;
    mutable QHash<std::pair<QString, int>, std::shared_ptr<Taken>> myTaken;
    QByteArray myLeftOut;
};
