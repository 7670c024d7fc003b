/*
 * Interprets the escapes of an RTF text: control words, control symbols and hexadecimal bytes.
 * HandleControlSequence takes one sequence from the buffer, turns its word into an RTFControlWord
 * and offers it to the document, formatting and character handlers in that order until one accepts
 * it. Document words fill the tables of RTFDoc, formatting words change the group's RTFAttributes
 * and end the current run, and characters join that run. The first half of a surrogate pair is
 * held in the group between calls, so the code here settles it before it adds other text.
 */
#include "rtfhtml/RTFAttributes.h"
#include "rtfhtml/RTFCharacterBuffer.h"
#include "rtfhtml/RTFDoc.h"
#include "rtfhtml/RTFGroup.h"
#include "rtfhtml/RTFRun.h"
#include "rtfhtml/SymbolFontCharacters.h"
#include "util/Val.h"

#include <string_view>
#include <unordered_map>
#include <utility>

// Words that differ only in the data they carry share one value: the font families FontFamily, the
// special characters NamedCharacter. Their handlers therefore need the word's text as well.
enum class RTFControlWord : uint8_t
{
    Unknown,
    // Document, font table and colour table.
    Ansi,
    Mac,
    Pc,
    Pca,
    AnsiCpg,
    FontTbl,
    ColorTbl,
    Red,
    Green,
    Blue,
    F,
    FontFamily,
    FAlt,
    FCharset,
    Cpg,
    Deff,
    // Character and paragraph formatting.
    Info,
    Stylesheet,
    Plain,
    B,
    I,
    Ul,
    UlNone,
    Uc,
    Cf,
    Fs,
    Ql,
    Qj,
    Qc,
    Qr,
    Sub,
    Super,
    Up,
    Dn,
    NoSuperSub,
    Par,
    Pard,
    // Characters.
    U,
    NamedCharacter,
};

