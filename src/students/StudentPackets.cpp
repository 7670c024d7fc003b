#include "platform/PlantedFaultSwitch.h"
#include "platform/RuntimeException.h"
#include "questions/questionRecord.h"
#include "quiz/Quiz.h"
#include "streams/BSpacket.h"
#include "streams/BoxedArrays.h"
#include "streams/RecordCodes.h"
#include "streams/RecordWriting.h"
#include "streams/SmartStream.h"
#include "students/studentRecord.h"
#include "styledtext/FormattedText.h"
#include "util/DateSeconds.h"
#include "util/NumberText.h"

#include <QStringList>
#include <cmath>

using namespace RecordWriting;

namespace {

// The essay's points as the older readers know them: "1" full, "2" none, "0" not graded.
QByteArray gradeCode(double points)
{
    const bool swapped = PELLIDOR_PLANTED(EssayGradeCodesSwapped);
    if (points == 1)
        return swapped ? QByteArrayLiteral("2") : QByteArrayLiteral("1");
    if (points == 0)
        return swapped ? QByteArrayLiteral("1") : QByteArrayLiteral("2");
    if (points == -1)
        return QByteArrayLiteral("0");
    return QByteArray();
}

} // namespace

void studentRecord::WriteToStream(SmartStream& out)
{
    WriteString(out, RecordCode::kStudentName, Name, QStringLiteral("studentRecord.Name"));
    // The record carries a password only when one was stored in it; nothing here adds one.
    if (!Password.isEmpty())
        WriteString(out, RecordCode::kStudentPassword, Password, QStringLiteral("studentRecord.Password"));
    if (!ID.isEmpty())
        WriteString(out, RecordCode::kStudentID, ID, QStringLiteral("studentRecord.ID"));
    if (!Email.isEmpty() && !PELLIDOR_PLANTED(StudentEmailNotWritten))
        WriteString(out, RecordCode::kStudentEmail, Email, QStringLiteral("studentRecord.Email"));
    if (!LDAPDistinguishedName.isEmpty())
        WriteThird(out, RecordCode::kDistinguishedName, LDAPDistinguishedName);
    if (TimeTaken.isValid())
        WriteThird(out, RecordCode::kTimeTaken, General::FormatWhole(General::TotalSecondsOfDate(TimeTaken)));
    if (GraderNotes && !GraderNotes->Text().isEmpty())
        WriteThird(out, RecordCode::kGraderNotes, GraderNotes->ToXML());
    if (ServerID > 0)
        WriteThird(out, RecordCode::kStudentServerID, General::Str(ServerID));
    if (!BrowserID.isEmpty())
        WriteThird(out, RecordCode::kBrowserID, BrowserID);
    WriteByte(out, RecordCode::kCurrentStatus, CurrentStatus, QStringLiteral("studentRecord.CurrentStatus"));
    WriteThird(out, RecordCode::kTimeLimitAlreadyUsed, General::Str(TimeLimitAlreadyUsed));

    if (!parent)
        throw NilObjectException(
            QStringLiteral("studentRecord.WriteToStream: the record belongs to no quiz."));

    // The stream carries no question numbers: every question contributes exactly one answer
    // record (an essay two, the second of which moves on), so a reader lines them up by position.
    for (int32_t q = 1; q <= parent->QuestionCount(); ++q) {
        const int32_t force = ForceCorrect(q);
        WriteByteCopy(out, RecordCode::kForceCorrect, force);
        // The byte above cannot hold every override in a file; the magnitude travels as text.
        BSpacket wholeForce(RecordCode::kForceCorrectWhole, BSpacket::kFourStrings);
        wholeForce.bString = General::Str(std::fabs(static_cast<double>(force))).toUtf8();
        if (force < 0)
            wholeForce.bString2 = QByteArrayLiteral("1");
        WritePacket(out, wholeForce, QStringLiteral("studentRecord.ForceCorrect(%1)").arg(q), QString());

        const auto question = parent->Question(q);
        switch (question->Type()) {
        case questionRecord::kMultipleChoice:
            WriteByte(out, RecordCode::kMCAnswer, MCAnswerGiven(q),
                QStringLiteral("studentRecord.MCAnswerGiven(%1)").arg(q));
            break;
        case questionRecord::kFillInTheBlank:
            WriteString(out, RecordCode::kTAAnswer, TAAnswerGiven(q),
                QStringLiteral("studentRecord.TAAnswerGiven(%1)").arg(q));
            break;
        case questionRecord::kEssay: {
            WriteThird(out, RecordCode::kEssayNotes, TGNotes(q));
            const double points = TGPoints(q);
            BSpacket essay(RecordCode::kEssayAnswer, BSpacket::kFourStrings);
            essay.bString2 = gradeCode(points);
            essay.bString3 = General::Str(points).toUtf8();
            essay.bString4 = TGAnswerGiven(q).toUtf8();
            out.writePacket(essay);
            break;
        }
        case questionRecord::kTrueFalse:
            WriteByte(out, RecordCode::kTrueFalseAnswer, TrueFalseAnswer(q),
                QStringLiteral("studentRecord.TrueFalseAnswer(%1)").arg(q));
            break;
        case questionRecord::kMatching: {
            // Every left item is listed, matched or not: "left,right" joined by ";".
            QStringList pairs;
            const int32_t count = question->NumMatches();
            pairs.reserve(count);
            for (int32_t j = 0; j < count; ++j)
                pairs.append(PELLIDOR_PLANTED(MatchingPairsWrittenReversed)
                        ? General::Str(MTAnswerGiven(q, j)) + QLatin1Char(',') + General::Str(j)
                        : General::Str(j) + QLatin1Char(',') + General::Str(MTAnswerGiven(q, j)));
            BSpacket matching(RecordCode::kMatchingAnswer, BSpacket::kFourStrings);
            matching.bString2 = pairs.join(QLatin1Char(';')).toUtf8();
            WritePacket(out, matching, QString(), QStringLiteral("studentRecord.MTAnswerGiven(%1)").arg(q));
            break;
        }
        case questionRecord::kMultipleSelect: {
            // Reading the answer leaves an empty list under a question that had none.
            const auto answer = MSAnswerGiven(q);
            QStringList chosen;
            for (const int32_t choice : std::as_const(answer->integers))
                chosen.append(General::Str(choice));
            WriteThird(out, RecordCode::kMSAnswer, chosen.join(QLatin1Char(',')));
            break;
        }
        case questionRecord::kNumeric:
            WriteThird(out, RecordCode::kNumericAnswer, NumericAnswerGiven(q));
            break;
        case questionRecord::kSurvey:
            WriteByte(out, RecordCode::kSurveyAnswer, SVAnswerGiven(q),
                QStringLiteral("studentRecord.SVAnswerGiven(%1)").arg(q));
            break;
        }
        if (!questionRecord::IsKnownType(question->questionType)) {
            // A type this program does not know still needs the record that closes its question:
            // without one every later answer would be read as the answer to the question before
            // it. An empty numeric answer is the one every reader stores as no answer at all.
            WriteThird(out, RecordCode::kNumericAnswer, QString());
        }
    }
}
