/*
 * Computes two sound-alike keys for a word in the manner of Double Metaphone, so that words
 * spelled differently can be compared by sound. MetaphoneKeys prepares an Encoder, whose Run walks
 * the upper-cased word from left to right. At each position a rule looks at the neighbouring
 * letters, appends codes to one or both keys and says how many positions to move on. The primary
 * key holds the likelier pronunciation and the alternate a second one. MIsVowel and MStringAt
 * offer similar 1-based tests on plain strings, without an Encoder.
 */
#include "questions/SoundAlike.h"

#include "util/Characters.h"

#include <string>
#include <string_view>
#include <vector>

namespace StringFunctions {

namespace {

using Characters::CodePoints;

// Y counts as a vowel. Only these capitals match, so lower-case and accented letters answer false.
bool isVowelCharacter(char32_t c)
{
    return c == U'A' || c == U'E' || c == U'I' || c == U'O' || c == U'U' || c == U'Y';
}

// The word being encoded. The prepared text is the upper-cased word followed by one space, held
// as code points with 1-based positions. n counts the characters of the upper-cased word, so a
// letter that upper-cases to two ("ß" to "SS") is two positions and every read stays inside.
class Encoder
{
public:
    // The prepared text is built in `buffer`, whose storage a caller may keep from word to word;
    // the keys are appended to `primary` and `alternate`.
    Encoder(QStringView word, std::vector<char32_t>& buffer, std::string& primary, std::string& alternate)
        : text(buffer)
        , primary(primary)
        , alternate(alternate)
    {
        // Clearing empties the text but keeps the storage for the next word.
        text.clear();
        text.push_back(0); // position 0 is never a character
        Characters::AppendUpperCodePoints(word, text);
        // Taken before the closing space is added, and less one for position 0, so n is the last
        // real character: "CAT" gives 3.
        n = static_cast<int32_t>(text.size() - 1);
        text.push_back(U' ');
        // A W, a K or "CZ" anywhere ("WITZ" holds a W), found in one pass.
        for (int32_t k = 1; k <= n && !slavoGermanic; ++k) {
            const char32_t c = text[static_cast<size_t>(k)];
            // Reading k + 1 is in range even at k == n, because the closing space stands there.
            slavoGermanic = c == U'W' || c == U'K' || (c == U'C' && text[static_cast<size_t>(k) + 1] == U'Z');
        }
    }

    void Run();

private:
    // The character at k: none below 1, the space of an added blank beyond the word.
    char32_t at(int32_t k) const
    {
        if (k < 1)
            return 0;
        // Position n + 1 holds the real closing space; anything further is answered here without
        // touching the vector.
        if (k > n + 1)
            return U' ';
        return text[static_cast<size_t>(k)];
    }
    bool is(int32_t k, char c) const { return k >= 1 && at(k) == static_cast<char32_t>(c); }
    bool vowel(int32_t k) const
    {
        return k >= 1 && k <= n + 1 && isVowelCharacter(text[static_cast<size_t>(k)]);
    }

    // One quoted text at position start (the rules' "X at k").
    bool stringAt(int32_t start, const char* piece) const
    {
        if (start < 1)
            return false;
        // Beyond the closing space only the single-space piece matches. With n at 3, start 5
        // matches " " but not " C".
        if (start > n + 1)
            return piece[0] == ' ' && piece[1] == '\0';
        // A piece cut short by the end of the text never equals an alternative of full length.
        for (int32_t i = 0; piece[i] != '\0'; ++i) {
            const int32_t k = start + i;
            // The closing space takes part in the comparison, so "VAN " matches the bare word
            // "VAN": its fourth character is the space at n + 1.
            if (k > n + 1 || text[static_cast<size_t>(k)] != static_cast<unsigned char>(piece[i]))
                return false;
        }
        return true;
    }
    bool stringAt(int32_t start, std::initializer_list<const char*> pieces) const
    {
        for (const char* piece : pieces) {
            if (stringAt(start, piece))
                return true;
        }
        return false;
    }
    bool beginsWith(std::initializer_list<const char*> pieces) const { return stringAt(1, pieces); }
    // The space in "VAN " and "VON " demands a separate word, so "VANCE" does not qualify, while
    // "SCH" needs only the opening letters.
    bool beginsVanVonOrSch() const { return beginsWith({ "VAN ", "VON " }) || beginsWith({ "SCH" }); }

