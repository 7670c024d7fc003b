// The records of a student: the student's own fields, answers and evaluation.
#include "platform/PlantedFaultSwitch.h"
#include "questions/questionRecord.h"
#include "quiz/Quiz.h"
#include "quiz/QuizPacketFields.h"
#include "streams/BoxedArrays.h"
#include "streams/RecordCodes.h"
#include "students/EvaluationEntry.h"
#include "students/LDAPInfo.h"
#include "students/StudentEntry.h"
#include "students/StudentList.h"
#include "students/studentRecord.h"
#include "util/Characters.h"
#include "util/DateSeconds.h"
#include "util/Val.h"

#include <QSet>
#include <algorithm>

using namespace QuizPacketFields;

void Quiz::applyStudentRecord(const BSpacket& packet, int32_t& questionIndex, int32_t& studentIndex)
{
    using namespace RecordCode;
    const int32_t code = packet.code;
    if (code == kStudentName) {
        advance(studentIndex, "student");
        // A student already at the position is reused with everything it holds.
        if (StudentCount() < studentIndex)
            AddStudent();
        Student(studentIndex)->Name = text(packet.bString);
        questionIndex = 1;
        return;
    }
    if (code == kGraderNotes) {
        // Grader notes that cannot be read (or have no student to go to) are left out.
        try {
            Student(studentIndex)->GraderNotes = styledFromXml(packet.bString3);
        } catch (const std::exception&) { }
        return;
    }

    studentRecord& student = *Student(studentIndex);
    switch (code) {
    // Each answer record closes its question: the next record is about the next question.
    case kMCAnswer:
        student.SetMCAnswerGiven(questionIndex, packet.bByte);
        advance(questionIndex, "question");
        break;
    case kTAAnswer:
        student.SetTAAnswerGiven(questionIndex, text(packet.bString));
        advance(questionIndex, "question");
        break;
    case kEssayAnswer:
        student.SetTGAnswerGiven(questionIndex, text(packet.bString + packet.bString4));
        if (packet.bString3.isEmpty()) {
            // Older writers send only the grading state.
            if (packet.bString2 == "0")
                student.SetTGPoints(questionIndex, -1);
            else if (packet.bString2 == "1")
                student.SetTGPoints(questionIndex, 1);
            else if (packet.bString2 == "2")
                student.SetTGPoints(questionIndex, 0);
        } else {
            student.SetTGPoints(questionIndex, Val(packet.bString3));
        }
        advance(questionIndex, "question");
        break;
    case kTrueFalseAnswer:
        student.SetTrueFalseAnswer(questionIndex, packet.bByte);
        advance(questionIndex, "question");
        break;
    case kMatchingAnswer:
        for (const QString& pair : pieces(text(packet.bString2), QStringLiteral(";"))) {
            // An empty piece (a stray ";") is no pair; read as one it would rematch item 0.
            if (pair.isEmpty())
                continue;
            const QStringList items = pair.split(QLatin1Char(','));
            const int32_t left = ValInt32(items.at(0));
            const int32_t right = items.size() > 1 ? ValInt32(items.at(1)) : 0;
            student.SetMTAnswerGiven(questionIndex, left, right);
        }
        advance(questionIndex, "question");
        break;
    case kMSAnswer: {
        auto chosen = std::make_shared<integerArray>();
        QSet<int32_t> seen;
        for (const QString& piece : pieces(text(packet.bString3), QStringLiteral(","))) {
            if (PELLIDOR_PLANTED(MultipleSelectAnswerCutAfterTwo) && chosen->integers.size() == 2)
                break;
            const int32_t choice = ValInt32(piece);
            if (!seen.contains(choice)) {
                seen.insert(choice);
                chosen->integers.append(choice);
            }
        }
        student.SetMSAnswerGiven(questionIndex, chosen);
        advance(questionIndex, "question");
        break;
    }
    case kNumericAnswer:
        student.SetNumericAnswerGiven(questionIndex, text(packet.bString3));
        advance(questionIndex, "question");
        break;
    case kSurveyAnswer:
        student.SetSVAnswerGiven(questionIndex, packet.bByte);
        advance(questionIndex, "question");
        break;
    // Overrides and notes go with the answer record that follows them.
    case kForceCorrect:
        student.SetForceCorrect(questionIndex, packet.bByte);
        break;
    case kForceCorrectWhole: {
        // The magnitude travels as text, the sign as a flag of its own. The magnitude is read
        // whole and saturated only once signed: the lowest Int32 has a magnitude one beyond the
        // highest, and capping it first would bring -2147483648 back as -2147483647.
        double magnitude = Val(packet.bString);
        if (PELLIDOR_PLANTED(OverrideCappedBeforeItsSign))
            magnitude = std::min(magnitude, 2147483647.0);
        student.SetForceCorrect(questionIndex, ToInt32(packet.bString2 == "1" ? -magnitude : magnitude));
        break;
    }
    case kEssayNotes:
        student.SetTGNotes(questionIndex, joinedText(packet));
        break;
    case kStudentPassword:
        student.Password = text(packet.bString);
        break;
    case kStudentID:
        if (!PELLIDOR_PLANTED(StudentIDNotRead))
            student.ID = text(packet.bString);
        break;
    case kStudentEmail:
        student.Email = text(packet.bString);
        break;
    case kTimeTaken:
        student.TimeTaken = General::DateFromTotalSeconds(Val(packet.bString3));
        break;
    case kStudentServerID:
        student.ServerID = ValInt32(packet.bString3);
        break;
    case kBrowserID:
        if (!PELLIDOR_PLANTED(StudentBrowserIDNotRead))
            student.BrowserID = text(packet.bString3);
        break;
    // A negative status marks an attempt that was stopped and may be resumed.
    case kCurrentStatus:
        student.CurrentStatus = packet.bByte;
        break;
    case kTimeLimitAlreadyUsed:
        student.TimeLimitAlreadyUsed = ValInt32(packet.bString3);
        break;
    case kDistinguishedName:
        student.LDAPDistinguishedName = text(packet.bString3);
        break;
    default:
        break;
    }
}