namespace {

// The match is exact and case-sensitive. The table is built on the first call and its keys view
// string literals, which live as long as the program. A new named character needs an entry here
// and a line in GetCharacter.
RTFControlWord rtfLookUpControlWord(QStringView word)
{
    using W = RTFControlWord;
    static const std::unordered_map<std::u16string_view, RTFControlWord> words = {
        { u"ansi", W::Ansi },
        { u"mac", W::Mac },
        { u"pc", W::Pc },
        { u"pca", W::Pca },
        { u"ansicpg", W::AnsiCpg },
        { u"fonttbl", W::FontTbl },
        { u"colortbl", W::ColorTbl },
        { u"red", W::Red },
        { u"green", W::Green },
        { u"blue", W::Blue },
        { u"f", W::F },
        { u"fnil", W::FontFamily },
        { u"froman", W::FontFamily },
        { u"fswiss", W::FontFamily },
        { u"fmodern", W::FontFamily },
        { u"fscript", W::FontFamily },
        { u"fdecor", W::FontFamily },
        { u"ftech", W::FontFamily },
        { u"fbidi", W::FontFamily },
        { u"falt", W::FAlt },
        { u"fcharset", W::FCharset },
        { u"cpg", W::Cpg },
        { u"deff", W::Deff },
        { u"info", W::Info },
        { u"stylesheet", W::Stylesheet },
        { u"plain", W::Plain },
        { u"b", W::B },
        { u"i", W::I },
        { u"ul", W::Ul },
        { u"ulnone", W::UlNone },
        { u"uc", W::Uc },
        { u"cf", W::Cf },
        { u"fs", W::Fs },
        { u"ql", W::Ql },
        { u"qj", W::Qj },
        { u"qc", W::Qc },
        { u"qr", W::Qr },
        { u"sub", W::Sub },
        { u"super", W::Super },
        { u"up", W::Up },
        { u"dn", W::Dn },
        { u"nosupersub", W::NoSuperSub },
        { u"par", W::Par },
        { u"pard", W::Pard },
        { u"u", W::U },
        { u"emdash", W::NamedCharacter },
        { u"endash", W::NamedCharacter },
        { u"emspace", W::NamedCharacter },
        { u"enspace", W::NamedCharacter },
        { u"bullet", W::NamedCharacter },
        { u"lquote", W::NamedCharacter },
        { u"rquote", W::NamedCharacter },
        { u"ldblquote", W::NamedCharacter },
        { u"rdblquote", W::NamedCharacter },
        { u"tab", W::NamedCharacter },
    };
    // Views the word's own UTF-16 units, so a lookup copies no text.
    const auto found = words.find(std::u16string_view(word.utf16(), static_cast<std::size_t>(word.size())));
    return found == words.end() ? W::Unknown : found->second;
}

// "On unless 0": only the exact parameter "0" switches a flag off.
bool rtfFlagValue(QStringView parameter)
{
    // An empty parameter differs from "0" too, so a bare \b switches bold on, as \b1 does.
    return parameter != u"0";
}

// Takes an int32_t so that CharacterBuffer::kEnd (-1) can be passed straight in: it lies in none
// of the ranges and answers -1 like any other non-digit.
int rtfHexDigitValue(int32_t character)
{
    if (character >= u'0' && character <= u'9')
        return character - u'0';
    if (character >= u'a' && character <= u'f')
        return character - u'a' + 10;
    if (character >= u'A' && character <= u'F')
        return character - u'A' + 10;
    return -1;
}

// The two characters after "\'" read as a leading hexadecimal number: "e9" is 0xE9, "4z" is 4,
// anything that starts with no hexadecimal digit (the end of the text included) is 0.
uint8_t rtfEscapedByteValue(int32_t first, int32_t second)
{
    const int high = rtfHexDigitValue(first);
    if (high < 0)
        return 0;
    const int low = rtfHexDigitValue(second);
    return static_cast<uint8_t>(low < 0 ? high : high * 16 + low);
}

// A character decoded from a byte, the bytes of a double-byte character joined: a lead byte
// followed by another escape, or by a plain character that can be a trail byte, makes one
// character when the encoding has one for the pair.
QString rtfDecodeEscapedByte(RTFTextEncoding encoding, uint8_t byte, CharacterBuffer& buffer)
{
    // A byte below 0x80 never starts a pair, even in a double-byte encoding.
    if (RTFTextDecoding::IsDoubleByte(encoding) && byte >= 0x80) {
        const QStringView rest = buffer.Remaining();
        // The next escape is only looked at here. Were it consumed before the pair is known to
        // exist, its byte would be lost whenever the pair has no character.
        if (rest.size() >= 4 && rest.at(0) == u'\\' && rest.at(1) == u'\''
            && rtfHexDigitValue(rest.at(2).unicode()) >= 0 && rtfHexDigitValue(rest.at(3).unicode()) >= 0) {
            const uint8_t trail = rtfEscapedByteValue(rest.at(2).unicode(), rest.at(3).unicode());
            if (const char32_t pair = RTFTextDecoding::CharacterForPair(encoding, byte, trail)) {
                // Takes the backslash, the apostrophe and the two digits that were just read
                // ahead.
                for (int i = 0; i < 4; ++i)
                    buffer.GetNext();
                return QString::fromUcs4(&pair, 1);
            }
        } else if (!rest.isEmpty() && rest.at(0) >= u'\x40' && rest.at(0) <= u'\x7e' && rest.at(0) != u'\\'
            && rest.at(0) != u'{' && rest.at(0) != u'}') {
            // The backslash and the braces are excluded above although they lie between 0x40 and
            // 0x7E: standing raw they are RTF syntax, and taking a brace as a trail byte would
            // upset the nesting.
            const uint8_t trail = static_cast<uint8_t>(rest.at(0).unicode());
            if (const char32_t pair = RTFTextDecoding::CharacterForPair(encoding, byte, trail)) {
                buffer.GetNext();
                return QString::fromUcs4(&pair, 1);
            }
        }
    }
    // A single-byte encoding, or no pair: this byte becomes a character alone and what follows
    // stays in the buffer.
    return QString(QChar(RTFTextDecoding::CharacterForByte(encoding, byte)));
}

} // namespace

