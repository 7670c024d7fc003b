/*
 * Writes a quiz as a sequence of coded records, in two parts: the quiz itself (settings,
 * attachments, evaluation bands, questions) and its results (sign-in, server and sharing settings,
 * students). Each part sends most of its settings through one shared record object, while
 * attachments, questions and students produce their own records. Errors about refused values pick
 * up the number of the question or student on their way out. The quiz part can also be written
 * into memory, where its binary forms are cached for later calls.
 */
#include "platform/RuntimeException.h"
#include "questions/questionRecord.h"
#include "questions/resource.h"
#include "quiz/Quiz.h"
#include "streams/BSpacket.h"
#include "streams/OneStringCopy.h"
#include "streams/RecordCodes.h"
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

#include <QStringList>
#include <limits>

namespace {

// Directory settings travel with the results only when students sign in through the directory.
constexpr int32_t kNameOptionDirectory = 4;

// The scalar records of one writer share one record object, as the family's writers always have:
// each record sets its code, its type and its own value field, and a string field it does not
// name still holds what an earlier record of the same writer put there. Readers never look at
// those fields; the bytes of the line form show them.
class SharedRecord
{
public:
    // Only a reference is kept, so the stream must outlive this object.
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
        // The value is checked before the shared packet is touched, so a refused setting changes
        // nothing in it.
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
        // The value goes into the third string only. The first string keeps what String or Copy
        // last put there.
        myPacket.bString3 = value.toUtf8();
        myStream.writePacket(myPacket);
    }

private:
    static QString settingName(const char* setting)
    {
        // Gives the phrase used in error messages, for example "the setting Quiz.timeLimit".
        return QStringLiteral("the setting Quiz.") + QLatin1String(setting);
    }
    void set(int32_t code, int32_t type)
    {
        // Value fields are deliberately not cleared here: resetting them would change the bytes of
        // the records that follow.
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
    // The cast also serves as the test for a file: for any other kind of stream it gives null and
    // the bar stays where it is.
    if (!progress || !dynamic_cast<SmartBS*>(&stream))
        return;
    const qint64 position = stream.getPosition();
    // The bar counts in int, so a position beyond 2147483647 is shown as that maximum instead of
    // wrapping round.
    progress->SetValue(position > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                                  : static_cast<int>(position));
}

void step(ProgressSink* progress)
{
    // At the highest int the bar stops, since adding 1 would overflow.
    if (progress && progress->Value() < std::numeric_limits<int>::max())
        progress->SetValue(progress->Value() + 1);
}

} // namespace

