#include "questions/questionRecord.h"
#include "quiz/Quiz.h"
#include "streams/BSpacket.h"
#include "streams/BoxedArrays.h"
#include "streams/SmartStream.h"
#include "students/studentRecord.h"
#include "styledtext/FormattedText.h"
#include "util/DateSeconds.h"
#include "util/NumberText.h"
#include "util/RuntimeException.h"

#include <QStringList>
#include <cmath>

namespace {

enum Code : int32_t
{
    kCodeName = 200,
    kCodeMCAnswer = 201,
    kCodeTAAnswer = 202,
    kCodeEssayAnswer = 203,
    kCodeTrueFalseAnswer = 204,
    kCodeMatchingAnswer = 205,
    kCodeMSAnswer = 206,
    kCodeNumericAnswer = 207,
    kCodeSurveyAnswer = 208,
    kCodeForceCorrect = 210,
    kCodeForceCorrectWhole = 211,
    kCodeEssayNotes = 213,
    kCodePassword = 220,
    kCodeID = 221,
    kCodeEmail = 222,
    kCodeTimeTaken = 223,
    kCodeGraderNotes = 224,
    kCodeServerID = 225,
    kCodeBrowserID = 226,
    kCodeCurrentStatus = 227,
    kCodeTimeLimitAlreadyUsed = 228,
    kCodeDistinguishedName = 229,
};

void writeByte(SmartStream& stream, int32_t code, int32_t value)
{
    BSpacket packet(code, BSpacket::kByte);
    packet.bByte = value;
    stream.writePacket(packet);
}

void writeString(SmartStream& stream, int32_t code, const QString& value)
{
    BSpacket packet(code, BSpacket::kString);
    packet.bString = value.toUtf8();
    stream.writePacket(packet);
}

void writeThird(SmartStream& stream, int32_t code, const QString& value)
{
    BSpacket packet(code, BSpacket::kFourStrings);
    packet.bString3 = value.toUtf8();
    stream.writePacket(packet);
}

// The essay's points as the older readers know them: "1" full, "2" none, "0" not graded.
QByteArray gradeCode(double points)
{
    if (points == 1)
        return QByteArrayLiteral("1");
    if (points == 0)
        return QByteArrayLiteral("2");
    if (points == -1)
        return QByteArrayLiteral("0");
    return QByteArray();
}

} // namespace

void studentRecord::WriteToStream(SmartStream& out)
{
    writeString(out, kCodeName, Name);
    // The record carries a password only when one was stored in it; nothing here adds one.
    if (!Password.isEmpty())
        writeString(out, kCodePassword, Password);
    if (!ID.isEmpty())
        writeString(out, kCodeID, ID);
    if (!Email.isEmpty())
        writeString(out, kCodeEmail, Email);
    if (!LDAPDistinguishedName.isEmpty())
        writeThird(out, kCodeDistinguishedName, LDAPDistinguishedName);
    if (TimeTaken.isValid())
        writeThird(out, kCodeTimeTaken, General::FormatWhole(General::TotalSecondsOfDate(TimeTaken)));
    if (GraderNotes && !GraderNotes->Text().isEmpty())
        writeThird(out, kCodeGraderNotes, GraderNotes->ToXML());
    if (ServerID > 0)
        writeThird(out, kCodeServerID, General::Str(ServerID));
    if (!BrowserID.isEmpty())
        writeThird(out, kCodeBrowserID, BrowserID);
    writeByte(out, kCodeCurrentStatus, CurrentStatus);
    writeThird(out, kCodeTimeLimitAlreadyUsed, General::Str(TimeLimitAlreadyUsed));

    if (!parent)
        throw NilObjectException(
            QStringLiteral("studentRecord.WriteToStream: the record belongs to no quiz."));

    // The stream carries no question numbers: every question contributes exactly one answer
    // record (an essay two, the second of which moves on), so a reader lines them up by position.
    for (int32_t q = 1; q <= parent->QuestionCount(); ++q) {
        const int32_t force = ForceCorrect(q);
        writeByte(out, kCodeForceCorrect, force);
        // The byte above cannot hold every override in a file; the magnitude travels as text.
        BSpacket wholeForce(kCodeForceCorrectWhole, BSpacket::kFourStrings);
        wholeForce.bString = General::Str(std::fabs(static_cast<double>(force))).toUtf8();
        if (force < 0)
            wholeForce.bString2 = QByteArrayLiteral("1");
        out.writePacket(wholeForce);

        const auto question = parent->Question(q);
        switch (question->questionType) {
        case questionRecord::kMultipleChoice:
            writeByte(out, kCodeMCAnswer, MCAnswerGiven(q));
            break;
        case questionRecord::kFillInTheBlank:
            writeString(out, kCodeTAAnswer, TAAnswerGiven(q));
            break;
        case questionRecord::kEssay: {
            writeThird(out, kCodeEssayNotes, TGNotes(q));
            const double points = TGPoints(q);
            BSpacket essay(kCodeEssayAnswer, BSpacket::kFourStrings);
            essay.bString2 = gradeCode(points);
            essay.bString3 = General::Str(points).toUtf8();
            essay.bString4 = TGAnswerGiven(q).toUtf8();
            out.writePacket(essay);
            break;
        }
        case questionRecord::kTrueFalse:
            writeByte(out, kCodeTrueFalseAnswer, TrueFalseAnswer(q));
            break;
        case questionRecord::kMatching: {
            // Every left item is listed, matched or not: "left,right" joined by ";".
            QStringList pairs;
            const int32_t count = question->NumMatches();
            pairs.reserve(count);
            for (int32_t j = 0; j < count; ++j)
                pairs.append(General::Str(j) + QLatin1Char(',') + General::Str(MTAnswerGiven(q, j)));
            BSpacket matching(kCodeMatchingAnswer, BSpacket::kFourStrings);
            matching.bString2 = pairs.join(QLatin1Char(';')).toUtf8();
            out.writePacket(matching);
            break;
        }
        case questionRecord::kMultipleSelect: {
            // Reading the answer leaves an empty list under a question that had none.
            const auto answer = MSAnswerGiven(q);
            QStringList chosen;
            for (const int32_t choice : std::as_const(answer->integers))
                chosen.append(General::Str(choice));
            writeThird(out, kCodeMSAnswer, chosen.join(QLatin1Char(',')));
            break;
        }
        case questionRecord::kNumeric:
            writeThird(out, kCodeNumericAnswer, NumericAnswerGiven(q));
            break;
        case questionRecord::kSurvey:
            writeByte(out, kCodeSurveyAnswer, SVAnswerGiven(q));
            break;
        default:
            break; // a type this program does not know has no answer record
        }
    }
}
