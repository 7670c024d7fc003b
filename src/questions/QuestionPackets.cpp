#include "questions/questionRecord.h"
#include "questions/resource.h"
#include "streams/BSpacket.h"
#include "streams/Encryption.h"
#include "streams/RecordWriting.h"
#include "streams/SmartStream.h"
#include "styledtext/FormattedText.h"
#include "util/NumberText.h"
#include "util/RuntimeException.h"
#include "util/Val.h"

#include <QStringList>
#include <cmath>

using namespace RecordWriting;

namespace {

enum Code : int32_t
{
    kCodeQuestionText = 100,
    kCodeQuestionType = 107,
    kCodeMCCorrectAnswer = 159,
    kCodeFillInAnswer = 160,
    kCodeTrueFalse = 161,
    kCodeExplanation = 162,
    kCodeFirstAttachment = 163,
    kCodePointsRounded = 170,
    kCodeQuestionTextWhole = 171,
    kCodeExplanationWhole = 172,
    kCodePointsTimes1000 = 173,
    kCodeMatchingPair = 174,
    kCodeStyledQuestion = 176,
    kCodeEssaySingleLine = 177,
    kCodeMSCorrectAnswers = 178,
    kCodeAnswerType = 179,
    kCodeServerID = 180,
    kCodeNumericCorrectAnswer = 181,
    kCodeNumericCalculatorOption = 182,
    kCodeNumericFullAllow = 183,
    kCodeNumericFullAllowIsPercent = 184,
    kCodeNumericFullAllowRangeType = 185,
    kCodeNumericPartialDoAllow = 186,
    kCodeNumericPartialAwardAmt = 187,
    kCodeNumericPartialAwardType = 188,
    kCodeNumericPartialAllow = 189,
    kCodeNumericPartialAllowIsPercent = 190,
    kCodeNumericPartialAllowRangeType = 191,
    kCodeSurveyChoices = 192,
};

// Choice n travels as 107 + n, its whole text (when long) as 299 + n, its styled form as 325 + n.
constexpr int32_t kCodeChoiceBase = 107;
constexpr int32_t kCodeChoiceWholeBase = 299;
constexpr int32_t kCodeStyledChoiceBase = 325;

// A choice is repeated whole when its enciphered form is longer than this many characters: in an
// enciphered file the one-string record could not hold it.
constexpr qsizetype kLongChoiceLimit = 250;

// Survey choices are joined with this; it is not escaped inside a choice.
const QString kSurveySeparator = QStringLiteral("~`~");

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
    WriteCopy(out, kCodeQuestionText, question);
    WriteThird(out, kCodeQuestionTextWhole, question);
    if (StyledQuestion) {
        const QString xml = StyledQuestion->ToXML();
        if (!xml.isEmpty())
            WriteThird(out, kCodeStyledQuestion, xml);
    }
    // The type comes before the answer data: reading it resets the essay's single-line flag.
    WriteByte(out, kCodeQuestionType, questionType, QStringLiteral("questionRecord.questionType"));

    switch (questionType) {
    case questionRecord::kMultipleChoice:
        writeMCAnswer(out);
        break;
    case questionRecord::kFillInTheBlank:
        writeFBAnswer(out);
        break;
    case questionRecord::kEssay:
        WriteBoolean(out, kCodeEssaySingleLine, essayIsSingleLine);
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
        WriteThird(out, kCodeSurveyChoices, SurveyChoices.join(kSurveySeparator));
        break;
    default:
        break;
    }

    if (!wrongAnswerExplanation.isEmpty()) {
        WriteCopy(out, kCodeExplanation, wrongAnswerExplanation);
        WriteThird(out, kCodeExplanationWhole, wrongAnswerExplanation);
    }
    // The rounded byte sets the points only while they are the default; the exact value follows,
    // so a file may keep just the low byte of it.
    WriteByteCopy(out, kCodePointsRounded, ToInt32(std::round(pointValue)));
    WriteString(out, kCodePointsTimes1000, General::Str(pointValue * 1000),
        QStringLiteral("questionRecord.pointValue"));
    if (ServerID > 0)
        WriteThird(out, kCodeServerID, General::Str(ServerID));

    if (withResources) {
        for (qsizetype k = 0; k < resources.size(); ++k)
            writeResource(out, static_cast<int32_t>(k));
    }
}

void questionRecord::writeMCAnswer(SmartStream& out)
{
    writeChoices(out);
    WriteByte(out, kCodeMCCorrectAnswer, MCCorrectAnswer, QStringLiteral("questionRecord.MCCorrectAnswer"));
}

