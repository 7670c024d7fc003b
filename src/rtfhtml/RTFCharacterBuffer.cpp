/*
 * Hands out one string's characters through a moving position and cuts brace groups into
 * sub-buffers that share the string. Positions are absolute offsets into it, so a sub-buffer
 * starts at myBegin rather than 0.
 */
#include "rtfhtml/RTFCharacterBuffer.h"

CharacterBuffer::CharacterBuffer(const QString& text)
    : CharacterBuffer(text, 0, text.size())
{ }

CharacterBuffer::CharacterBuffer(const QString& text, qsizetype begin, qsizetype end)
    : myText(text)
    , myBegin(begin)
    , myEnd(end)
    , myPosition(begin)
{ }

int32_t CharacterBuffer::GetNext()
{
    if (myPosition >= myEnd)
        return kEnd;
    return myText.at(myPosition++).unicode();
}

int32_t CharacterBuffer::Lookahead() const
{
    if (myPosition >= myEnd)
        return kEnd;
    return myText.at(myPosition).unicode();
}

// Depth starts at 1 for the brace already taken. In "{a{b}c}d" the scan starts at 1, reaches depth
// 0 at offset 6, answers "a{b}c" and leaves "d" next.
CharacterBuffer CharacterBuffer::GetSubSection()
{
    const qsizetype start = myPosition;
    const QChar* characters = myText.constData();
    int64_t depth = 1;
    while (myPosition < myEnd) {
        const char16_t c = characters[myPosition++].unicode();
        if (c == u'\\') {
            if (myPosition < myEnd)
                ++myPosition;
        } else if (c == u'{') {
            ++depth;
        } else if (c == u'}') {
            if (--depth == 0)
                return CharacterBuffer(myText, start, myPosition - 1);
        }
    }
    return CharacterBuffer(myText, start, myEnd);
}

QStringView CharacterBuffer::TakeRest()
{
    const QStringView rest = Remaining();
    myPosition = myEnd;
    return rest;
}