// Answers true when the word is dealt with, false to pass it on to ApplyFormatControl. These words
// leave currentRun as it is, so they do not split the text around them.
bool RTFGroup::ApplyDocumentControl(RTFDoc& doc, RTFAttributes& attributes, RTFControlWord word,
    QStringView wordText, QStringView parameter, CharacterBuffer& buffer)
{
    switch (word) {
    case RTFControlWord::Ansi:
        doc.Encoding = RTFTextEncoding::Windows1252;
        return true;
    case RTFControlWord::Mac:
        doc.Encoding = RTFTextEncoding::MacRoman;
        return true;
    case RTFControlWord::Pc:
        doc.Encoding = RTFTextEncoding::Dos437;
        return true;
    case RTFControlWord::Pca:
        doc.Encoding = RTFTextEncoding::Dos850;
        return true;
    case RTFControlWord::AnsiCpg: {
        const RTFTextEncoding encoding = GetEncodingFromCodePage(ParameterValue(parameter));
        // An unlisted code page keeps the encoding chosen earlier: after \ansi\ansicpg65001 the
        // document still reads as Windows1252.
        if (encoding != RTFTextEncoding::None)
            doc.Encoding = encoding;
        return true;
    }
    case RTFControlWord::FontTbl:
        attributes.IsFontTable = true;
        return true;
    case RTFControlWord::ColorTbl:
        attributes.IsColorTable = true;
        return true;
    case RTFControlWord::Red:
        doc.ColorTable.Value(attributes.LastColorDefNumber).Red = ParameterValue(parameter);
        return true;
    case RTFControlWord::Green:
        doc.ColorTable.Value(attributes.LastColorDefNumber).Green = ParameterValue(parameter);
        return true;
    case RTFControlWord::Blue:
        doc.ColorTable.Value(attributes.LastColorDefNumber).Blue = ParameterValue(parameter);
        return true;
    case RTFControlWord::F:
        // Outside the font table the same word selects a font, which is formatting.
        if (!attributes.IsFontTable)
            return false;
        // Selects the entry that the following family, charset and name characters write to: after
        // \f2, \fswiss sets the family of entry 2.
        attributes.LastFontDefNumber = ParameterValue(parameter);
        return true;
    case RTFControlWord::FontFamily:
        // Drops the leading "f", so "fswiss" is stored as "swiss", the form RTFDoc::GetFont
        // compares with. "nil" matches no family there and gives no substitute font.
        doc.FontTable.Value(attributes.LastFontDefNumber).Family = wordText.mid(1).toString();
        return true;
    case RTFControlWord::FAlt: {
        // The rest of the group is the alternative name, stored as it stands.
        QString name;
        // Characters from 0x80 up are already Unicode and are kept. Narrowed to a byte they would
        // change: U+0416 would become 0x16.
        for (const QChar c : buffer.TakeRest())
            name += c.unicode() < 0x80
                ? QChar(RTFTextDecoding::CharacterForByte(doc.Encoding, static_cast<uint8_t>(c.unicode())))
                : c;
        doc.FontTable.Value(attributes.LastFontDefNumber).AltName = name;
        return true;
    }
    case RTFControlWord::FCharset:
        // \fcharset and \cpg write the same field, so the later one wins, even when its number is
        // unlisted and gives None.
        doc.FontTable.Value(attributes.LastFontDefNumber).Encoding
            = GetEncodingFromCharset(ParameterValue(parameter));
        return true;
    case RTFControlWord::Cpg:
        doc.FontTable.Value(attributes.LastFontDefNumber).Encoding
            = GetEncodingFromCodePage(ParameterValue(parameter));
        return true;
    case RTFControlWord::Deff:
        // Set in both places: the current state uses the font at once, and ClearCharacter takes it
        // from the document at each later \plain.
        attributes.FontID = ParameterValue(parameter);
        doc.DefaultFontID = attributes.FontID;
        return true;
    default:
        return false;
    }
}