void questionRecord::writeFBAnswer(SmartStream& out)
{
    // The first accepted answer is written even when empty: readers fill the first answer from
    // the first record and the further answers from the rest.
    WriteString(out, kCodeFillInAnswer, TACorrectAnswer, QStringLiteral("questionRecord.TACorrectAnswer"));
    for (const QString& answer : std::as_const(moreCorrectAnswers))
        WriteString(out, kCodeFillInAnswer, answer, QStringLiteral("questionRecord.moreCorrectAnswers"));
    WriteByte(out, kCodeAnswerType, TAAnswerType, QStringLiteral("questionRecord.TAAnswerType"));
}

void questionRecord::writeTFAnswer(SmartStream& out)
{
    WriteByte(out, kCodeTrueFalse, isTrue, QStringLiteral("questionRecord.isTrue"));
}

void questionRecord::writeMTAnswer(SmartStream& out)
{
    for (qsizetype k = 0; k < matches.size(); ++k) {
        BSpacket packet(kCodeMatchingPair, BSpacket::kFourStrings);
        packet.bString3 = matches.at(k).toUtf8();
        packet.bString4 = MatchRight(k).toUtf8();
        out.writePacket(packet);
    }
}

void questionRecord::writeMSAnswer(SmartStream& out)
{
    writeChoices(out);
    WriteThird(out, kCodeMSCorrectAnswers, joinNumbers(MSCorrectAnswers));
}

void questionRecord::writeNMAnswer(SmartStream& out)
{
    // Amounts with a fraction travel unscaled.
    WriteThird(out, kCodeNumericCorrectAnswer, General::Str(NumericCorrectAnswer));
    WriteByte(out, kCodeNumericCalculatorOption, NumericCalculatorOption,
        QStringLiteral("questionRecord.NumericCalculatorOption"));
    WriteThird(out, kCodeNumericFullAllow, General::Str(NumericFullAllow));
    WriteBoolean(out, kCodeNumericFullAllowIsPercent, NumericFullAllowIsPercent);
    WriteByte(out, kCodeNumericFullAllowRangeType, NumericFullAllowRangeType,
        QStringLiteral("questionRecord.NumericFullAllowRangeType"));
    WriteBoolean(out, kCodeNumericPartialDoAllow, NumericPartialDoAllow);
    if (!NumericPartialDoAllow)
        return;
    WriteThird(out, kCodeNumericPartialAwardAmt, General::Str(NumericPartialAwardAmt));
    WriteByte(out, kCodeNumericPartialAwardType, NumericPartialAwardType,
        QStringLiteral("questionRecord.NumericPartialAwardType"));
    WriteThird(out, kCodeNumericPartialAllow, General::Str(NumericPartialAllow));
    WriteBoolean(out, kCodeNumericPartialAllowIsPercent, NumericPartialAllowIsPercent);
    WriteByte(out, kCodeNumericPartialAllowRangeType, NumericPartialAllowRangeType,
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
        WriteCopy(out, kCodeChoiceBase + i, choice);
        // Measured on the enciphered form whatever the stream does, as every peer measures it.
        if (Encryption::Encrypt(choice).size() > kLongChoiceLimit)
            WriteThird(out, kCodeChoiceWholeBase + i, choice);
        if (const auto& styled = StyledChoice(i))
            WriteThird(out, kCodeStyledChoiceBase + i, styled->ToXML());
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

    BSpacket packet(kCodeFirstAttachment + attachment->type, BSpacket::kFourStrings);
    packet.bString = attachment->name.toUtf8();
    packet.bString2 = attachment->originalName.toUtf8();
    switch (attachment->type) {
    case resource::kPicture:
    case resource::kSoundMovie:
        packet.bString3 = attachment->mySoundMovieDAT; // the bytes exactly as stored
        break;
    case resource::kWebLink:
        packet.bString3 = attachment->myWebLink.toUtf8();
        break;
    case resource::kTextFile:
        packet.bString3 = attachment->myTextFile.toUtf8();
        break;
    case resource::kStyledText:
        if (attachment->myTextFileStyled) {
            packet.bString3 = attachment->myTextFileStyled->Text().toUtf8();
            packet.bString4 = attachment->myTextFileStyled->ToXML().toUtf8();
        } else {
            packet.bString3 = attachment->myTextFile.toUtf8();
        }
        break;
    default:
        break; // an unknown kind travels with its two names only
    }
    WritePacket(out, packet, QStringLiteral("resource.name"), QStringLiteral("resource.originalName"));
}
