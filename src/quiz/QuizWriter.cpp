#include "questions/questionRecord.h"
#include "questions/resource.h"
#include "quiz/Quiz.h"
#include "streams/BSpacket.h"
#include "streams/OneStringCopy.h"
#include "streams/RecordValueException.h"
#include "streams/RecordWriting.h"
#include "streams/SmartBS.h"
#include "streams/SmartStream.h"
#include "streams/SmartWriteBuffer.h"
#include "students/EvaluationEntry.h"
#include "students/LDAPInfo.h"
#include "students/StudentList.h"
#include "students/studentRecord.h"
#include "styledtext/FormattedText.h"
#include "util/NumberText.h"
#include "util/ProgramVersion.h"
#include "util/ProgressSink.h"
#include "util/RuntimeException.h"

#include <QStringList>
#include <limits>

namespace {

enum Code : int32_t
{
    kCodeName = 0,
    kCodeAuthor = 1,
    kCodeTimeLimit = 2,
    kCodePeriod = 3,
    kCodeMoreInfo = 4,
    kCodeGiveRandomOrder = 5,
    kCodeRequireToFinish = 6,
    kCodeShowStudentsResults = 7,
    kCodeOnlyShowScore = 8,
    kCodeMCRandom = 9,
    kCodeUseWordBank = 10,
    kCodeWbUseFillBlank = 11,
    kCodeWbAlsoIncludeMore = 12,
    kCodeWbIncludeMC = 13,
    kCodeWbClicking = 14,
    kCodeWbAdditional = 15,
    kCodePassword = 20,
    kCodeMoreInfoWhole = 21,
    kCodeDoDeductWrong = 22,
    kCodeDeductWrongAmount = 23,
    kCodeDeductWrongType = 24,
    kCodeHideDesktop = 25,
    kCodeServerID = 26,
    kCodeServerIDType = 27,
    kCodeSharingID = 28,
    kCodeSharingType = 29,
    kCodeSharingOnlyScores = 30,
    kCodeSharingSecurityOption = 31,
    kCodeSharingUpdateTime = 32,
    kCodeHasViewedCheatingWindow = 33,
    kCodeSharingNumberEmails = 34,
    kCodeSharingPrivateID = 35,
    kCodePrivateID = 41,
    kCodeCachedServerIP = 42,
    kCodeFileVersion = 43,
    kCodeStudentColumnWidths = 44,
    kCodeQuestionColumnWidths = 45,
    kCodeQuizType = 50,
    kCodeNameOption = 51,
    kCodeListPasswordOption = 52,
    kCodeEmailOnUpdate = 53,
    kCodeEvaluateByScore = 54,
    kCodeEvaluateOption = 55,
    kCodePointDisplayOption = 58,
    kCodeFirstAttachment = 60,
    kCodeTextAttachment = 63,
    kCodeWindowPosition = 64,
    kCodeListAllowRetake = 78,
};

// Directory settings travel with the results only when students sign in through the directory.
constexpr int32_t kNameOptionDirectory = 4;

// The scalar records of one writer share one record object, as the family's writers always have:
// each record sets its code, its type and its own value field, and a string field it does not
// name still holds what an earlier record of the same writer put there. Readers never look at
// those fields; the bytes of the line form show them.
class SharedRecord
{
public:
    explicit SharedRecord(SmartStream& stream)
        : myStream(stream)
    { }

    void Boolean(int32_t code, bool value)
    {
        set(code, BSpacket::kBoolean);
        myPacket.bBoolean = value;
        myStream.writePacket(myPacket);
    }
    // A setting kept in a byte: a file refuses a value the byte cannot hold, naming the setting.
    void Byte(int32_t code, int32_t value, const char* setting)
    {
        RecordWriting::CheckByte(myStream, code, value, settingName(setting));
        set(code, BSpacket::kByte);
        myPacket.bByte = value;
        myStream.writePacket(myPacket);
    }
    void String(int32_t code, const QString& value, const char* setting)
    {
        set(code, BSpacket::kString);
        myPacket.bString = value.toUtf8();
        RecordWriting::WritePacket(myStream, myPacket, settingName(setting), QString());
    }
    // The one-string copy of a text whose whole form follows in a four-string record.
    void Copy(int32_t code, const QString& value)
    {
        set(code, BSpacket::kString);
        myPacket.bString = OneStringCopy(myStream, value);
        myStream.writePacket(myPacket);
    }
    void Third(int32_t code, const QString& value)
    {
        set(code, BSpacket::kFourStrings);
        myPacket.bString3 = value.toUtf8();
        myStream.writePacket(myPacket);
    }

private:
    static QString settingName(const char* setting)
    {
        return QStringLiteral("the setting Quiz.") + QLatin1String(setting);
    }
    void set(int32_t code, int32_t type)
    {
        myPacket.code = code;
        myPacket.type = type;
    }

