#pragma once

#include "platform/RuntimeException.h"
#include "streams/BSpacket.h"
#include "styledtext/FormattedText.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>

class resource;

// How the record decoder reads the fields of a record, shared by its files (the quiz settings, the
// questions and the students). The small readers are inline: every record of a download passes
// through them.
namespace QuizPacketFields {

// The separator between the choices of a survey question in their one record, for the writer
// (QuestionPackets.cpp) and the reader alike; it is not escaped inside a choice.
inline const QString kSurveySeparator = QStringLiteral("~`~");

inline QString text(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes);
}

// Bytes the quiz keeps (a picture, a movie). A record's strings may refer to the buffer they were
// read from, which goes away after the read: those are copied, owned ones are shared. Unescaped
// bytes come with the room their escaped form took, which the quiz would keep as long as it lives:
// more than an eighth of spare room is given back. (Giving back less would copy the bytes, which
// the record still holds: tens of milliseconds for a picture of tens of megabytes.)
inline QByteArray ownedBytes(const QByteArray& bytes)
{
    QByteArray kept = bytes;
    if (!kept.isNull() && !kept.data_ptr().isMutable())
        kept = QByteArray(bytes.constData(), bytes.size());
    else if (kept.capacity() - kept.size() > kept.size() / 8)
        kept.squeeze();
    return kept;
}

// A long text may be split over the first three strings of a record; they join with nothing
// between them.
inline QByteArray joinedBytes(const BSpacket& packet)
{
    // Nearly every text is in one of the strings: no joined copy then.
    if (packet.bString2.isEmpty() && packet.bString3.isEmpty())
        return packet.bString;
    if (packet.bString.isEmpty() && packet.bString3.isEmpty())
        return packet.bString2;
    if (packet.bString.isEmpty() && packet.bString2.isEmpty())
        return packet.bString3;
    QByteArray joined;
    joined.reserve(packet.bString.size() + packet.bString2.size() + packet.bString3.size());
    joined.append(packet.bString).append(packet.bString2).append(packet.bString3);
    return joined;
}

inline QString joinedText(const BSpacket& packet)
{
    return text(joinedBytes(packet));
}

// The text of the bytes without any NUL character; only a NUL byte makes one.
inline QString textWithoutNul(const QByteArray& bytes)
{
    QString choice = text(bytes);
    if (!bytes.isEmpty() && std::memchr(bytes.constData(), 0, static_cast<size_t>(bytes.size())) != nullptr)
        choice.remove(QChar(0));
    return choice;
}

// Positions only ever grow by one; a position at the top of the Int32 range cannot.
inline void advance(int32_t& position, const char* what)
{
    if (position == std::numeric_limits<int32_t>::max())
        throw OutOfBoundsException(
            QStringLiteral("the %1 position cannot go past %2.").arg(QLatin1StringView(what)).arg(position));
    ++position;
}

// The styled text of an XML form, read when it is first shown; bad XML gives no runs then, as
// it would now. Anything raised here reaches the caller, which decides whether the failure counts.
inline std::shared_ptr<FormattedText> styledFromXml(const QByteArray& xml)
{
    return FormattedText::FromXMLBytes(xml);
}

// The pieces of a list text. An empty text is a list without entries: the writers write an empty
// text for an empty list, and one empty entry would read back as a list it never was.
inline QStringList pieces(const QString& listText, const QString& separator)
{
    if (listText.isEmpty())
        return {};
    return listText.split(separator);
}

// The attachment of a record: its kind, its name in the first string and its original name in the
// second.
std::shared_ptr<resource> newAttachment(const BSpacket& packet, int32_t kind);
// A styled-text attachment: the XML form in the fourth string, or, when that gives no styled
// text, the plain text of the third alone, without a styled form.
void fillStyledAttachment(resource& attachment, const BSpacket& packet);
// The attachment of a question-level record (`base` kQuestionFirstAttachment) or of a quiz-level
// picture, link, sound or movie record (`base` kQuizFirstAttachment): the code's distance from the
// base is the attachment's kind.
std::shared_ptr<resource> attachmentFromRecord(const BSpacket& packet, int32_t base);

} // namespace QuizPacketFields
