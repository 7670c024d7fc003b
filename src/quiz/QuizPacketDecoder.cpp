// The one decoder of tagged records: every quiz download, quiz file and results file passes
// through Quiz::HandlePacket one record at a time, in stream order.
//
// The rule for a record is chosen by its code alone; the record's declared type is never
// consulted, so a field the type does not carry simply reads as empty. Records come from peers and
// files, so everything that would address a missing question, student, band or choice is turned
// into a refusal (false) with a reason, never undefined behaviour.
#include "platform/RuntimeException.h"
#include "questions/questionRecord.h"
#include "quiz/AppendDialog.h"
#include "quiz/Quiz.h"
#include "quiz/QuizPacketFields.h"
#include "streams/RecordCodes.h"

using namespace QuizPacketFields;

namespace {

bool codeWithin(int32_t code, int32_t first, int32_t last)
{
    return code >= first && code <= last;
}

bool isQuizSettingCode(int32_t code)
{
    using namespace RecordCode;
    return codeWithin(code, kTimeLimit, kWbAdditional)
        || codeWithin(code, kQuizPassword, kQuestionColumnWidths)
        || codeWithin(code, kQuizType, kPointDisplayOption)
        || codeWithin(code, kQuizFirstAttachment, kWindowPosition)
        || codeWithin(code, kDirectoryServerAddress, kListAllowRetake);
}

bool isQuestionFieldCode(int32_t code)
{
    using namespace RecordCode;
    return code == kQuestionType || codeWithin(code, kMCCorrectAnswer, kQuestionLastAttachment)
        || codeWithin(code, kPointsRounded, kMatchingPair)
        || codeWithin(code, kStyledQuestion, kLastQuestionFieldCode);
}

bool isStudentCode(int32_t code)
{
    using namespace RecordCode;
    return codeWithin(code, kStudentName, kLastAnswerCode) || code == kForceCorrect
        || code == kForceCorrectWhole || code == kEssayNotes
        || codeWithin(code, kStudentPassword, kDistinguishedName);
}

bool isChoiceCode(int32_t code)
{
    using namespace RecordCode;
    return codeWithin(code, kChoiceBase + 1, kMCCorrectAnswer - 1)
        || codeWithin(code, kChoiceWholeBase + 1, kStyledChoiceBase + questionRecord::kMaxChoices);
}

} // namespace

bool Quiz::HandlePacket(const BSpacket& packet, int32_t& questionIndex, int32_t& studentIndex, bool append,
    bool compare, AppendDialog* dialog)
{
    const int32_t code = packet.code;
    try {
        if (code == RecordCode::kQuizName || code == RecordCode::kQuizAuthor) {
            const QString value = text(packet.bString);
            QString& field = code == RecordCode::kQuizName ? name : author;
            if (compare) {
                if (value.compare(field, Qt::CaseInsensitive) == 0)
                    return true;
                return confirmMismatch(dialog,
                    code == RecordCode::kQuizName ? QStringLiteral("quiz name") : QStringLiteral("author"));
            }
            if (!append)
                field = value;
            return true;
        }
        if (isQuizSettingCode(code)) {
            // Appended records bring no settings: the open quiz keeps its own.
            if (!append)
                applyQuizSetting(packet);
            return true;
        }
        if (code == RecordCode::kQuestionText)
            return openQuestion(packet, questionIndex, compare, dialog);
        if (isQuestionFieldCode(code)) {
            // Compared questions keep their own content.
            if (!compare)
                applyQuestionField(packet, questionIndex);
            return true;
        }
        if (isStudentCode(code)) {
            applyStudentRecord(packet, questionIndex, studentIndex);
            return true;
        }
        if (isChoiceCode(code)) {
            applyChoice(packet, questionIndex);
            return true;
        }
        // A code without a meaning here (a newer writer's, or an unset record): passed over.
        return true;
    } catch (const RuntimeException& e) {
        myReadError = QStringLiteral("Record %1 could not be applied: %2").arg(code).arg(e.Message());
    } catch (const std::exception& e) {
        myReadError = QStringLiteral("Record %1 could not be applied: %2")
                          .arg(code)
                          .arg(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

bool Quiz::confirmMismatch(AppendDialog* dialog, const QString& what)
{
    if (dialog != nullptr && dialog->ConfirmMismatch())
        return true;
    myReadError = QStringLiteral("The %1 of the appended records differs from the open quiz's.").arg(what);
    return false;
}