// Answers true for each word it knows, whether or not the value changed, and the caller then ends
// the current run. It relies on ApplyDocumentControl having gone first, so \f here always selects
// a font for text.
bool RTFGroup::ApplyFormatControl(
    RTFAttributes& attributes, RTFDoc& doc, RTFControlWord word, QStringView parameter, CharacterBuffer&)
{
    // Raised and lowered text grows by five thirds each time; the size saturates instead of
    // overflowing however often it is raised.
    constexpr double kRaisedSizeFactor = 1.6666666666666667;
    switch (word) {
    case RTFControlWord::Info:
    case RTFControlWord::Stylesheet:
        // Their contents are data about the document, not text to show. The flag stays in this
        // group's state and so ends with the group.
        attributes.Ignore = true;
        return true;
    case RTFControlWord::Plain:
        attributes.ClearCharacter(doc);
        return true;
    case RTFControlWord::B:
        attributes.Bold = rtfFlagValue(parameter);
        return true;
    case RTFControlWord::I:
        attributes.Italic = rtfFlagValue(parameter);
        return true;
    case RTFControlWord::Ul:
        attributes.Underline = rtfFlagValue(parameter);
        return true;
    case RTFControlWord::UlNone:
        attributes.Underline = false;
        return true;
    case RTFControlWord::Uc:
        attributes.UnicodeByteLength = ParameterValue(parameter);
        return true;
    case RTFControlWord::Cf:
        attributes.ColorID = ParameterValue(parameter);
        return true;
    case RTFControlWord::F:
        attributes.FontID = ParameterValue(parameter);
        return true;
    case RTFControlWord::Fs:
        // The parameter counts half points: \fs24 gives 12, and the odd \fs25 is cut down to 12 as
        // well.
        attributes.TextSize = ParameterValue(parameter) / 2;
        return true;
    case RTFControlWord::Ql:
    case RTFControlWord::Qj:
        attributes.PAlignment = 0;
        return true;
    case RTFControlWord::Qc:
        attributes.PAlignment = 1;
        return true;
    case RTFControlWord::Qr:
        attributes.PAlignment = 2;
        return true;
    case RTFControlWord::Sub:
        attributes.Subscript = rtfFlagValue(parameter);
        return true;
    case RTFControlWord::Super:
        attributes.Superscript = rtfFlagValue(parameter);
        return true;
    case RTFControlWord::Up:
        attributes.Superscript = true;
        // Each raise works on the size already reached: 12 becomes 20, and a second raise makes
        // that 33.
        attributes.TextSize = ToInt32(attributes.TextSize * kRaisedSizeFactor);
        return true;
    case RTFControlWord::Dn:
        attributes.Subscript = true;
        attributes.TextSize = ToInt32(attributes.TextSize * kRaisedSizeFactor);
        return true;
    case RTFControlWord::NoSuperSub:
        attributes.Subscript = false;
        attributes.Superscript = false;
        return true;
    case RTFControlWord::Par:
        // Comes before the line break so that the replacement for a lone first half stands in the
        // paragraph it was written in. The break itself belongs to the run it closes, and the true
        // answer makes the next paragraph start another run.
        FlushPendingSurrogate(attributes, doc);
        AppendToRun(attributes, u"\r\n");
        return true;
    case RTFControlWord::Pard:
        attributes.ClearParagraph();
        return true;
    default:
        return false;
    }
}

