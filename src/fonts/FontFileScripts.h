#pragma once

#include <QList>
#include <QString>
#include <cstdint>

// The scripts a font file's own tables say it shapes, read from the file (TrueType, OpenType or a
// collection of them) without loading the font.
namespace FontFileScripts {

// An OpenType script tag ("deva", "nko ") as the tables store it: four bytes, big-endian.
constexpr uint32_t Tag(const char (&tag)[5])
{
    return (uint32_t(uint8_t(tag[0])) << 24) | (uint32_t(uint8_t(tag[1])) << 16)
        | (uint32_t(uint8_t(tag[2])) << 8) | uint32_t(uint8_t(tag[3]));
}

// Whether the face at faceIndex of the file names one of tags in the script list of its glyph
// substitution table ("GSUB"), or has Apple's morph tables ("morx", "mort"), with which Qt takes a
// font for every script. False for a file that is neither, or cannot be read.
bool SubstitutesAnyOf(const QString& fileName, int faceIndex, const QList<uint32_t>& tags);

} // namespace FontFileScripts
