#include "questions/SoundAlike.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct KeyCase
{
    const char* word; // UTF-8
    const char* primary;
    const char* alternate;
};

// Each word's keys, worked out by hand from the rules. The first block are the well-known
// examples; the rest make every rule of every letter fire at least once.
const KeyCase kKeyCases[] = {
    // Empty and code-less words, single letters, keys longer than four codes.
    { "", "", "" },
    { "123", "", "" },
    { "W", "", "" },
    { "H", "", "" },
    { "A", "A", "A" },
    { "THOMPSON", "TMPSN", "TMPSN" },
    { "FILIPOWICZ", "FLPTS", "FLPFX" },
    { "BOB", "PP", "PP" },
    { "SMITH", "SM0", "XMT" },
    { "XAVIER", "SF", "SFR" },
    { "ROGIER", "RJ", "RJR" },
    { "CHEMISTRY", "KMSTR", "KMSTR" },
    { "CHARACTER", "KRKTR", "KRKTR" },
    { "CHORUS", "KRS", "KRS" },
    { "CHOREOGRAPHY", "XRKRF", "XRKRF" },
    { "MICHAEL", "MKL", "MXL" },
    { "CHAER", "XR", "XR" },
    { "ACHE", "AX", "AK" },
    { "VAN RICHE", "FNRK", "FNRK" },
    { "AGNES", "AKNS", "ANS" },
    { "GAGNE", "KN", "KKN" },
    { "JOSE", "HS", "HS" },
    { "JOSE MARIA", "HSMR", "HSMR" },
    { "JOSEPH", "JSF", "HSF" },
    { "SAN JOSE", "SNHS", "SNHS" },
    { "JOHN", "JN", "AN" },
    { "GNOME", "NM", "NM" },
    { "KNIGHT", "NT", "NT" },
    { "PSALM", "SLM", "SLM" },
    { "WRIGHT", "RT", "RT" },
    { "MAC GREGOR", "MKRKR", "MKRKR" },
    { "FRAN\xC3\x87OIS", "FRNS", "FRNSS" },
    { "fran\xC3\xA7ois", "FRNS", "FRNSS" },
    { "PE\xC3\x91"
      "A",
        "PN", "PN" },
    { "WITZ", "ATS", "FFX" },
    // C
    { "CAESAR", "SSR", "SSR" },
    { "CHIANTI", "KNT", "KNT" },
    { "BACHER", "PKR", "PKR" },
    { "NACHT", "NKT", "NKT" },
    { "ORCHESTRA", "ARKSTR", "ARKSTR" },
    { "CHURCH", "XRX", "XRK" },
    { "MCHUGH", "MK", "MK" },
    { "CZERNY", "SRN", "XRN" },
    { "FOCACCIA", "FKX", "FKX" },
    { "ACCIDENT", "AKSTNT", "AKSTNT" },
    { "SUCCESS", "SKSS", "SKSS" },
    { "MCCLELLAN", "MKLLN", "MKLLN" },
    { "BACK", "PK", "PK" },
    { "CIAO", "S", "X" },
    { "SCIENCE", "SNS", "SNS" },
    // D, B, F, P, Q, V, K
    { "DODGE", "TJ", "TJ" },
    { "EDGAR", "ATKR", "ATKR" },
    { "ADD", "AT", "AT" },
    { "ABBEY", "AP", "AP" },
    { "PHILIP", "FLP", "FLP" },
    { "CAMPBELL", "KMPL", "KMPL" },
    { "PNEUMONIA", "NMN", "NMN" },
    { "QUEEN", "KN", "KN" },
    // G
    { "LAUGH", "LF", "LF" },
    { "HUGH", "H", "H" },
    { "GHETTO", "KT", "KT" },
    { "GHISLANE", "JLN", "JLN" },
    { "NEIGHBOR", "NPR", "NPR" },
    { "SIGN", "SN", "SKN" },
    { "GLIDE", "KLT", "LT" },
    { "GERMAN", "KRMN", "JRMN" },
    { "ANGER", "ANKR", "ANJR" },
    { "DANGER", "TNJR", "TNKR" },
    { "TIGER", "TJR", "TKR" },
    { "MAGGIE", "MJ", "MK" },
    { "EGG", "AK", "AK" },
    // H and vowels
    { "AHA", "AH", "AH" },
    { "AH", "A", "A" },
    { "YAY", "A", "A" },
    // J
    { "BAJA", "PJ", "PH" },
    { "RAJ", "RJ", "R" },
    { "DJ", "TJ", "T" },
    { "HADJI", "HTJ", "HTJ" },
    { "TAJLOR", "TLR", "TLR" },
    { "JJ", "J", "A" },
    // L, M, R
    { "HOLLAND", "HLNT", "HLNT" },
    { "CABRILLO", "KPRL", "KPR" },
    { "VILLA", "FL", "F" },
    { "DUMB", "TM", "TM" },
    { "MEIER", "MR", "MR" },
    // S
    { "SUGAR", "XKR", "SKR" },
    { "ISLAND", "ALNT", "ALNT" },
    { "SHOLZ", "SLS", "SLS" },
    { "SHOE", "X", "X" },
    { "ASIAN", "ASN", "AXN" },
    { "HASZ", "HS", "HX" },
    { "SCHOOL", "SKL", "SKL" },
    { "SCHENKER", "XNKR", "SKNKR" },
    { "SCHMIDT", "XMT", "SMT" },
    { "SCREAM", "SKM", "SKM" },
    { "BOIS", "P", "PS" },
    // T
    { "NATION", "NXN", "NXN" },
    { "MATCH", "MX", "MX" },
    { "THOMAS", "TMS", "TMS" },
    { "MATTHEW", "M0", "MTF" },
    { "WIDTH", "AT", "FT" },
    // W, X, Z
    { "WHITE", "AT", "AT" },
    { "SNOW", "SN", "XNF" },
    { "KOWSKI", "KSK", "KFSK" },
    { "BREAUX", "PR", "PR" },
    { "EXCEL", "AKSL", "AKSL" },
    { "ZHAO", "J", "J" },
    { "PIZZA", "PS", "PTS" },
    { "KUZMA", "KSM", "KTSM" },
    { "ZEBRA", "SPR", "SPR" },
    { "\xC3\x87"
      "A",
        "S", "S" },
    // Whole answers and letters outside A to Z: counted as characters of the upper-cased text.
    { "the cat", "0KT", "TKT" },
    { "\xC3\xBC"
      "ber",
        "PR", "PR" },
    { "stra\xC3\x9F"
      "e",
        "STRS", "STRS" },
    { "\xC3\x9F", "S", "S" },
    { "\xF0\x9F\x98\x80"
      "BOB",
        "PP", "PP" },
    { "1492", "", "" },
};

} // namespace