// The last handler asked. Its answer is not used by HandleControlSequence, so an unknown word
// simply has no effect. The characters join the current run, as no formatting has changed.
bool RTFGroup::ApplyCharacterControl(RTFAttributes& attributes, RTFDoc& doc, RTFControlWord word,
    QStringView wordText, QStringView parameter, CharacterBuffer& buffer)
{
    switch (word) {
    case RTFControlWord::U:
        // No flush here, unlike for the named characters: this may be the second half that the
        // group is waiting for.
        HandleUnicodeCharacter(attributes, doc, ParameterValue(parameter), buffer);
        return true;
    case RTFControlWord::NamedCharacter:
        FlushPendingSurrogate(attributes, doc);
        AppendToRun(attributes, GetCharacter(wordText));
        return true;
    default:
        return false;
    }
}

// The symbol has already been taken from the buffer. At the end of the text it is kEnd, which
// matches no case and answers false, though the run has been prepared by then.
bool RTFGroup::ApplyControlSymbol(
    RTFAttributes& attributes, int32_t symbol, CharacterBuffer& buffer, RTFDoc& doc)
{
    // Every symbol, known or not, makes sure of a run: a group that holds one stays in the tree.
    PrepareRun(attributes);
    switch (symbol) {
    case u'\\':
    case u'{':
    case u'}': {
        const QChar c(static_cast<char16_t>(symbol));
        AppendToRun(attributes, QStringView(&c, 1));
        return true;
    }
    case u'~':
        AppendToRun(attributes, u"\u00A0");
        return true;
    case u'-':
        // An optional hyphen marks a place where a word may be broken; it is accepted but adds no
        // text.
        return true;
    case u'_':
        // The non-breaking hyphen becomes a plain one and loses its hold on the line.
        AppendToRun(attributes, u"-");
        return true;
    case u'*':
        // Drops the group's text whatever destination follows. Control words still act, since
        // HandleControlSequence does not look at Ignore: in {\*\falt Name} the alternative name is
        // still stored.
        attributes.Ignore = true;
        return true;
    case u'\'':
        HandleHexEscape(attributes, doc, buffer);
        return true;
    case u'\r':
    case u'\n':
        // A backslash before a line end stands for a paragraph break, but unlike \par it leaves
        // the current run open.
        AppendToRun(attributes, u"\r\n");
        return true;
    default:
        return false;
    }
}

// Expects the backslash to be consumed already. An empty word means that a control symbol follows,
// which is still in the buffer and is taken here.
void RTFGroup::HandleControlSequence(CharacterBuffer& buffer, RTFAttributes& attributes, RTFDoc& doc)
{
    QStringView word;
    QStringView parameter;
    GetControlSequence(word, parameter, buffer);
    if (word.isEmpty()) {
        // A symbol is never a second half, so a first half still waiting is alone. Its replacement
        // has to be written before the symbol's own text to keep the order.
        FlushPendingSurrogate(attributes, doc);
        const int32_t symbol = buffer.GetNext();
        ApplyControlSymbol(attributes, symbol, buffer, doc);
        return;
    }
    const RTFControlWord id = rtfLookUpControlWord(word);
    // Must be asked before the format handler: inside the font table \f names the entry being
    // defined, and the format handler would take it as a change of the current font.
    if (ApplyDocumentControl(doc, attributes, id, word, parameter, buffer))
        return;
    if (ApplyFormatControl(attributes, doc, id, parameter, buffer)) {
        // The next character starts a run with the changed state.
        currentRun = nullptr;
        return;
    }
    ApplyCharacterControl(attributes, doc, id, word, parameter, buffer);
}