    SmartStream& myStream;
    BSpacket myPacket;
};

// While a file is written the bar follows the file's position through the attachments, where big
// pictures and movies take the time; other streams move it only per question.
void reportPosition(SmartStream& stream, ProgressSink* progress)
{
    if (!progress || !dynamic_cast<SmartBS*>(&stream))
        return;
    const qint64 position = stream.getPosition();
    progress->SetValue(position > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                                  : static_cast<int>(position));
}

void step(ProgressSink* progress)
{
    if (progress && progress->Value() < std::numeric_limits<int>::max())
        progress->SetValue(progress->Value() + 1);
}

} // namespace

void Quiz::writeQuizToStream(SmartStream& out, bool withResources, ProgressSink* progress)
{
    SharedRecord record(out);
    record.String(kCodeName, name, "name");
    record.String(kCodeAuthor, author, "author");
    record.String(kCodePassword, password, "password");
    record.Byte(kCodeTimeLimit, timeLimit, "timeLimit");
    record.Byte(kCodePeriod, period, "period");
    // The instructions travel twice: the one-string record, then whole.
    record.Copy(kCodeMoreInfo, moreInfo);
    record.Third(kCodeMoreInfoWhole, moreInfo);
    record.Byte(kCodePointDisplayOption, PointDisplayOption, "PointDisplayOption");
    record.Boolean(kCodeGiveRandomOrder, giveRandomOrder);
    record.Boolean(kCodeRequireToFinish, requireToFinish);
    record.Boolean(kCodeShowStudentsResults, showStudentsResults);
    record.Boolean(kCodeOnlyShowScore, onlyShowScore);
    record.Boolean(kCodeMCRandom, MCRandom);
    record.Boolean(kCodeUseWordBank, useWordBank);
    record.Boolean(kCodeWbUseFillBlank, wbUseFillBlank);
    record.Boolean(kCodeWbAlsoIncludeMore, wbAlsoIncludeMore);
    record.Boolean(kCodeWbIncludeMC, wbIncludeMC);
    record.Boolean(kCodeWbClicking, wbClicking);
    for (const QString& word : std::as_const(wbAdditional))
        record.String(kCodeWbAdditional, word, "wbAdditional");
    record.Boolean(kCodeDoDeductWrong, doDeductWrong);
    record.String(kCodeDeductWrongAmount, General::Str(deductWrongAmount * 1000), "deductWrongAmount");
    record.Byte(kCodeDeductWrongType, deductWrongType, "deductWrongType");
    record.Boolean(kCodeHideDesktop, hideDesktop);
    record.String(kCodeFileVersion, ProgramVersion::FileVersionText(), "FileVersion");

    if (withResources) {
        for (qsizetype k = 0; k < Resources.size(); ++k) {
            const auto& attachment = Resources.at(k);
            if (!attachment)
                throw NilObjectException(
                    QStringLiteral("Quiz.writeQuizToStream: attachment %1 is nil.").arg(k));
            // Text files and styled texts share one record; both come back as styled texts.
            const int32_t kind = attachment->type;
            BSpacket packet(kind == resource::kStyledText ? kCodeTextAttachment : kCodeFirstAttachment + kind,
                BSpacket::kFourStrings);
            packet.bString = attachment->name.toUtf8();
            packet.bString2 = attachment->originalName.toUtf8();
            switch (kind) {
            case resource::kPicture:
            case resource::kSoundMovie:
                packet.bString3 = attachment->mySoundMovieDAT;
                break;
            case resource::kWebLink:
                packet.bString3 = attachment->myWebLink.toUtf8();
                break;
            case resource::kTextFile:
            case resource::kStyledText:
                if (attachment->myTextFileStyled) {
                    packet.bString3 = attachment->myTextFileStyled->Text().toUtf8();
                    packet.bString4 = attachment->myTextFileStyled->ToXML().toUtf8();
                } else {
                    packet.bString3 = attachment->myTextFile.toUtf8();
                }
                break;
            default:
                break;
            }
            RecordWriting::WritePacket(out, packet,
                QStringLiteral("resource.name of quiz attachment %1").arg(k + 1),
                QStringLiteral("resource.originalName of quiz attachment %1").arg(k + 1));
            reportPosition(out, progress);
        }
    }

    RecordWriting::WriteThird(out, kCodeWindowPosition,
        QStringList({ General::Str(WindowPositionX), General::Str(WindowPositionY),
                        General::Str(WindowPositionWidth), General::Str(WindowPositionHeight) })
            .join(QLatin1Char(',')));
    RecordWriting::WriteBoolean(out, kCodeEvaluateByScore, EvaluateByScore);
    RecordWriting::WriteByte(
        out, kCodeEvaluateOption, EvaluateOption, QStringLiteral("the setting Quiz.EvaluateOption"));

    for (qsizetype k = 0; k < EvaluationEntries.size(); ++k) {
        const auto& band = EvaluationEntries.at(k);
        if (!band)
            throw NilObjectException(
                QStringLiteral("Quiz.writeQuizToStream: evaluation band %1 is nil.").arg(k));
        band->WriteToStream(out);
    }
    reportPosition(out, progress);

    for (int32_t i = 1; i <= QuestionCount(); ++i) {
        try {
            Question(i)->WriteToStream(out, withResources);
        } catch (RecordValueException& refused) {
            refused.SetOwner(QStringLiteral("question %1").arg(i));
            throw;
        }
        step(progress);
    }
}

