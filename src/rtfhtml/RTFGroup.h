#pragma once

#include "rtfhtml/RTFSection.h"
#include "rtfhtml/RTFTextEncoding.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <memory>
#include <vector>

class CharacterBuffer;
class FormattedText;
class RTFAttributes;
class RTFDoc;
class RTFRun;

// The control words the reader knows, looked up once per word.
enum class RTFControlWord : uint8_t;

// One brace group of an RTF text (the root group is the whole text), parsed by its constructor
// into runs of equally formatted text and the groups inside it that produced anything.
class RTFGroup : public RTFSection
{
public:
    // Groups nested deeper than this below the root are read as part of the deepest allowed
    // one: their braces are dropped and what they say holds to the end of that group. Real
    // documents stay far below it; it bounds the reader's stack and the rescans of deep text.
    static constexpr int32_t kMaxGroupDepth = 100;

    // Parses the group's text with the document and the formatting state, which the group
    // changes as it reads. depth is the group's nesting level, 0 for the root.
    RTFGroup(CharacterBuffer buffer, RTFDoc& doc, RTFAttributes& attributes, int32_t depth = 0);
    ~RTFGroup() override;

    // Appends the runs of this group and of the groups inside it, depth first in text order.
    void ToFormattedText(FormattedText& styledText, const RTFDoc& doc) const;

    // One character (a UTF-16 code, or CharacterBuffer::kEnd): a digit 0-9; a letter a-z
    // (capitals are no letters in a control word).
    static bool IsDigit(int32_t character);
    static bool IsLetter(int32_t character);
    // The character a control word names ("emdash", "bullet", "tab" ...), empty for others.
    static QString GetCharacter(QStringView word);
    // RTF code-page and character-set numbers to encodings; None for numbers not listed.
    static RTFTextEncoding GetEncodingFromCodePage(int32_t codePage);
    static RTFTextEncoding GetEncodingFromCharset(int32_t charset);
    // The value of a control word's parameter: its decimal number, 0 when it holds no digits,
    // saturating at the limits of 32 bits.
    static int32_t ParameterValue(QStringView parameter);

    std::vector<std::unique_ptr<RTFSection>> Sections;

protected:
    // The four handlers of control words and symbols; the answers are as the dispatch uses them.
    bool ApplyDocumentControl(RTFDoc& doc, RTFAttributes& attributes, RTFControlWord word,
        QStringView wordText, QStringView parameter, CharacterBuffer& buffer);
    bool ApplyFormatControl(RTFAttributes& attributes, RTFDoc& doc, RTFControlWord word,
        QStringView parameter, CharacterBuffer& buffer);
    bool ApplyCharacterControl(RTFAttributes& attributes, RTFDoc& doc, RTFControlWord word,
        QStringView wordText, QStringView parameter, CharacterBuffer& buffer);
    bool ApplyControlSymbol(RTFAttributes& attributes, int32_t symbol, CharacterBuffer& buffer, RTFDoc& doc);

    // Just after a backslash: the control word's letters and its parameter, as views of the
    // buffer's text; both empty for a control symbol, of which nothing is consumed.
    static void GetControlSequence(QStringView& word, QStringView& parameter, CharacterBuffer& buffer);
    void HandleControlSequence(CharacterBuffer& buffer, RTFAttributes& attributes, RTFDoc& doc);
    void HandleSubSection(CharacterBuffer& buffer, RTFAttributes& attributes, RTFDoc& doc);
    void HandleCharacter(RTFAttributes& attributes, RTFDoc& doc, int32_t character);
    void PrepareRun(const RTFAttributes& attributes);
    // Adds a character to the name of the font-table entry being defined.
    void HandleFontCharacter(RTFAttributes& attributes, RTFDoc& doc, QStringView character);

    RTFRun* currentRun = nullptr;

private:
    // A plain character of a run and the plain characters that follow it, in one step.
    void AppendPlainText(
        const RTFAttributes& attributes, RTFDoc& doc, int32_t character, CharacterBuffer& buffer);
    // Prepares the run and adds the text to it, unless the group's text is ignored.
    void AppendToRun(const RTFAttributes& attributes, QStringView text);
    // A character given by its code point ("u"): to the font name inside the font table, else
    // to the run.
    void AppendCodePoint(RTFAttributes& attributes, RTFDoc& doc, char32_t codePoint);
    void HandleUnicodeCharacter(
        RTFAttributes& attributes, RTFDoc& doc, int32_t value, CharacterBuffer& buffer);
    // A first half of a surrogate pair that no second half followed stands for U+FFFD.
    void FlushPendingSurrogate(RTFAttributes& attributes, RTFDoc& doc);
    // Skips a Unicode character's fallback: count units, an escape or a control word being one.
    static void SkipFallback(CharacterBuffer& buffer, int32_t count);
    void HandleHexEscape(RTFAttributes& attributes, RTFDoc& doc, CharacterBuffer& buffer);
    // The encoding of the state's font, or the document's.
    static RTFTextEncoding CurrentEncoding(const RTFAttributes& attributes, RTFDoc& doc);

    // Takes a section out of the group's list; nothing happens for one the group does not hold.
    void RemoveSection(const RTFSection* section);

    int32_t myDepth = 0;
    // Braces of groups beyond the depth limit still open in this group.
    int64_t myFlattenedBraces = 0;
    char16_t myPendingHighSurrogate = 0;
    // The run that was current where the held first half was written (none inside the font
    // table or ignored text), and whether it was made for that half.
    RTFRun* myPendingRun = nullptr;
    bool myPendingRunIsNew = false;
};