// Writes the quiz without its results. Without withResources the quiz's attachments are left out,
// and the questions are told the same. The progress sink may be null. A nil attachment or band
// throws midway, after earlier records have already gone to the stream.
void Quiz::writeQuizToStream(SmartStream& out, bool withResources, ProgressSink* progress)
{
    // One object serves all these settings, so their order shows in the output: once the whole
    // instructions are written, every later record sent through it still carries them in its third
    // string.
    SharedRecord record(out);
    record.String(RecordCode::kQuizName, name, "name");
    record.String(RecordCode::kQuizAuthor, author, "author");
    record.String(RecordCode::kQuizPassword, password, "password");
    record.Byte(RecordCode::kTimeLimit, timeLimit, "timeLimit");
    record.Byte(RecordCode::kPeriod, period, "period");
    // The instructions travel twice: the one-string record, then whole.
    record.Copy(RecordCode::kMoreInfo, moreInfo);
    record.Third(RecordCode::kMoreInfoWhole, moreInfo);
    record.Byte(RecordCode::kPointDisplayOption, PointDisplayOption, "PointDisplayOption");
    record.Boolean(RecordCode::kGiveRandomOrder, giveRandomOrder);
    record.Boolean(RecordCode::kRequireToFinish, requireToFinish);
    record.Boolean(RecordCode::kShowStudentsResults, showStudentsResults);
    record.Boolean(RecordCode::kOnlyShowScore, onlyShowScore);
    record.Boolean(RecordCode::kMCRandom, MCRandom);
    record.Boolean(RecordCode::kUseWordBank, useWordBank);
    record.Boolean(RecordCode::kWbUseFillBlank, wbUseFillBlank);
    record.Boolean(RecordCode::kWbAlsoIncludeMore, wbAlsoIncludeMore);
    record.Boolean(RecordCode::kWbIncludeMC, wbIncludeMC);
    record.Boolean(RecordCode::kWbClicking, wbClicking);
    for (const QString& word : std::as_const(wbAdditional))
        record.String(RecordCode::kWbAdditional, word, "wbAdditional");
    record.Boolean(RecordCode::kDoDeductWrong, doDeductWrong);
    // The amount travels as text in thousandths: 0.25 is sent as 250.
    record.String(
        RecordCode::kDeductWrongAmount, General::Str(deductWrongAmount * 1000), "deductWrongAmount");
    record.Byte(RecordCode::kDeductWrongType, deductWrongType, "deductWrongType");
    record.Boolean(RecordCode::kHideDesktop, hideDesktop);
    record.String(RecordCode::kFileVersion, ProgramVersion::FileVersionText(), "FileVersion");

    if (withResources) {
        for (qsizetype k = 0; k < Resources.size(); ++k) {
            const auto& attachment = Resources.at(k);
            if (!attachment)
                throw NilObjectException(
                    QStringLiteral("Quiz.writeQuizToStream: attachment %1 is nil.").arg(k));
            // Text files and styled texts share one record; both come back as styled texts.
            const int32_t kind = attachment->type;
            // Apart from styled texts, the record code is the first attachment code plus the type,
            // so the types and their codes must keep the same order and spacing.
            const BSpacket packet = attachment->ToRecord(kind == resource::kStyledText
                    ? RecordCode::kQuizTextAttachment
                    : RecordCode::kQuizFirstAttachment + kind,
                true);
            // The names used for refused values count attachments from 1, while the nil message
            // above uses the list index, which starts at 0.
            RecordWriting::WritePacket(out, packet,
                QStringLiteral("resource.name of quiz attachment %1").arg(k + 1),
                QStringLiteral("resource.originalName of quiz attachment %1").arg(k + 1));
            reportPosition(out, progress);
        }
    }

    // Position and size share one text in the order x, y, width, height: a window at 40, 60 that
    // is 800 wide and 600 high goes as 40,60,800,600.
    RecordWriting::WriteThird(out, RecordCode::kWindowPosition,
        QStringList({ General::Str(WindowPositionX), General::Str(WindowPositionY),
                        General::Str(WindowPositionWidth), General::Str(WindowPositionHeight) })
            .join(QLatin1Char(',')));
    RecordWriting::WriteBoolean(out, RecordCode::kEvaluateByScore, EvaluateByScore);
    RecordWriting::WriteByte(
        out, RecordCode::kEvaluateOption, EvaluateOption, QStringLiteral("the setting Quiz.EvaluateOption"));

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
            // The question itself does not know its number, so it is added here. The exception is
            // caught by reference and thrown on with a bare throw, so the caller receives the same
            // object with its owner set.
            refused.SetOwner(QStringLiteral("question %1").arg(i));
            throw;
        }
        step(progress);
    }
}