// Called just after the apostrophe. Two characters are always taken, digits or not; at the end of
// the text GetNext answers kEnd, which counts as no digit.
void RTFGroup::HandleHexEscape(RTFAttributes& attributes, RTFDoc& doc, CharacterBuffer& buffer)
{
    const int32_t first = buffer.GetNext();
    const int32_t second = buffer.GetNext();
    const uint8_t byte = rtfEscapedByteValue(first, second);
    if (attributes.IsFontTable) {
        // Font names are read in the document's character set.
        const QString character = rtfDecodeEscapedByte(doc.Encoding, byte, buffer);
        // Tested only after decoding, because decoding may also consume the second byte's escape.
        // This way the read position moves equally far whether the name is kept or dropped.
        if (!attributes.Ignore)
            HandleFontCharacter(attributes, doc, character);
        return;
    }
    // Text is decoded with the encoding that CurrentEncoding finds for this state, not directly
    // with the document's as above.
    AppendToRun(attributes, rtfDecodeEscapedByte(CurrentEncoding(attributes, doc), byte, buffer));
}

void RTFGroup::HandleUnicodeCharacter(
    RTFAttributes& attributes, RTFDoc& doc, int32_t value, CharacterBuffer& buffer)
{
    // RTF writes code points above 32767 as negative numbers: they count modulo 65536.
    int64_t code = value;
    // In C++ the remainder of a negative number is not positive, hence the addition: -10179 gives
    // 55357. The second remainder turns exact multiples such as -65536 into 0 instead of 65536.
    if (code < 0)
        code = ((code % 65536) + 65536) % 65536;
    // Unicode ends at 0x10FFFF; anything above becomes the replacement character.
    if (code > 0x10FFFF)
        code = 0xFFFD;
    const char32_t codePoint = static_cast<char32_t>(code);
    if (QChar::isHighSurrogate(codePoint)) {
        // Held until the second half arrives, possibly after other control words.
        FlushPendingSurrogate(attributes, doc);
        // Set after the flush, which clears this field. Of two first halves in a row the earlier
        // one thus becomes U+FFFD and the later one waits.
        myPendingHighSurrogate = static_cast<char16_t>(codePoint);
        // Ignored text and font names get no run. myPendingRun then stays null, which tells
        // FlushPendingSurrogate to go through AppendCodePoint.
        if (!attributes.Ignore && !attributes.IsFontTable) {
            // Should no second half come, the replacement goes where the first half was written,
            // in that formatting, even when formatting words come before the proof that it is
            // alone.
            myPendingRunIsNew = currentRun == nullptr;
            // myPendingRunIsNew has to be recorded before this call, which sees to it that
            // currentRun is set; afterwards a new run could not be told from an older one.
            PrepareRun(attributes);
            myPendingRun = currentRun;
        }
    } else if (QChar::isLowSurrogate(codePoint)) {
        if (myPendingHighSurrogate) {
            const char32_t joined
                = QChar::surrogateToUcs4(myPendingHighSurrogate, static_cast<char16_t>(codePoint));
            myPendingHighSurrogate = 0;
            RTFRun* const heldFor = std::exchange(myPendingRun, nullptr);
            // With \b between the halves, currentRun was reset, so this starts a bold run and the
            // run held for the first half remains empty. Without a formatting word both halves
            // meet in the same run, which the test below keeps.
            AppendCodePoint(attributes, doc, joined);
            // The pair went to a run of the formatting its second half was written in; a run made
            // only to hold the first half is then left empty and goes.
            if (heldFor && myPendingRunIsNew && heldFor != currentRun && heldFor->Text.isEmpty())
                RemoveSection(heldFor);
        } else {
            // A second half with no first half before it cannot be a character.
            AppendCodePoint(attributes, doc, 0xFFFD);
        }
    } else {
        FlushPendingSurrogate(attributes, doc);
        // Text in the Symbol font written as Unicode carries the font's own code points.
        const char32_t shown = codePoint >= 0xF020 && codePoint <= 0xF0FF && !attributes.IsFontTable
                && CurrentEncoding(attributes, doc) == RTFTextEncoding::Symbol
            ? SymbolFontCharacters::CharacterForCodePoint(codePoint)
            : codePoint;
        AppendCodePoint(attributes, doc, shown);
    }
    SkipFallback(buffer, attributes.UnicodeByteLength);
}

