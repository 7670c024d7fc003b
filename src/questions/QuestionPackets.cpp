#include "platform/RuntimeException.h"
#include "questions/questionRecord.h"
#include "questions/resource.h"
#include "quiz/QuizPacketFields.h"
#include "streams/BSpacket.h"
#include "streams/Encryption.h"
#include "streams/RecordCodes.h"
#include "streams/RecordWriting.h"
#include "streams/SmartStream.h"
#include "styledtext/FormattedText.h"
#include "util/NumberText.h"
#include "util/Val.h"

#include <QStringList>
#include <cmath>

using namespace RecordWriting;

namespace {

// A choice is repeated whole when its enciphered form is longer than this many characters: in an
// enciphered file the one-string record could not hold it.
constexpr qsizetype kLongChoiceLimit = 250;

QString joinNumbers(const QList<int32_t>& numbers)
{
    QStringList texts;
    texts.reserve(numbers.size());
    for (const int32_t n : numbers)
        texts.append(General::Str(n));
    return texts.join(QLatin1Char(','));
}

} // namespace

void questionRecord::WriteToStream(SmartStream& out, bool withResources)
{

    // The text travels twice: the one-string record for readers that know no more, then whole.
    WriteCopy(out, RecordCode::kQuestionText, question);
    WriteThird(out, RecordCode::kQuestionTextWhole, question);
    if (StyledQuestion) {
        const QString xml = StyledQuestion->ToXML();
        if (!xml.isEmpty())
            WriteThird(out, RecordCode::kStyledQuestion, xml);
    }
    // The type comes before the answer data: reading it resets the essay's single-line flag.
    WriteByte(out, RecordCode::kQuestionType, questionType, QStringLiteral("questionRecord.questionType"));

    switch (Type()) {
    case questionRecord::kMultipleChoice:
        writeMCAnswer(out);
        break;
    case questionRecord::kFillInTheBlank:
        writeFBAnswer(out);
        break;
    case questionRecord::kEssay:
        WriteBoolean(out, RecordCode::kEssaySingleLine, essayIsSingleLine);
        break;
    case questionRecord::kTrueFalse:
        writeTFAnswer(out);
        break;
    case questionRecord::kMatching:
        writeMTAnswer(out);
        break;
    case questionRecord::kMultipleSelect:
        writeMSAnswer(out);
        break;
    case questionRecord::kNumeric:
        writeNMAnswer(out);
        break;
    case questionRecord::kSurvey:
        WriteThird(out, RecordCode::kSurveyChoices, SurveyChoices.join(QuizPacketFields::kSurveySeparator));
        break;
    }

    if (!wrongAnswerExplanation.isEmpty()) {
        WriteCopy(out, RecordCode::kExplanation, wrongAnswerExplanation);
        WriteThird(out, RecordCode::kExplanationWhole, wrongAnswerExplanation);
    }
    // The rounded byte sets the points only while they are the default; the exact value follows,
    // so a file may keep just the low byte of it.
    WriteByteCopy(out, RecordCode::kPointsRounded, ToInt32(std::round(pointValue)));
    WriteString(out, RecordCode::kPointsTimes1000, General::Str(pointValue * 1000),
        QStringLiteral("questionRecord.pointValue"));
    if (ServerID > 0)
        WriteThird(out, RecordCode::kQuestionServerID, General::Str(ServerID));

    if (withResources) {
        for (qsizetype k = 0; k < resources.size(); ++k)
            writeResource(out, static_cast<int32_t>(k));
    }
}

void questionRecord::writeMCAnswer(SmartStream& out)
{
    writeChoices(out);
    WriteByte(
        out, RecordCode::kMCCorrectAnswer, MCCorrectAnswer, QStringLiteral("questionRecord.MCCorrectAnswer"));
}

void questionRecord::writeFBAnswer(SmartStream& out)
{
    // The first accepted answer is written even when empty: readers fill the first answer from
    // the first record and the further answers from the rest.
    WriteString(
        out, RecordCode::kFillInAnswer, TACorrectAnswer, QStringLiteral("questionRecord.TACorrectAnswer"));
    for (const QString& answer : std::as_const(moreCorrectAnswers))
        WriteString(
            out, RecordCode::kFillInAnswer, answer, QStringLiteral("questionRecord.moreCorrectAnswers"));
    WriteByte(out, RecordCode::kAnswerType, TAAnswerType, QStringLiteral("questionRecord.TAAnswerType"));
}

