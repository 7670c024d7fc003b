/*
 * Ties the quiz and its parts to their numbers on the server. Server IDs are translated into
 * one-based list positions by a linear search, can be reset to 0 throughout the quiz, and are
 * written in base 36 into the web addresses. An ID of 0 means that there is none, so no address is
 * made from it.
 */
#include "questions/questionRecord.h"
#include "questions/resource.h"
#include "quiz/OneBasedList.h"
#include "quiz/Quiz.h"
#include "students/studentRecord.h"
#include "util/General.h"

namespace {

// The base-36 text of an identifier, a negative one taken as the platform's unsigned conversion
// takes it.
QString identifierText(int32_t id)
{
    // Widening to 64 bits first keeps the sign, so -1 is converted as 18446744073709551615, not as
    // 4294967295. An ID of 36 gives "10".
    return General::Base10To36(static_cast<uint64_t>(static_cast<int64_t>(id)));
}

template <typename Record>
int32_t positionOfServerID(const QList<std::shared_ptr<Record>>& list, int32_t serverID)
{
    // The list counts from 1, which leaves 0 free to mean "not found". Empty places are skipped,
    // and the first match wins.
    const int32_t last = OneBasedList::UpperBound(list);
    for (int32_t i = 1; i <= last; ++i) {
        const auto& record = list.at(i);
        if (record && record->ServerID == serverID)
            return i;
    }
    return 0;
}

void clearAttachmentIDs(const QList<std::shared_ptr<resource>>& attachments)
{
    for (const auto& attachment : attachments) {
        if (attachment)
            attachment->ServerID = 0;
    }
}

} // namespace

int32_t Quiz::QuestionIndex(int32_t serverID) const
{
    return positionOfServerID(Questions, serverID);
}

int32_t Quiz::StudentIndex(int32_t serverID) const
{
    return positionOfServerID(Students, serverID);
}

void Quiz::ClearIDs()
{
    ServerID = 0;
    ServerIDType = 0;
    clearAttachmentIDs(Resources);
    for (int32_t i = 1; i <= QuestionCount(); ++i) {
        if (const auto& question = Questions.at(i)) {
            question->ServerID = 0;
            clearAttachmentIDs(question->resources);
        }
    }
    for (int32_t i = 1; i <= StudentCount(); ++i) {
        if (const auto& student = Students.at(i))
            student->ServerID = 0;
    }
}

QString Quiz::GetQuizURL() const
{
    // An address exists only for a nonzero ID of type 0; otherwise the result is a null string,
    // which callers can test with isEmpty.
    if (ServerID == 0 || ServerIDType != 0)
        return QString();
    return QStringLiteral("http://") + General::GetWebURL() + QLatin1Char('/') + identifierText(ServerID);
}

QString Quiz::GetSharingURL() const
{
    if (SharingID == 0 || SharingType != 0)
        return QString();
    return QStringLiteral("http://") + General::GetWebURL() + QStringLiteral("/results.php?id=")
        + identifierText(SharingID);
}