// Sends a character to the font name being spelled or to the run. Above U+FFFF it consists of two
// UTF-16 units, which stay together in one string.
void RTFGroup::AppendCodePoint(RTFAttributes& attributes, RTFDoc& doc, char32_t codePoint)
{
    // Not QString::fromUcs4, which takes a leading U+FEFF for a byte order mark and drops it.
    const QString character = QStringView(QChar::fromUcs4(codePoint)).toString();
    if (attributes.IsFontTable) {
        if (!attributes.Ignore)
            HandleFontCharacter(attributes, doc, character);
        return;
    }
    AppendToRun(attributes, character);
}

// Writes U+FFFD for a first half whose second half did not come. With nothing held it does
// nothing, so it can be called before any text is added.
void RTFGroup::FlushPendingSurrogate(RTFAttributes& attributes, RTFDoc& doc)
{
    if (!myPendingHighSurrogate)
        return;
    myPendingHighSurrogate = 0;
    // Goes straight to the reserved run, even if formatting words have since reset currentRun. The
    // pointer is cleared along with the half, so it does not outlive the wait.
    if (RTFRun* const heldFor = std::exchange(myPendingRun, nullptr)) {
        heldFor->Text += QChar(0xFFFD);
        return;
    }
    // No run was reserved, so the replacement follows the state passed in: into the font name, or
    // nowhere if that is ignored.
    AppendCodePoint(attributes, doc, 0xFFFD);
}

// Finds the section by address; one that is not in the list changes nothing. The list gives up its
// hold on it, so the caller must not use the pointer afterwards.
void RTFGroup::RemoveSection(const RTFSection* section)
{
    for (auto it = Sections.begin(); it != Sections.end(); ++it) {
        if (it->get() == section) {
            Sections.erase(it);
            return;
        }
    }
}

// With a count of 2, "\'e9?x" loses the escape and the question mark and leaves "x". A count of
// zero or less skips nothing.
void RTFGroup::SkipFallback(CharacterBuffer& buffer, int32_t count)
{
    // As RTF counts them: an escape, a control word with its parameter, or a control symbol is
    // one unit; line ends are no text and count for nothing; a brace ends the fallback early.
    for (int32_t left = count; left > 0 && !buffer.IsEOF();) {
        const int32_t next = buffer.Lookahead();
        // The brace is left in the buffer, because the group structure still depends on it.
        if (next == u'{' || next == u'}')
            return;
        buffer.GetNext();
        if (next == u'\r' || next == u'\n')
            continue;
        if (next == u'\\') {
            if (buffer.Lookahead() == u'\'') {
                // Apostrophe and two digits; with the backslash taken above, the whole escape
                // costs one unit.
                buffer.GetNext();
                buffer.GetNext();
                buffer.GetNext();
            } else if (IsLetter(buffer.Lookahead())) {
                QStringView word;
                QStringView parameter;
                // The word is read only to move past it and is not applied, so a \par in the
                // fallback adds no line break.
                GetControlSequence(word, parameter, buffer);
            } else {
                // The symbol goes with its backslash, so an escaped brace counts as one unit and
                // does not end the fallback.
                buffer.GetNext();
            }
        }
        --left;
    }
}

// Builds the entry's name piece by piece as characters arrive. The name stays unset until the
// first one, which RTFDoc::GetFont takes as having no name. Callers test Ignore beforehand.
void RTFGroup::HandleFontCharacter(RTFAttributes& attributes, RTFDoc& doc, QStringView character)
{
    RTFFontEntry& entry = doc.FontTable.Value(attributes.LastFontDefNumber);
    if (entry.Name)
        *entry.Name += character;
    else
        entry.Name = character.toString();
}

