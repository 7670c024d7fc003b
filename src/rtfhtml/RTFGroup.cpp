#include "rtfhtml/RTFGroup.h"

#include "rtfhtml/RTFAttributes.h"
#include "rtfhtml/RTFCharacterBuffer.h"
#include "rtfhtml/RTFDoc.h"
#include "rtfhtml/RTFRun.h"
#include "styledtext/FormattedText.h"

RTFGroup::RTFGroup(CharacterBuffer buffer, RTFDoc& doc, RTFAttributes& attributes, int32_t depth)
    : myDepth(depth)
{
    // The end is tested after each pass, so an empty text still makes one pass with the empty
    // character, which starts a run.
    do {
        const int32_t character = buffer.GetNext();
        if (character == 0 || character == u'\r' || character == u'\n')
            continue;
        if (character == u'\\') {
            HandleControlSequence(buffer, attributes, doc);
            continue;
        }
        FlushPendingSurrogate(attributes, doc);
        if (character == u'{') {
            HandleSubSection(buffer, attributes, doc);
        } else if (character == u'}' && myFlattenedBraces > 0) {
            --myFlattenedBraces;
        } else if (!attributes.Ignore && !attributes.IsFontTable && !attributes.IsColorTable
            && character != CharacterBuffer::kEnd) {
            AppendPlainText(attributes, doc, character, buffer);
        } else {
            HandleCharacter(attributes, doc, character);
        }
    } while (!buffer.IsEOF());
    FlushPendingSurrogate(attributes, doc);
}

RTFGroup::~RTFGroup() = default;

void RTFGroup::ToFormattedText(FormattedText& styledText, const RTFDoc& doc) const
{
    for (const auto& section : Sections) {
        if (const auto* group = dynamic_cast<const RTFGroup*>(section.get()))
            group->ToFormattedText(styledText, doc);
        else if (const auto* run = dynamic_cast<const RTFRun*>(section.get()))
            styledText.StyleRuns().append(run->ToFormattedRun(doc));
    }
}

bool RTFGroup::IsDigit(int32_t character)
{
    return character >= u'0' && character <= u'9';
}

bool RTFGroup::IsLetter(int32_t character)
{
    return character >= u'a' && character <= u'z';
}

void RTFGroup::GetControlSequence(QStringView& word, QStringView& parameter, CharacterBuffer& buffer)
{
    word = QStringView();
    parameter = QStringView();
    // Anything but a lowercase letter after the backslash is a control symbol: nothing is
    // consumed here, not even a blank.
    if (!IsLetter(buffer.Lookahead()))
        return;
    const qsizetype wordStart = buffer.GetPosition();
    while (IsLetter(buffer.Lookahead())) {
        buffer.GetNext();
        if (buffer.Lookahead() == u' ')
            break;
    }
    word = buffer.Since(wordStart);
    const int32_t next = buffer.Lookahead();
    if (IsDigit(next) || next == u'-') {
        const qsizetype parameterStart = buffer.GetPosition();
        buffer.GetNext();
        while (IsDigit(buffer.Lookahead()))
            buffer.GetNext();
        parameter = buffer.Since(parameterStart);
    }
    // One blank ends the control word and is no text.
    if (buffer.Lookahead() == u' ')
        buffer.GetNext();
}

int32_t RTFGroup::ParameterValue(QStringView parameter)
{
    qsizetype i = 0;
    const bool negative = !parameter.isEmpty() && parameter.front() == u'-';
    if (negative)
        ++i;
    int64_t value = 0;
    for (; i < parameter.size() && IsDigit(parameter.at(i).unicode()); ++i) {
        value = value * 10 + (parameter.at(i).unicode() - u'0');
        // Past 32 bits the value stays at the limit, however many digits follow.
        if (value > int64_t(INT32_MAX) + 1)
            value = int64_t(INT32_MAX) + 1;
    }
    if (negative)
        return static_cast<int32_t>(-value);
    return value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(value);
}

