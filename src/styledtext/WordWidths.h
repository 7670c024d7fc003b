#pragma once

#include <QHashFunctions>
#include <QString>
#include <QStringView>
#include <unordered_map>

// Widths of measured words, looked up as views of the text they stand in, without a string made
// for each word asked for.
struct WordViewHash
{
    using is_transparent = void;
    size_t operator()(QStringView word) const noexcept { return qHash(word); }
};
struct WordViewEqual
{
    using is_transparent = void;
    bool operator()(QStringView a, QStringView b) const noexcept { return a == b; }
};
using WordWidths = std::unordered_map<QString, double, WordViewHash, WordViewEqual>;

// Lets go of up to most of the widths (a table that holds many is let go of in steps); how many
// went.
inline qsizetype ForgetWords(WordWidths& widths, qsizetype most)
{
    qsizetype gone = 0;
    for (; gone < most && !widths.empty(); ++gone)
        widths.erase(widths.begin());
    return gone;
}