// Writes what belongs to the taking of the quiz. It starts a shared record of its own, so no
// string from the quiz part carries over. Several settings are written only when they hold
// something.
void Quiz::writeResultsToStream(SmartStream& out, ProgressSink* progress)
{
    SharedRecord record(out);
    record.Byte(RecordCode::kQuizType, QuizType, "QuizType");
    record.Byte(RecordCode::kNameOption, NameOption, "NameOption");
    // Both conditions are needed: the option can be set while there are no directory settings to
    // write.
    if (NameOption == kNameOptionDirectory && LDAPInformation)
        LDAPInformation->WriteToStream(out);
    record.Byte(RecordCode::kListPasswordOption, ListPasswordOption, "ListPasswordOption");
    if (!EmailOnUpdate.isEmpty())
        record.String(RecordCode::kEmailOnUpdate, EmailOnUpdate, "EmailOnUpdate");
    // An empty place in the rosters is passed over, whereas a nil attachment or evaluation band in
    // the quiz part throws.
    for (const auto& roster : std::as_const(ListOfNames)) {
        if (roster)
            roster->WriteToStream(out);
    }
    record.Boolean(RecordCode::kListAllowRetake, ListAllowRetake);
    // The type means something only together with an ID, so both are written or neither. The
    // sharing settings below depend on SharingID in the same way.
    if (ServerID > 0) {
        record.Third(RecordCode::kQuizServerID, General::Str(ServerID));
        record.Byte(RecordCode::kServerIDType, ServerIDType, "ServerIDType");
    }
    if (SharingID > 0) {
        record.Third(RecordCode::kSharingID, General::Str(SharingID));
        record.Byte(RecordCode::kSharingType, SharingType, "SharingType");
        record.Boolean(RecordCode::kSharingOnlyScores, SharingOnlyScores);
        record.Byte(RecordCode::kSharingSecurityOption, SharingSecurityOption, "SharingSecurityOption");
        record.String(
            RecordCode::kSharingUpdateTime, General::FormatWhole(SharingUpdateTime), "SharingUpdateTime");
        record.Byte(RecordCode::kSharingNumberEmails, SharingNumberEmails, "SharingNumberEmails");
        record.Third(RecordCode::kSharingPrivateID, General::Str(SharingPrivateID));
    }
    record.Boolean(RecordCode::kHasViewedCheatingWindow, HasViewedCheatingWindow);
    // Tested against 0 rather than for being positive, so a negative PrivateID is written too.
    if (PrivateID != 0)
        record.Third(RecordCode::kPrivateID, General::Str(PrivateID));
    if (!CachedServerIP.isEmpty())
        record.String(RecordCode::kCachedServerIP, CachedServerIP, "CachedServerIP");
    if (!ResultsWindowStudentColumnWidths.isEmpty())
        record.String(RecordCode::kStudentColumnWidths, ResultsWindowStudentColumnWidths,
            "ResultsWindowStudentColumnWidths");
    if (!ResultsWindowQuestionColumnWidths.isEmpty())
        record.String(RecordCode::kQuestionColumnWidths, ResultsWindowQuestionColumnWidths,
            "ResultsWindowQuestionColumnWidths");

    for (int32_t i = 1; i <= StudentCount(); ++i) {
        try {
            // As with the questions, a refused value is given its owner here, such as "student 2",
            // and the bar moves only after the student has been written.
            Student(i)->WriteToStream(out);
        } catch (RecordValueException& refused) {
            refused.SetOwner(QStringLiteral("student %1").arg(i));
            throw;
        }
        step(progress);
    }
}

// Fills the cache unless both forms are present. The quiz is not compared with what is cached, so
// after a change the new contents appear only once one of the two forms has been emptied.
void Quiz::GetBinaryDataLoaded()
{
    if (!cachedBinaryDataUncompressed.isEmpty() && !cachedBinaryData.isEmpty())
        return;
    SmartWriteBuffer buffer;
    // The cached forms include the attachments but not the results, and no progress is reported.
    writeQuizToStream(buffer, true, nullptr);
    cachedBinaryData = buffer.GetBinaryData(false);
    const qint64 length = buffer.GetBinaryDataLength();
    // A longer buffer is recorded as 2147483647, because a plain cast could give a negative
    // length.
    cachedBinaryDataOrigLenth = length > std::numeric_limits<int32_t>::max()
        ? std::numeric_limits<int32_t>::max()
        : static_cast<int32_t>(length);
    cachedBinaryDataUncompressed = buffer.GetBinaryData(true);
}

QByteArray Quiz::GetBinaryData(bool uncompressed)
{
    // Both forms are made in one pass, so asking for one and then the other writes the quiz only
    // once.
    GetBinaryDataLoaded();
    return uncompressed ? cachedBinaryDataUncompressed : cachedBinaryData;
}

int32_t Quiz::GetBinaryDataLength(bool uncompressed)
{
    GetBinaryDataLoaded();
    if (uncompressed) {
        const qsizetype length = cachedBinaryDataUncompressed.size();
        // Capped for the same reason as the stored length.
        return length > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                            : static_cast<int32_t>(length);
    }
    return cachedBinaryDataOrigLenth;
}