void RTFGroup::HandleSubSection(CharacterBuffer& buffer, RTFAttributes& attributes, RTFDoc& doc)
{
    if (myDepth >= kMaxGroupDepth) {
        ++myFlattenedBraces;
        return;
    }
    CharacterBuffer section = buffer.GetSubSection();
    RTFAttributes copy = attributes.MakeCopy();
    auto group = std::make_unique<RTFGroup>(section, doc, copy, myDepth + 1);
    // A group that only set state leaves no trace, and the current run goes on after it.
    if (group->Sections.empty())
        return;
    Sections.push_back(std::move(group));
    currentRun = nullptr;
}

void RTFGroup::HandleCharacter(RTFAttributes& attributes, RTFDoc& doc, int32_t character)
{
    if (attributes.Ignore)
        return;
    if (attributes.IsFontTable) {
        if (character == u';') {
            if (attributes.LastFontDefNumber < INT32_MAX)
                ++attributes.LastFontDefNumber;
        } else {
            const QChar c(static_cast<char16_t>(character));
            HandleFontCharacter(
                attributes, doc, character == CharacterBuffer::kEnd ? QStringView() : QStringView(&c, 1));
        }
        return;
    }
    if (attributes.IsColorTable) {
        if (character == u';' && attributes.LastColorDefNumber < INT32_MAX)
            ++attributes.LastColorDefNumber;
        return;
    }
    PrepareRun(attributes);
    if (character == CharacterBuffer::kEnd)
        return;
    // Only ASCII goes through the character set; a raw character beyond it is already Unicode.
    const QChar decoded = character < 0x80 ? QChar(RTFTextDecoding::CharacterForByte(
                              CurrentEncoding(attributes, doc), static_cast<uint8_t>(character)))
                                           : QChar(static_cast<char16_t>(character));
    currentRun->Text += decoded;
}

void RTFGroup::AppendPlainText(
    const RTFAttributes& attributes, RTFDoc& doc, int32_t character, CharacterBuffer& buffer)
{
    // The character just taken and the plain characters after it, read in one step with the same
    // run and character set, as HandleCharacter would read them one by one.
    const auto isPlain = [](char16_t c) {
        return c != u'\\' && c != u'{' && c != u'}' && c != u'\r' && c != u'\n' && c != 0;
    };
    const QStringView rest = buffer.Remaining();
    qsizetype length = 0;
    while (length < rest.size() && isPlain(rest.at(length).unicode()))
        ++length;
    PrepareRun(attributes);
    const RTFTextEncoding encoding = CurrentEncoding(attributes, doc);
    QString& text = currentRun->Text;
    text.reserve(text.size() + 1 + length);
    const auto append = [&](char16_t c) {
        // Only ASCII goes through the character set; a raw character beyond it is already Unicode.
        text += c < 0x80 ? QChar(RTFTextDecoding::CharacterForByte(encoding, static_cast<uint8_t>(c)))
                         : QChar(c);
    };
    append(static_cast<char16_t>(character));
    for (qsizetype i = 0; i < length; ++i)
        append(rest.at(i).unicode());
    buffer.Skip(length);
}

void RTFGroup::PrepareRun(const RTFAttributes& attributes)
{
    if (currentRun)
        return;
    auto run = std::make_unique<RTFRun>(attributes.MakeCopy());
    currentRun = run.get();
    Sections.push_back(std::move(run));
}

void RTFGroup::AppendToRun(const RTFAttributes& attributes, QStringView text)
{
    PrepareRun(attributes);
    if (!attributes.Ignore)
        currentRun->Text += text;
}

RTFTextEncoding RTFGroup::CurrentEncoding(const RTFAttributes& attributes, RTFDoc& doc)
{
    const RTFFontEntry& font = doc.FontTable.Value(attributes.FontID);
    // The font named Symbol shows its own characters whatever character set its entry names:
    // older Mac documents name it without any.
    if (font.Name && QStringView(*font.Name).trimmed().compare(u"Symbol", Qt::CaseInsensitive) == 0)
        return RTFTextEncoding::Symbol;
    return font.Encoding != RTFTextEncoding::None ? font.Encoding : doc.Encoding;
}
