#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <initializer_list>
#include <string>

// Sound-alike keys of typed answers (Double Metaphone), so that answers spelled differently but
// pronounced alike can be recognised. Positions are 1-based and count characters (Unicode code
// points).
namespace StringFunctions {

// Stores the primary key of word in primary and the alternate key in alternate; both are
// overwritten on every call. The whole text is one word (spaces and punctuation included). The
// keys are never cut to four codes, and the alternate key is always delivered (equal to the
// primary key where no rule offered an alternative). A text with no letter that yields a code
// (empty, digits, punctuation) gives two empty keys. No input makes it fail.
void Metaphone(const QString& word, QString& primary, QString& alternate);
// The same keys as ASCII bytes (codes from "0AFHJKLMNPRSTX"), written into the caller's strings so
// that their storage serves word after word.
void MetaphoneKeys(QStringView word, std::string& primary, std::string& alternate);

// Whether the character at position is one of "AEIOUY"; a position outside the text is no vowel.
bool MIsVowel(const QString& text, int32_t position);

// Whether the piece of text that starts at start equals one of the alternatives. The piece holds
// length characters, or fewer where the text ends; a start beyond the end gives the piece " ";
// a start below 1 gives false.
bool MStringAt(
    const QString& text, int32_t start, int32_t length, std::initializer_list<QStringView> alternatives);

} // namespace StringFunctions