    // The codes are taken as views so that their lengths are known where they are written.
    void add(std::string_view both)
    {
        primary += both;
        alternate += both;
    }
    // An empty view leaves that key as it is, so the two keys can differ in length.
    void add(std::string_view main, std::string_view other)
    {
        primary += main;
        alternate += other;
    }

    // Each of these handles its letter at position p, appends the codes and returns how many
    // positions Run should advance. The result must be at least 1, or Run would not end.
    int32_t onC(int32_t p);
    int32_t onG(int32_t p);
    int32_t onJ(int32_t p);
    int32_t onL(int32_t p);
    int32_t onS(int32_t p);
    int32_t onT(int32_t p);
    int32_t onW(int32_t p);

    std::vector<char32_t>& text;
    std::string& primary;
    std::string& alternate;
    int32_t n = 0;
    bool slavoGermanic = false;
};

// The tests run from special to general, and the first that fits returns. Moving the plain "CH" or
// "CC" tests up would hide the exceptions before them.
int32_t Encoder::onC(int32_t p)
{
    // Germanic "ACH" as in "BACHER", but not "ACHI" or "ACHE".
    if (p >= 3 && !vowel(p - 2) && stringAt(p - 1, "ACH") && !is(p + 2, 'I')
        && (!is(p + 2, 'E') || stringAt(p - 2, { "BACHER", "MACHER" }))) {
        add("K");
        return 2;
    }
    if (p == 1 && stringAt(p, "CAESAR")) {
        add("S");
        return 2;
    }
    if (stringAt(p, "CHIA")) {
        add("K");
        return 2;
    }
    if (stringAt(p, "CH")) {
        // "MICHAEL" comes here with p at 3 and gets K, with X as the alternate.
        if (p >= 2 && stringAt(p, "CHAE")) {
            add("K", "X");
        } else if (p == 1
            && (stringAt(p + 1, { "HARAC", "HARIS" }) || stringAt(p + 1, { "HOR", "HYM", "HIA", "HEM" }))
            && !beginsWith({ "CHORE" })) {
            // "CHORUS" is coded K here, while "CHORE" is excluded above and ends as X in the
            // word-start branch.
            add("K"); // Greek roots
        } else if (beginsVanVonOrSch() || stringAt(p - 2, { "ORCHES", "ARCHIT", "ORCHID" })
            || stringAt(p + 2, { "T", "S" })
            || ((stringAt(p - 1, { "A", "O", "U", "E" }) || p == 1)
                && stringAt(p + 2, { "L", "R", "N", "M", "B", "H", "F", "V", "W", " " }))) {
            // "BACH" arrives here: an A stands before the CH and the closing space after it, which
            // the " " in the list matches.
            add("K");
        } else if (p == 1) {
            add("X");
        } else if (beginsWith({ "MC" })) {
            add("K");
        } else {
            add("X", "K");
        }
        return 2;
    }
    if (stringAt(p, "CZ") && !stringAt(p - 2, "WICZ")) {
        add("S", "X");
        return 2;
    }
    if (stringAt(p + 1, "CIA")) {
        add("X");
        return 3;
    }
    // The "MCC" opening is left out so that "MCCLELLAN" falls through to the plain K at the end,
    // which takes both Cs.
    if (stringAt(p, "CC") && !(p == 2 && is(1, 'M'))) {
        if (stringAt(p + 2, { "I", "E", "H" }) && !stringAt(p + 2, "HU")) {
            // "ACCIDENT" and "SUCCEED" sound both Cs and give KS; "BACCI" gives X. The step of 3
            // also passes the letter after the pair.
            if ((p == 2 && is(p - 1, 'A')) || stringAt(p - 1, { "UCCEE", "UCCES" }))
                add("KS");
            else
                add("X");
            return 3;
        }
        add("K");
        return 2;
    }
    if (stringAt(p, { "CK", "CG", "CQ" })) {
        add("K");
        return 2;
    }
    if (stringAt(p, { "CI", "CE", "CY" })) {
        if (stringAt(p, { "CIO", "CIE", "CIA" }))
            add("S", "X");
        else
            add("S");
        return 2;
    }
    add("K");
    // Passes a space and the hard letter after it, so "MAC CAFFREY" gives one K for both Cs.
    if (stringAt(p + 1, { " C", " Q", " G" }))
        return 3;
    // Before "CE" or "CI" the step stays 1, so that the second C is read by itself and can become
    // S.
    if (stringAt(p + 1, { "C", "K", "Q" }) && !stringAt(p + 1, { "CE", "CI" }))
        return 2;
    return 1;
}

int32_t Encoder::onG(int32_t p)
{
    if (is(p + 1, 'H')) {
        // GH after a consonant is hard, as in "BURGH". The vowel cases below depend on this test
        // coming first.
        if (p >= 2 && !vowel(p - 1)) {
            add("K");
        } else if (p == 1) {
            add(is(p + 2, 'I') ? "J" : "K");
        } else if (stringAt(p - 2, { "B", "H", "D" }) || stringAt(p - 3, { "B", "H", "D" })
            || stringAt(p - 4, { "B", "H" })) {
            // silent, as in "HUGH" or "BOUGH"
        } else if (p >= 4 && is(p - 1, 'U') && stringAt(p - 3, { "C", "G", "L", "R", "T" })) {
            // "LAUGH" has its G at 4, a U at 3 and an L at 1, so it gives F.
            add("F"); // "LAUGH", "COUGH"
        } else if (!is(p - 1, 'I')) {
            add("K");
        }
        return 2;
    }
    if (is(p + 1, 'N')) {
        // "AGNES" gets KN with N as the alternate. Elsewhere the two change places, except before
        // "EY", as in "CAGNEY", or in a Slavo-Germanic word, where both keys get KN.
        if (p == 2 && vowel(1) && !slavoGermanic)
            add("KN", "N");
        else if (!stringAt(p + 2, "EY") && !slavoGermanic)
            add("N", "KN");
        else
            add("KN");
        return 2;
    }
    if (stringAt(p + 1, "LI") && !slavoGermanic) {
        add("KL", "L");
        return 2;
    }
    if (p == 1
        && (is(p + 1, 'Y')
            || stringAt(p + 1, { "ES", "EP", "EB", "EL", "EY", "IB", "IL", "IN", "IE", "EI", "ER" }))) {
        add("K", "J");
        return 2;
    }
    // "BURGER" gets K first and J second. "DANGER" is excluded here and reaches the next test,
    // which gives the same codes the other way round.
    if ((stringAt(p + 1, "ER") || is(p + 1, 'Y')) && !beginsWith({ "DANGER", "RANGER", "MANGER" })
        && !stringAt(p - 1, { "E", "I" }) && !stringAt(p - 1, { "RGY", "OGY" })) {
        add("K", "J");
        return 2;
    }
    if (stringAt(p + 1, { "E", "I", "Y" }) || stringAt(p - 1, { "AGGI", "OGGI" })) {
        if (beginsVanVonOrSch() || stringAt(p + 1, "ET"))
            add("K");
        else if (stringAt(p + 1, "IER "))
            add("J");
        else
            add("J", "K");
        return 2;
    }
    add("K");
    return is(p + 1, 'G') ? 2 : 1;
}

int32_t Encoder::onJ(int32_t p)
{
    if (stringAt(p, "JOSE") || beginsWith({ "SAN " })) {
        // The space at p + 4 means that the first word is just "JOSE", which gets H in both keys;
        // "JOSEPH" gets J with H as the alternate.
        if ((p == 1 && is(p + 4, ' ')) || beginsWith({ "SAN " }))
            add("H");
        else
            add("J", "H");
        return 1;
    }
    if (p == 1) {
        add("J", "A");
    } else if (vowel(p - 1) && !slavoGermanic && (is(p + 1, 'A') || is(p + 1, 'O'))) {
        add("J", "H");
    } else if (p == n) {
        // A final J may be silent, so the alternate key gets nothing.
        add("J", "");
    } else if (!stringAt(p + 1, { "L", "T", "K", "S", "N", "M", "B", "Z" })
        && !stringAt(p - 1, { "S", "K", "L" })) {
        add("J");
    }
    return is(p + 1, 'J') ? 2 : 1;
}

int32_t Encoder::onL(int32_t p)
{
    // In "CABRILLO" n is 8 and the first L is at 6, which is n - 2, with "ILLO" starting at 5.
    // "GALLEGOS" passes by the second test, through its ending "OS" and the "ALLE" at 2.
    if (is(p + 1, 'L')) {
        // Spanish "-ILLO", "-ILLA", "-ALLE": the alternate key drops the L.
        if ((p == n - 2 && stringAt(p - 1, { "ILLO", "ILLA", "ALLE" }))
            || ((stringAt(n - 1, { "AS", "OS" }) || stringAt(n, { "A", "O" })) && stringAt(p - 1, "ALLE")))
            add("L", "");
        else
            add("L");
        return 2;
    }
    add("L");
    return 1;
}

int32_t Encoder::onS(int32_t p)
{
    if (stringAt(p - 1, { "ISL", "YSL" }))
        return 1; // silent, as in "ISLAND"
    if (p == 1 && stringAt(p, "SUGAR")) {
        add("X", "S");
        return 1;
    }
    if (stringAt(p, "SH")) {
        // Germanic name parts keep a plain S before the H, as in "HEIM" or "HOLZ".
        add(stringAt(p + 1, { "HEIM", "HOEK", "HOLM", "HOLZ" }) ? "S" : "X");
        return 2;
    }
    if (stringAt(p, { "SIO", "SIA" }) || stringAt(p, "SIAN")) {
        if (slavoGermanic)
            add("S");
        else
            add("S", "X");
        return 3;
    }
    // Lets "SMITH" meet its Germanic relatives: its keys are SM0 and XMT, the second starting like
    // that of "SCHMIDT".
    if ((p == 1 && stringAt(p + 1, { "M", "N", "L", "W" })) || stringAt(p + 1, "Z")) {
        add("S", "X");
        return stringAt(p + 1, "Z") ? 2 : 1;
    }
    if (stringAt(p, "SC")) {
        if (is(p + 2, 'H')) {
            // "SCHOOL" gives SK in both keys, while "SCHERMERHORN" gives X with SK as the
            // alternate.
            if (stringAt(p + 3, { "OO", "ER", "EN", "UY", "ED", "EM" })) {
                if (stringAt(p + 3, { "ER", "EN" }))
                    add("X", "SK");
                else
                    add("SK");
            } else if (p == 1 && !vowel(4) && !is(4, 'W')) {
                add("X", "S");
            } else {
                add("X");
            }
        } else if (stringAt(p + 2, { "I", "E", "Y" })) {
            add("S");
        } else {
            add("SK");
        }
        // All the SC branches take three positions, so the character after SC is used only to
        // choose the code and adds none of its own.
        return 3;
    }
    if (p == n && stringAt(p - 2, { "AI", "OI" }))
        add("", "S"); // French, as in "BOIS"
    else
        add("S");
    return stringAt(p + 1, { "S", "Z" }) ? 2 : 1;
}

int32_t Encoder::onT(int32_t p)
{
    if (stringAt(p, "TION")) {
        add("X");
        return 3;
    }
    if (stringAt(p, { "TIA", "TCH" })) {
        add("X");
        return 3;
    }
    // The code 0 is the digit zero and stands for the "th" sound. "MATTHEW" matches "TTH" and
    // moves on by 2 to the H, which adds nothing because a T stands before it.
    if (stringAt(p, "TH") || stringAt(p, "TTH")) {
        if (stringAt(p + 2, { "OM", "AM" }) || beginsVanVonOrSch())
            add("T");
        else
            add("0", "T");
        return 2;
    }
    add("T");
    return stringAt(p + 1, { "T", "D" }) ? 2 : 1;
}

int32_t Encoder::onW(int32_t p)
{
    if (stringAt(p, "WR")) {
        add("R");
        return 2;
    }
    // There is no return here: a W at the start still goes through the tests below, which may add
    // more codes.
    if (p == 1 && (vowel(p + 1) || stringAt(p, "WH"))) {
        if (vowel(p + 1))
            add("A", "F");
        else
            add("A");
    }
    if ((p == n && vowel(p - 1)) || stringAt(p - 1, { "EWSKI", "EWSKY", "OWSKI", "OWSKY" })
        || beginsWith({ "SCH" })) {
        add("", "F");
        return 1;
    }
    if (stringAt(p, { "WICZ", "WITZ" })) {
        // "FILIPOWICZ" has its W at 7; the step of 4 passes the whole ending and finishes the
        // word.
        add("TS", "FX");
        return 4;
    }
    return 1;
}

void Encoder::Run()
{
    // An empty word leaves both keys empty.
    if (n < 1)
        return;
    int32_t p = 1;
    // The first letter of these pairs is silent, so "KNIGHT" starts at its N.
    if (beginsWith({ "GN", "KN", "PN", "WR", "PS" }))
        p = 2;
    if (is(1, 'X')) {
        add("S");
        p = 2;
    }
    // A step may carry p past n, which just ends the loop; the rules' own look-ahead is bounded by
    // the helpers.
    while (p <= n) {
        const char32_t c = text[static_cast<size_t>(p)];
        int32_t step = 1;
        switch (c) {
        case U'A':
        case U'E':
        case U'I':
        case U'O':
        case U'U':
        case U'Y':
            // Vowels are coded only at position 1, all as A, so later ones do not affect a match.
            if (p == 1)
                add("A");
            break;
        case U'B':
            add("P");
            step = is(p + 1, 'B') ? 2 : 1;
            break;
        case U'\u00C7': // C with cedilla
            add("S");
            break;
        case U'C':
            step = onC(p);
            break;
        case U'D':
            if (stringAt(p, "DG")) {
                // "EDGE" gives J and passes the E as well; "EDGAR" gives TK and leaves the A to be
                // read next.
                if (stringAt(p + 2, { "I", "E", "Y" })) {
                    add("J");
                    step = 3;
                } else {
                    add("TK");
                    step = 2;
                }
            } else if (stringAt(p, { "DT", "DD" })) {
                add("T");
                step = 2;
            } else {
                add("T");
            }
            break;
        case U'F':
            add("F");
            step = is(p + 1, 'F') ? 2 : 1;
            break;
        case U'G':
            step = onG(p);
            break;
        case U'H':
            if ((p == 1 || vowel(p - 1)) && vowel(p + 1)) {
                add("H");
                // The vowel after the H can be passed too, since it is not at position 1 and would
                // add nothing.
                step = 2;
            }
            break;
        case U'J':
            step = onJ(p);
            break;
        case U'K':
            add("K");
            step = is(p + 1, 'K') ? 2 : 1;
            break;
        case U'L':
            step = onL(p);
            break;
        case U'M':
            add("M");
            // Passes a silent B: "DUMB" has its M at 3 and its B at n, and "PLUMBER" has "ER"
            // after the B.
            step = ((stringAt(p - 1, "UMB") && (p + 1 == n || stringAt(p + 2, "ER"))) || is(p + 1, 'M')) ? 2
                                                                                                         : 1;
            break;
        case U'N':
            add("N");
            step = is(p + 1, 'N') ? 2 : 1;
            break;
        case U'\u00D1': // N with tilde
            add("N");
            break;
        case U'P':
            if (is(p + 1, 'H')) {
                add("F");
                step = 2;
            } else {
                add("P");
                // A B after P is passed as well, so "CAMPBELL" gives one P for the pair.
                step = stringAt(p + 1, { "P", "B" }) ? 2 : 1;
            }
            break;
        case U'Q':
            add("K");
            step = is(p + 1, 'Q') ? 2 : 1;
            break;
        case U'R':
            // "HOCHMEIER" also ends in "IER", but the "ME" at p - 4 marks it as not French and
            // keeps its R in both keys.
            if (p == n && !slavoGermanic && stringAt(p - 2, "IE") && !stringAt(p - 4, { "ME", "MA" }))
                add("", "R"); // French, as in "ROGIER"
            else
                add("R");
            step = is(p + 1, 'R') ? 2 : 1;
            break;
        case U'S':
            step = onS(p);
            break;
        case U'T':
            step = onT(p);
            break;
        case U'V':
            add("F");
            step = is(p + 1, 'V') ? 2 : 1;
            break;
        case U'W':
            step = onW(p);
            break;
        case U'X':
            // A final X is silent after these French endings, as in "BREAUX".
            if (!(p == n && (stringAt(p - 3, { "IAU", "EAU" }) || stringAt(p - 2, { "AU", "OU" }))))
                add("KS");
            step = stringAt(p + 1, { "C", "X" }) ? 2 : 1;
            break;
        case U'Z':
            if (is(p + 1, 'H')) {
                add("J");
                step = 2;
            } else {
                // "PIZZA" matches "ZA" after its first Z and gets S with TS as the alternate; the
                // step of 2 then passes the second Z.
                if (stringAt(p + 1, { "ZO", "ZI", "ZA" }) || (slavoGermanic && p >= 2 && !is(p - 1, 'T')))
                    add("S", "TS");
                else
                    add("S");
                step = is(p + 1, 'Z') ? 2 : 1;
            }
            break;
        default:
            break; // digits, punctuation, spaces and other letters give nothing
        }
        p += step;
    }
}

} // namespace

void Metaphone(const QString& word, QString& primary, QString& alternate)
{
    // The keys are built in local strings and copied out at the end, so word may be the same
    // object as primary or alternate.
    std::string primaryKey;
    std::string alternateKey;
    MetaphoneKeys(word, primaryKey, alternateKey);
    primary = QString::fromLatin1(primaryKey);
    alternate = QString::fromLatin1(alternateKey);
}

void MetaphoneKeys(QStringView word, std::string& primary, std::string& alternate)
{
    // The prepared text of one word at a time per thread: a class's answers reuse one buffer.
    thread_local std::vector<char32_t> buffer;
    // The encoder only appends, so keys left from an earlier word must be cleared first. The two
    // strings must be different objects, or their codes would mix.
    primary.clear();
    alternate.clear();
    Encoder encoder(word, buffer, primary, alternate);
    encoder.Run();
    // A very long word's buffer is not kept for the rest of the thread's life.
    if (buffer.capacity() > 4096)
        std::vector<char32_t>().swap(buffer);
}

// Positions are 1-based and count code points, not UTF-16 units; one outside the text answers
// false. The text is decoded anew on each call.
bool MIsVowel(const QString& text, int32_t position)
{
    if (position < 1)
        return false;
    const std::vector<char32_t> points = CodePoints(text);
    if (static_cast<size_t>(position) > points.size())
        return false;
    return isVowelCharacter(points[static_cast<size_t>(position) - 1]);
}

bool MStringAt(
    const QString& text, int32_t start, int32_t length, std::initializer_list<QStringView> alternatives)
{
    if (start < 1)
        return false;
    const std::vector<char32_t> points = CodePoints(text);
    std::vector<char32_t> piece;
    if (static_cast<size_t>(start) > points.size()) {
        // Past the end the text reads as a single space, as it does in the encoder, so an
        // alternative of " " matches there.
        piece.push_back(U' ');
    } else {
        const size_t first = static_cast<size_t>(start) - 1;
        const size_t available = points.size() - first;
        const size_t wanted = length < 0 ? 0 : static_cast<size_t>(length);
        // The piece is cut at the end of the text: "AB" from 2 with length 3 gives "B". A negative
        // length gives an empty piece.
        piece.assign(points.begin() + static_cast<std::ptrdiff_t>(first),
            points.begin() + static_cast<std::ptrdiff_t>(first + std::min(wanted, available)));
    }
    for (const QStringView alternative : alternatives) {
        // The whole piece must be equal, so with length 3 the alternative "CH" does not match
        // "CHA".
        if (CodePoints(alternative) == piece)
            return true;
    }
    return false;
}

} // namespace StringFunctions
