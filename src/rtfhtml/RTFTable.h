#pragma once

#include "rtfhtml/RTFTextEncoding.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <unordered_map>

// One entry of the reader's font table. A key the document never gave stays empty; an
// Encoding of None reads as "no encoding" (the document's character set applies).
struct RTFFontEntry
{
    // The family word without its leading "f": "nil", "roman", "swiss", "modern", "script",
    // "decor", "tech" or "bidi".
    std::optional<QString> Family;
    // The characters of the definition before its ";".
    std::optional<QString> Name;
    // The alternative name of a "falt" group.
    std::optional<QString> AltName;
    RTFTextEncoding Encoding = RTFTextEncoding::None;
};

// One entry of the reader's colour table: each component as its control word wrote it.
struct RTFColorEntry
{
    std::optional<double> Red;
    std::optional<double> Green;
    std::optional<double> Blue;
};

// A table keyed by font number or colour index. Value never fails: it makes the entry it is
// asked for. Lookups that only read go through Find, which makes nothing.
template <typename Entry> class RTFTable
{
public:
    // The entry under the key, made empty first when there is none.
    Entry& Value(int32_t key) { return myEntries[key]; }
    bool HasKey(int32_t key) const { return myEntries.find(key) != myEntries.end(); }
    // The entry under the key, or null.
    const Entry* Find(int32_t key) const
    {
        const auto found = myEntries.find(key);
        return found == myEntries.end() ? nullptr : &found->second;
    }
    std::size_t Count() const { return myEntries.size(); }

private:
    std::unordered_map<int32_t, Entry> myEntries;
};