// Simplifies some characters: em and en spaces both become a no-break space, and curly quotes
// become straight ones. An unlisted word gives a null string, which adds no text.
QString RTFGroup::GetCharacter(QStringView word)
{
    if (word == u"emdash")
        return QStringLiteral("\u2014");
    if (word == u"endash")
        return QStringLiteral("\u2013");
    if (word == u"emspace" || word == u"enspace")
        return QStringLiteral("\u00A0");
    if (word == u"bullet")
        return QStringLiteral("\u2022");
    if (word == u"lquote" || word == u"rquote")
        return QStringLiteral("'");
    if (word == u"ldblquote" || word == u"rdblquote")
        return QStringLiteral("\"");
    if (word == u"tab")
        return QStringLiteral("\t");
    return QString();
}

// None means that there is no table for the number. The callers treat it differently: \ansicpg
// then keeps the document's encoding, while \cpg stores None in the font entry.
RTFTextEncoding RTFGroup::GetEncodingFromCodePage(int32_t codePage)
{
    switch (codePage) {
    case 437:
        return RTFTextEncoding::Dos437;
    case 737:
        return RTFTextEncoding::Dos737;
    case 819:
        return RTFTextEncoding::Latin1;
    // Both numbers are read with the same table.
    case 850:
    case 858:
        return RTFTextEncoding::Dos850;
    case 852:
        return RTFTextEncoding::Dos852;
    case 855:
        return RTFTextEncoding::Dos855;
    case 857:
        return RTFTextEncoding::Dos857;
    case 860:
        return RTFTextEncoding::Dos860;
    case 861:
        return RTFTextEncoding::Dos861;
    case 863:
        return RTFTextEncoding::Dos863;
    case 865:
        return RTFTextEncoding::Dos865;
    case 866:
        return RTFTextEncoding::Dos866;
    case 1088:
        return RTFTextEncoding::DosKorean949;
    case 10000:
        return RTFTextEncoding::MacRoman;
    case 10007:
        return RTFTextEncoding::MacCyrillic;
    case 10029:
        return RTFTextEncoding::MacCentralEuropean;
    case 1250:
        return RTFTextEncoding::Windows1250;
    case 1251:
        return RTFTextEncoding::Windows1251;
    case 1252:
        return RTFTextEncoding::Windows1252;
    case 1253:
        return RTFTextEncoding::Windows1253;
    case 1254:
        return RTFTextEncoding::Windows1254;
    case 1255:
        return RTFTextEncoding::Windows1255;
    case 1256:
        return RTFTextEncoding::Windows1256;
    case 1257:
        return RTFTextEncoding::Windows1257;
    case 1258:
        return RTFTextEncoding::Windows1258;
    default:
        return RTFTextEncoding::None;
    }
}

// Charsets that correspond to a Windows code page go through GetEncodingFromCodePage, so that
// mapping is kept in one place: 204 leads to 1251 and then to Windows1251.
RTFTextEncoding RTFGroup::GetEncodingFromCharset(int32_t charset)
{
    switch (charset) {
    case 0:
        return GetEncodingFromCodePage(1252);
    case 77:
        return RTFTextEncoding::MacRoman;
    // The double-byte sets are named directly, as the code page switch has no case for them.
    case 134:
        return RTFTextEncoding::GB2312;
    case 136:
        return RTFTextEncoding::Big5;
    case 161:
        return GetEncodingFromCodePage(1253);
    case 162:
        return GetEncodingFromCodePage(1254);
    case 163:
        return GetEncodingFromCodePage(1258);
    case 177:
        return GetEncodingFromCodePage(1255);
    case 178:
        return GetEncodingFromCodePage(1256);
    case 186:
        return GetEncodingFromCodePage(1257);
    case 204:
        return GetEncodingFromCodePage(1251);
    case 222:
        return GetEncodingFromCodePage(874);
    case 238:
        return GetEncodingFromCodePage(1250);
    case 2:
        // This value makes HandleUnicodeCharacter translate code points from 0xF020 to 0xF0FF.
        return RTFTextEncoding::Symbol;
    default:
        return RTFTextEncoding::None;
    }
}