void Quiz::writeResultsToStream(SmartStream& out, ProgressSink* progress)
{
    SharedRecord record(out);
    record.Byte(kCodeQuizType, QuizType, "QuizType");
    record.Byte(kCodeNameOption, NameOption, "NameOption");
    if (NameOption == kNameOptionDirectory && LDAPInformation)
        LDAPInformation->WriteToStream(out);
    record.Byte(kCodeListPasswordOption, ListPasswordOption, "ListPasswordOption");
    if (!EmailOnUpdate.isEmpty())
        record.String(kCodeEmailOnUpdate, EmailOnUpdate, "EmailOnUpdate");
    for (const auto& roster : std::as_const(ListOfNames)) {
        if (roster)
            roster->WriteToStream(out);
    }
    record.Boolean(kCodeListAllowRetake, ListAllowRetake);
    if (ServerID > 0) {
        record.Third(kCodeServerID, General::Str(ServerID));
        record.Byte(kCodeServerIDType, ServerIDType, "ServerIDType");
    }
    if (SharingID > 0) {
        record.Third(kCodeSharingID, General::Str(SharingID));
        record.Byte(kCodeSharingType, SharingType, "SharingType");
        record.Boolean(kCodeSharingOnlyScores, SharingOnlyScores);
        record.Byte(kCodeSharingSecurityOption, SharingSecurityOption, "SharingSecurityOption");
        record.String(kCodeSharingUpdateTime, General::FormatWhole(SharingUpdateTime), "SharingUpdateTime");
        record.Byte(kCodeSharingNumberEmails, SharingNumberEmails, "SharingNumberEmails");
        record.Third(kCodeSharingPrivateID, General::Str(SharingPrivateID));
    }
    record.Boolean(kCodeHasViewedCheatingWindow, HasViewedCheatingWindow);
    if (PrivateID != 0)
        record.Third(kCodePrivateID, General::Str(PrivateID));
    if (!CachedServerIP.isEmpty())
        record.String(kCodeCachedServerIP, CachedServerIP, "CachedServerIP");
    if (!ResultsWindowStudentColumnWidths.isEmpty())
        record.String(
            kCodeStudentColumnWidths, ResultsWindowStudentColumnWidths, "ResultsWindowStudentColumnWidths");
    if (!ResultsWindowQuestionColumnWidths.isEmpty())
        record.String(kCodeQuestionColumnWidths, ResultsWindowQuestionColumnWidths,
            "ResultsWindowQuestionColumnWidths");

    for (int32_t i = 1; i <= StudentCount(); ++i) {
        try {
            Student(i)->WriteToStream(out);
        } catch (RecordValueException& refused) {
            refused.SetOwner(QStringLiteral("student %1").arg(i));
            throw;
        }
        step(progress);
    }
}

void Quiz::GetBinaryDataLoaded()
{
    if (!cachedBinaryDataUncompressed.isEmpty() && !cachedBinaryData.isEmpty())
        return;
    SmartWriteBuffer buffer;
    writeQuizToStream(buffer, true, nullptr);
    cachedBinaryData = buffer.GetBinaryData(false);
    const qint64 length = buffer.GetBinaryDataLength();
    cachedBinaryDataOrigLenth = length > std::numeric_limits<int32_t>::max()
        ? std::numeric_limits<int32_t>::max()
        : static_cast<int32_t>(length);
    cachedBinaryDataUncompressed = buffer.GetBinaryData(true);
}

QByteArray Quiz::GetBinaryData(bool uncompressed)
{
    GetBinaryDataLoaded();
    return uncompressed ? cachedBinaryDataUncompressed : cachedBinaryData;
}

int32_t Quiz::GetBinaryDataLength(bool uncompressed)
{
    GetBinaryDataLoaded();
    if (uncompressed) {
        const qsizetype length = cachedBinaryDataUncompressed.size();
        return length > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                            : static_cast<int32_t>(length);
    }
    return cachedBinaryDataOrigLenth;
}