TEST(SoundAlike, KeysOfWords)
{
    for (const KeyCase& c : kKeyCases) {
        QString primary = QStringLiteral("stale");
        QString alternate = QStringLiteral("stale");
        StringFunctions::Metaphone(QString::fromUtf8(c.word), primary, alternate);
        EXPECT_EQ(primary, QString::fromLatin1(c.primary)) << c.word;
        EXPECT_EQ(alternate, QString::fromLatin1(c.alternate)) << c.word;
        // The byte keys are the same, and whatever the strings held before is gone.
        std::string primaryKey = "stale";
        std::string alternateKey = "stale";
        StringFunctions::MetaphoneKeys(QString::fromUtf8(c.word), primaryKey, alternateKey);
        EXPECT_EQ(primaryKey, c.primary) << c.word;
        EXPECT_EQ(alternateKey, c.alternate) << c.word;
    }
}

TEST(SoundAlike, LetterCaseOfTheWordDoesNotMatter)
{
    for (const char* word : { "Thompson", "filipowicz", "mIcHaEl", "schenker", "pizza" }) {
        QString lowerPrimary, lowerAlternate, upperPrimary, upperAlternate;
        StringFunctions::Metaphone(QString::fromUtf8(word), lowerPrimary, lowerAlternate);
        StringFunctions::Metaphone(QString::fromUtf8(word).toUpper(), upperPrimary, upperAlternate);
        EXPECT_EQ(lowerPrimary, upperPrimary) << word;
        EXPECT_EQ(lowerAlternate, upperAlternate) << word;
    }
}

TEST(SoundAlike, LongTextsNeverReadOutsideTheWord)
{
    // Every letter that upper-cases to more than one character, around every rule's look-ahead.
    const QString word
        = QStringLiteral("\u00DF\u0149\uFB00\uFB01CHSCHWITZ\u00DFGH\uFB03") + QString(QChar(0xD83D));
    QString primary, alternate;
    StringFunctions::Metaphone(word, primary, alternate);
    EXPECT_FALSE(primary.isEmpty());
    for (const QChar c : primary + alternate)
        EXPECT_TRUE(QStringLiteral("0AFHJKLMNPRSTX").contains(c)) << primary.toStdString();
}

TEST(SoundAlike, VowelTest)
{
    const struct
    {
        const char* text;
        int32_t position;
        bool vowel;
    } cases[] = {
        { "BAY", 2, true },
        { "BAY", 3, true },
        { "BAY", 1, false },
        { "BAY", 0, false },
        { "BAY", 4, false },
        { "BAY", -3, false },
        { "", 1, false },
        { "\xF0\x9F\x98\x80"
          "A",
            2, true },
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringFunctions::MIsVowel(QString::fromUtf8(c.text), c.position), c.vowel)
            << c.text << " " << c.position;
}

TEST(SoundAlike, PieceTest)
{
    const QString text = QStringLiteral("SCHOOL ");
    const struct
    {
        int32_t start;
        int32_t length;
        std::initializer_list<QStringView> alternatives;
        bool result;
    } cases[] = {
        { 1, 3, { u"SCH" }, true }, { 2, 2, { u"XX", u"CH" }, true }, { 2, 2, { u"XX", u"YY" }, false },
        { 0, 1, { u"S" }, false }, // a start below 1 is never a match
        { -2, 3, { u"SCH" }, false }, { 7, 1, { u" " }, true }, // the added space
        { 9, 1, { u" " }, true }, // beyond the end reads one space
        { 9, 2, { u"  " }, false }, // ... and only one
        { 6, 3, { u"L  " }, false }, // a piece cut short never equals a full alternative
        { 6, 3, { u"L " }, true }, // but equals one of its own length
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringFunctions::MStringAt(text, c.start, c.length, c.alternatives), c.result) << c.start;
}
