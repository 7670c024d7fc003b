#include "questions/questionRecord.h"
#include "questions/resource.h"
#include "streams/BSpacket.h"
#include "streams/Encryption.h"
#include "streams/OneStringCopy.h"
#include "streams/SmartStream.h"
#include "styledtext/FormattedText.h"
#include "util/NumberText.h"
#include "util/RuntimeException.h"
#include "util/Val.h"

#include <QStringList>
#include <cmath>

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

void writeBoolean(SmartStream& stream, int32_t code, bool value)
{
    BSpacket packet(code, BSpacket::kBoolean);
    packet.bBoolean = value;
    stream.writePacket(packet);
}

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

// The one-string copy of a text whose whole form follows in a four-string record.
void writeCopy(SmartStream& stream, int32_t code, const QString& value)
{
    BSpacket packet(code, BSpacket::kString);
    packet.bString = OneStringCopy(stream, value);
    stream.writePacket(packet);
}

// A four-string record with its value whole in the third string.
void writeWhole(SmartStream& stream, int32_t code, const QString& value)
{
    BSpacket packet(code, BSpacket::kFourStrings);
    packet.bString3 = value.toUtf8();
    stream.writePacket(packet);
}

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
    writeCopy(out, kCodeQuestionText, question);
    writeWhole(out, kCodeQuestionTextWhole, question);
    if (StyledQuestion) {
        const QString xml = StyledQuestion->ToXML();
        if (!xml.isEmpty())
            writeWhole(out, kCodeStyledQuestion, xml);
    }
    // The type comes before the answer data: reading it resets the essay's single-line flag.
    writeByte(out, kCodeQuestionType, questionType);

    switch (questionType) {
    case questionRecord::kMultipleChoice:
        writeMCAnswer(out);
        break;
    case questionRecord::kFillInTheBlank:
        writeFBAnswer(out);
        break;
    case questionRecord::kEssay:
        writeBoolean(out, kCodeEssaySingleLine, essayIsSingleLine);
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
        writeWhole(out, kCodeSurveyChoices, SurveyChoices.join(kSurveySeparator));
        break;
    default:
        break;
    }

    if (!wrongAnswerExplanation.isEmpty()) {
        writeCopy(out, kCodeExplanation, wrongAnswerExplanation);
        writeWhole(out, kCodeExplanationWhole, wrongAnswerExplanation);
    }
    // The rounded byte sets the points only while they are the default; the exact value follows.
    writeByte(out, kCodePointsRounded, ToInt32(std::round(pointValue)));
    writeString(out, kCodePointsTimes1000, General::Str(pointValue * 1000));
    if (ServerID > 0)
        writeWhole(out, kCodeServerID, General::Str(ServerID));

    if (withResources) {
        for (qsizetype k = 0; k < resources.size(); ++k)
            writeResource(out, static_cast<int32_t>(k));
    }
}

void questionRecord::writeMCAnswer(SmartStream& out)
{
    writeChoices(out);
    writeByte(out, kCodeMCCorrectAnswer, MCCorrectAnswer);
}

void questionRecord::writeFBAnswer(SmartStream& out)
{
    // The first accepted answer is written even when empty: readers fill the first answer from
    // the first record and the further answers from the rest.
    writeString(out, kCodeFillInAnswer, TACorrectAnswer);
    for (const QString& answer : std::as_const(moreCorrectAnswers))
        writeString(out, kCodeFillInAnswer, answer);
    writeByte(out, kCodeAnswerType, TAAnswerType);
}

void questionRecord::writeTFAnswer(SmartStream& out)
{
    writeByte(out, kCodeTrueFalse, isTrue);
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
    writeWhole(out, kCodeMSCorrectAnswers, joinNumbers(MSCorrectAnswers));
}

void questionRecord::writeNMAnswer(SmartStream& out)
{
    // Amounts with a fraction travel unscaled.
    writeWhole(out, kCodeNumericCorrectAnswer, General::Str(NumericCorrectAnswer));
    writeByte(out, kCodeNumericCalculatorOption, NumericCalculatorOption);
    writeWhole(out, kCodeNumericFullAllow, General::Str(NumericFullAllow));
    writeBoolean(out, kCodeNumericFullAllowIsPercent, NumericFullAllowIsPercent);
    writeByte(out, kCodeNumericFullAllowRangeType, NumericFullAllowRangeType);
    writeBoolean(out, kCodeNumericPartialDoAllow, NumericPartialDoAllow);
    if (!NumericPartialDoAllow)
        return;
    writeWhole(out, kCodeNumericPartialAwardAmt, General::Str(NumericPartialAwardAmt));
    writeByte(out, kCodeNumericPartialAwardType, NumericPartialAwardType);
    writeWhole(out, kCodeNumericPartialAllow, General::Str(NumericPartialAllow));
    writeBoolean(out, kCodeNumericPartialAllowIsPercent, NumericPartialAllowIsPercent);
    writeByte(out, kCodeNumericPartialAllowRangeType, NumericPartialAllowRangeType);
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
        writeCopy(out, kCodeChoiceBase + i, choice);
        // Measured on the enciphered form whatever the stream does, as every peer measures it.
        if (Encryption::Encrypt(choice).size() > kLongChoiceLimit)
            writeWhole(out, kCodeChoiceWholeBase + i, choice);
        if (const auto& styled = StyledChoice(i))
            writeWhole(out, kCodeStyledChoiceBase + i, styled->ToXML());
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
    out.writePacket(packet);
}