void questionRecord::writeTFAnswer(SmartStream& out)
{
    WriteByte(out, RecordCode::kTrueFalse, isTrue, QStringLiteral("questionRecord.isTrue"));
}

void questionRecord::writeMTAnswer(SmartStream& out)
{
    for (qsizetype k = 0; k < matches.size(); ++k) {
        BSpacket packet(RecordCode::kMatchingPair, BSpacket::kFourStrings);
        packet.bString3 = matches.at(k).toUtf8();
        packet.bString4 = MatchRight(k).toUtf8();
        out.writePacket(packet);
    }
}

void questionRecord::writeMSAnswer(SmartStream& out)
{
    writeChoices(out);
    WriteThird(out, RecordCode::kMSCorrectAnswers, joinNumbers(MSCorrectAnswers));
}

void questionRecord::writeNMAnswer(SmartStream& out)
{
    // Amounts with a fraction travel unscaled.
    WriteThird(out, RecordCode::kNumericCorrectAnswer, General::Str(NumericCorrectAnswer));
    WriteByte(out, RecordCode::kNumericCalculatorOption, NumericCalculatorOption,
        QStringLiteral("questionRecord.NumericCalculatorOption"));
    WriteThird(out, RecordCode::kNumericFullAllow, General::Str(NumericFullAllow));
    WriteBoolean(out, RecordCode::kNumericFullAllowIsPercent, NumericFullAllowIsPercent);
    WriteByte(out, RecordCode::kNumericFullAllowRangeType, NumericFullAllowRangeType,
        QStringLiteral("questionRecord.NumericFullAllowRangeType"));
    WriteBoolean(out, RecordCode::kNumericPartialDoAllow, NumericPartialDoAllow);
    if (!NumericPartialDoAllow)
        return;
    WriteThird(out, RecordCode::kNumericPartialAwardAmt, General::Str(NumericPartialAwardAmt));
    WriteByte(out, RecordCode::kNumericPartialAwardType, NumericPartialAwardType,
        QStringLiteral("questionRecord.NumericPartialAwardType"));
    WriteThird(out, RecordCode::kNumericPartialAllow, General::Str(NumericPartialAllow));
    WriteBoolean(out, RecordCode::kNumericPartialAllowIsPercent, NumericPartialAllowIsPercent);
    WriteByte(out, RecordCode::kNumericPartialAllowRangeType, NumericPartialAllowRangeType,
        QStringLiteral("questionRecord.NumericPartialAllowRangeType"));
}

void questionRecord::writeChoices(SmartStream& out)
{
    // Written choices are numbered 1 to n without gaps; the correct answers follow them.
    smartArrangeMC();
    for (int32_t i = 1; i <= kMaxChoices; ++i) {
        const QString& choice = Choice(i);
        if (choice.isEmpty())
            continue;
        // A choice too long for the one-string record in a file always gets its whole form:
        // its enciphered form is longer still.
        WriteCopy(out, RecordCode::kChoiceBase + i, choice);
        // Measured on the enciphered form whatever the stream does, as every peer measures it.
        if (Encryption::Encrypt(choice).size() > kLongChoiceLimit)
            WriteThird(out, RecordCode::kChoiceWholeBase + i, choice);
        if (const auto& styled = StyledChoice(i))
            WriteThird(out, RecordCode::kStyledChoiceBase + i, styled->ToXML());
    }
}

void questionRecord::writeResource(SmartStream& out, int32_t index)
{
    if (index < 0 || index >= resources.size()) {
        throw OutOfBoundsException(QStringLiteral("questionRecord.writeResource: %1 is outside 0 to %2.")
                                       .arg(index)
                                       .arg(resources.size() - 1));
    }
    const auto& attachment = resources.at(index);
    if (!attachment)
        throw NilObjectException(
            QStringLiteral("questionRecord.writeResource: attachment %1 is nil.").arg(index));

    // A question's text file has a record of its own, read back as its plain text.
    const BSpacket packet
        = attachment->ToRecord(RecordCode::kQuestionFirstAttachment + attachment->type, false);
    WritePacket(out, packet, QStringLiteral("resource.name"), QStringLiteral("resource.originalName"));
}
