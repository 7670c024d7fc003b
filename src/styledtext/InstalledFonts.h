#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

// What the installed fonts hold, as fontconfig lists them (the list Qt's font matching takes its
// fonts from, application fonts included): read from fontconfig's cache and the fonts' own
// tables, without Qt loading a font. Asked about what no font has, Qt itself would load and free
// every installed font to find out. Made once, for use on the GUI thread.
class InstalledFonts
{
public:
    // Gathers every installed font's characters, and which fonts name scripts for shaping.
    InstalledFonts();
    ~InstalledFonts();
    InstalledFonts(const InstalledFonts&) = delete;
    InstalledFonts& operator=(const InstalledFonts&) = delete;

    // Whether some installed font's character map has character.
    bool AnyHas(char32_t character) const;

    // Whether Qt takes a font for script only where the font's glyph substitution table names the
    // script (by one of its OpenType tags, as "dev3", "dev2" and "deva" for Devanagari): Qt 6 asks
    // that of the scripts from Syriac to Sinhala, Khmer and N'Ko. Their text in a font that does
    // not name them makes Qt try every installed font for one that does.
    static bool ShapedOnlyWhereNamed(QChar::Script script);
    // For such a script, whether some installed font names it so.
    bool AnyNames(QChar::Script script) const;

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
};
