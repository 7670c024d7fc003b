// The records of a question: opening it (or comparing it, when appending), its fields and its
// choices.
#include "platform/PlantedFaultSwitch.h"
#include "questions/questionRecord.h"
#include "questions/resource.h"
#include "quiz/AppendDialog.h"
#include "quiz/Quiz.h"
#include "quiz/QuizPacketFields.h"
#include "streams/BoxedArrays.h"
#include "streams/RecordCodes.h"
#include "util/Characters.h"
#include "util/Val.h"

#include <QSet>
#include <algorithm>

using namespace QuizPacketFields;

bool Quiz::openQuestion(const BSpacket& packet, int32_t& questionIndex, bool compare, AppendDialog* dialog)
{
    advance(questionIndex, "question");
    if (compare) {
        // Appended results must belong to the same questions; line ends, letter case and
        // anything after the first 30 characters do not count.
        bool differs = questionIndex > QuestionCount();
        if (!differs) {
            const QString stored = Characters::WithoutLineEnds(Question(questionIndex)->question).left(30);
            const QString received = Characters::WithoutLineEnds(text(packet.bString)).left(30);
            differs = stored.compare(received, Qt::CaseInsensitive) != 0;
        }
        if (differs)
            return confirmMismatch(dialog, QStringLiteral("text of question %1").arg(questionIndex));
        return true;
    }
    // The list grows by one at most: a stream that starts further out is refused below.
    if (questionIndex > QuestionCount())
        AddQuestion();
    Question(questionIndex)->question = text(packet.bString);
    return true;
}

void Quiz::applyQuestionField(const BSpacket& packet, int32_t questionIndex)
{
    const int32_t code = packet.code;
    if (code == RecordCode::kStyledQuestion) {
        // A styled question text that cannot be read leaves the question as it was.
        try {
            Question(questionIndex)->StyledQuestion = styledFromXml(joinedBytes(packet));
        } catch (const std::exception&) { }
        return;
    }

    using namespace RecordCode;
    questionRecord& q = *Question(questionIndex);
    switch (code) {
    case kQuestionType:
        q.questionType = packet.bByte;
        // The single-line flag comes in a record of its own, after this one.
        q.essayIsSingleLine = false;
        break;
    case kMCCorrectAnswer:
        q.MCCorrectAnswer = packet.bByte;
        break;
    case kFillInAnswer:
        // The first accepted answer fills an empty first answer, wherever it comes.
        if (q.TACorrectAnswer.isEmpty())
            q.TACorrectAnswer = text(packet.bString);
        else
            q.moreCorrectAnswers.append(text(packet.bString));
        break;
    case kTrueFalse:
        q.isTrue = packet.bByte;
        break;
    case kExplanation:
        q.wrongAnswerExplanation = text(packet.bString);
        break;
    case kQuestionFirstAttachment + resource::kPicture:
    case kQuestionFirstAttachment + resource::kWebLink:
    case kQuestionFirstAttachment + resource::kSoundMovie:
    case kQuestionFirstAttachment + resource::kTextFile:
    case kQuestionFirstAttachment + resource::kStyledText:
        q.resources.append(attachmentFromRecord(packet, kQuestionFirstAttachment));
        break;
    case kPointsRounded:
        // The rounded point value counts only while nothing has set the exact one.
        if (q.pointValue == 1.0)
            q.pointValue = packet.bByte;
        break;
    case kQuestionTextWhole:
        q.question = joinedText(packet);
        break;
    case kExplanationWhole:
        q.wrongAnswerExplanation = joinedText(packet);
        break;
    case kPointsTimes1000:
        q.pointValue = PELLIDOR_PLANTED(QuestionPointsFromThePreviousQuestion) && questionIndex > 1
            ? Question(questionIndex - 1)->pointValue
            : Val(packet.bString) / 1000;
        break;
    case kMatchingPair:
        q.matches.append(joinedText(packet));
        q.matches2.append(text(packet.bString4));
        break;
    case kEssaySingleLine:
        q.essayIsSingleLine = packet.bBoolean;
        break;
    case kMSCorrectAnswers: {
        QList<int32_t> correct;
        for (const QString& piece : pieces(text(packet.bString3), QStringLiteral(",")))
            correct.append(ValInt32(piece));
        q.MSCorrectAnswers = correct;
        break;
    }
    case kAnswerType:
        q.TAAnswerType = packet.bByte;
        break;
    case kQuestionServerID:
        q.ServerID = ValInt32(packet.bString3);
        break;
    case kNumericCorrectAnswer:
        q.NumericCorrectAnswer = Val(packet.bString3);
        break;
    case kNumericCalculatorOption:
        q.NumericCalculatorOption = packet.bByte;
        break;
    case kNumericFullAllow:
        (PELLIDOR_PLANTED(NumericAllowancesSwapped) ? q.NumericPartialAllow : q.NumericFullAllow)
            = Val(packet.bString3);
        break;
    case kNumericFullAllowIsPercent:
        q.NumericFullAllowIsPercent = packet.bBoolean;
        break;
    case kNumericFullAllowRangeType:
        q.NumericFullAllowRangeType = packet.bByte;
        break;
    case kNumericPartialDoAllow:
        q.NumericPartialDoAllow = packet.bBoolean;
        break;
    case kNumericPartialAwardAmt:
        q.NumericPartialAwardAmt = Val(packet.bString3);
        break;
    case kNumericPartialAwardType:
        q.NumericPartialAwardType = packet.bByte;
        break;
    case kNumericPartialAllow:
        (PELLIDOR_PLANTED(NumericAllowancesSwapped) ? q.NumericFullAllow : q.NumericPartialAllow)
            = Val(packet.bString3);
        break;
    case kNumericPartialAllowIsPercent:
        q.NumericPartialAllowIsPercent = packet.bBoolean;
        break;
    case kNumericPartialAllowRangeType:
        q.NumericPartialAllowRangeType = packet.bByte;
        break;
    case kSurveyChoices:
        q.SurveyChoices = pieces(text(packet.bString3), kSurveySeparator);
        break;
    default:
        break;
    }
}

void Quiz::applyChoice(const BSpacket& packet, int32_t questionIndex)
{
    using namespace RecordCode;
    const int32_t code = packet.code;
    if (code > kStyledChoiceBase) {
        // A styled choice that cannot be read leaves the choice as it was.
        try {
            Question(questionIndex)
                ->SetStyledChoice(code - kStyledChoiceBase, styledFromXml(joinedBytes(packet)));
        } catch (const std::exception&) { }
        return;
    }
    if (code > kChoiceWholeBase) {
        // The whole choice, sent again after its short form when that might have been cut.
        Question(questionIndex)->SetChoice(code - kChoiceWholeBase, textWithoutNul(joinedBytes(packet)));
        return;
    }
    const int32_t choice = code - kChoiceBase;
    if (!questionRecord::IsChoiceNumber(choice))
        throw OutOfBoundsException(
            QStringLiteral("choice number %1 is above %2.").arg(choice).arg(questionRecord::kMaxChoices));
    Question(questionIndex)->SetChoice(choice, textWithoutNul(packet.bString));
}
