// The one decoder of tagged records: every quiz download, quiz file and results file passes
// through Quiz::HandlePacket one record at a time, in stream order.
//
// The rule for a record is chosen by its code alone; the record's declared type is never
// consulted, so a field the type does not carry simply reads as empty. Records come from peers and
// files, so everything that would address a missing question, student, band or choice is turned
// into a refusal (false) with a reason, never undefined behaviour.
#include "questions/questionRecord.h"
#include "questions/resource.h"
#include "quiz/AppendDialog.h"
#include "quiz/Quiz.h"
#include "streams/BSpacket.h"
#include "streams/BoxedArrays.h"
#include "students/EvaluationEntry.h"
#include "students/LDAPInfo.h"
#include "students/StudentEntry.h"
#include "students/StudentList.h"
#include "students/studentRecord.h"
#include "styledtext/FormattedText.h"
#include "util/DateSeconds.h"
#include "util/RuntimeException.h"
#include "util/Val.h"

#include <QSet>
#include <algorithm>
#include <limits>

namespace {

// The separator between the choices of a survey question.
const QString kSurveySeparator = QStringLiteral("~`~");

QString text(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes);
}

// A long text may be split over the first three strings of a record; they join with nothing
// between them.
QByteArray joinedBytes(const BSpacket& packet)
{
    return packet.bString + packet.bString2 + packet.bString3;
}

QString joinedText(const BSpacket& packet)
{
    return text(joinedBytes(packet));
}

QString withoutNul(QString choice)
{
    choice.remove(QChar(0));
    return choice;
}

// Positions only ever grow by one; a position at the top of the Int32 range cannot.
void advance(int32_t& position, const char* what)
{
    if (position == std::numeric_limits<int32_t>::max())
        throw OutOfBoundsException(
            QStringLiteral("the %1 position cannot go past %2.").arg(QLatin1StringView(what)).arg(position));
    ++position;
}

// The styled text of an XML form. The reader gives no runs for bad XML; anything it raises
// reaches the caller, which decides whether the failure counts.
std::shared_ptr<FormattedText> styledFromXml(const QByteArray& xml)
{
    return std::make_shared<FormattedText>(text(xml), FormattedText::kXML);
}

// The pieces of a list text. An empty text is a list without entries: the writers write an empty
// text for an empty list, and one empty entry would read back as a list it never was.
QStringList pieces(const QString& listText, const QString& separator)
{
    if (listText.isEmpty())
        return {};
    return listText.split(separator);
}

bool isQuizSettingCode(int32_t code)
{
    return (code >= 2 && code <= 15) || (code >= 20 && code <= 45) || (code >= 50 && code <= 58)
        || (code >= 60 && code <= 64) || (code >= 70 && code <= 78);
}

bool isQuestionFieldCode(int32_t code)
{
    return code == 107 || (code >= 159 && code <= 167) || (code >= 170 && code <= 174)
        || (code >= 176 && code <= 192);
}

bool isStudentCode(int32_t code)
{
    return (code >= 200 && code <= 208) || code == 210 || code == 211 || code == 213
        || (code >= 220 && code <= 229);
}

bool isChoiceCode(int32_t code)
{
    return (code >= 108 && code <= 158) || (code >= 300 && code <= 351);
}

std::shared_ptr<resource> newAttachment(const BSpacket& packet, int32_t kind)
{
    auto attachment = std::make_shared<resource>();
    attachment->type = kind;
    attachment->name = text(packet.bString);
    attachment->originalName = text(packet.bString2);
    return attachment;
}

// A styled-text attachment: the XML form in the fourth string, or, when that gives no styled
// text, the plain text of the third as a single run.
void fillStyledAttachment(resource& attachment, const BSpacket& packet)
{
    std::shared_ptr<FormattedText> styled;
    try {
        styled = styledFromXml(packet.bString4);
    } catch (const std::exception&) {
        styled.reset();
    }
    if (styled && !styled->StyleRuns.isEmpty()) {
        attachment.myTextFile = styled->Text();
        attachment.myTextFileStyled = std::move(styled);
        return;
    }
    attachment.myTextFile = text(packet.bString3);
    attachment.myTextFileStyled
        = std::make_shared<FormattedText>(attachment.myTextFile, FormattedText::kPlainText);
}

// The attachment of a question-level record (163 to 167, `base` 163) or of a quiz-level picture,
// link, sound or movie record (60 to 62, `base` 60).
std::shared_ptr<resource> attachmentFromRecord(const BSpacket& packet, int32_t base)
{
    switch (packet.code - base) {
    case 0: {
        auto attachment = newAttachment(packet, resource::kPicture);
        attachment->mySoundMovieDAT = packet.bString3;
        return attachment;
    }
    case 1: {
        auto attachment = newAttachment(packet, resource::kWebLink);
        attachment->myWebLink = text(packet.bString3);
        return attachment;
    }
    case 2: {
        auto attachment = newAttachment(packet, resource::kSoundMovie);
        attachment->mySoundMovieDAT = packet.bString3;
        return attachment;
    }
    case 3: {
        // A plain text file travels as this record and comes back as a styled-text attachment
        // that has only its plain text.
        auto attachment = newAttachment(packet, resource::kStyledText);
        attachment->myTextFile = text(packet.bString3);
        return attachment;
    }
    default: {
        auto attachment = newAttachment(packet, resource::kStyledText);
        fillStyledAttachment(*attachment, packet);
        return attachment;
    }
    }
}

QString withoutLineEnds(QString value)
{
    value.remove(QLatin1Char('\r'));
    value.remove(QLatin1Char('\n'));
    return value;
}

} // namespace

bool Quiz::HandlePacket(const BSpacket& packet, int32_t& questionIndex, int32_t& studentIndex, bool append,
    bool compare, AppendDialog* dialog)
{
    const int32_t code = packet.code;
    try {
        if (code == 0 || code == 1) {
            const QString value = text(packet.bString);
            QString& field = code == 0 ? name : author;
            if (compare) {
                if (value.compare(field, Qt::CaseInsensitive) == 0)
                    return true;
                return confirmMismatch(
                    dialog, code == 0 ? QStringLiteral("quiz name") : QStringLiteral("author"));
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
        if (code == 100)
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

void Quiz::applyQuizSetting(const BSpacket& packet)
{
    // clang-format off
    switch (packet.code) {
    case 2: timeLimit = packet.bByte; break;
    case 3: period = packet.bByte; break;
    case 4: moreInfo = text(packet.bString); break;
    case 5: giveRandomOrder = packet.bBoolean; break;
    case 6: requireToFinish = packet.bBoolean; break;
    case 7: showStudentsResults = packet.bBoolean; break;
    case 8: onlyShowScore = packet.bBoolean; break;
    case 9: MCRandom = packet.bBoolean; break;
    case 10: useWordBank = packet.bBoolean; break;
    case 11: wbUseFillBlank = packet.bBoolean; break;
    case 12: wbAlsoIncludeMore = packet.bBoolean; break;
    case 13: wbIncludeMC = packet.bBoolean; break;
    case 14: wbClicking = packet.bBoolean; break;
    case 15: wbAdditional.append(text(packet.bString)); break;
    case 20: password = text(packet.bString); break;
    // The long form of the instructions follows the short one and replaces it.
    case 21: moreInfo = text(packet.bString3); break;
    case 22: doDeductWrong = packet.bBoolean; break;
    case 23: deductWrongAmount = Val(packet.bString) / 1000; break;
    case 24: deductWrongType = packet.bByte; break;
    case 25: hideDesktop = packet.bBoolean; break;
    case 26: ServerID = ValInt32(packet.bString3); break;
    case 27: ServerIDType = packet.bByte; break;
    case 28: SharingID = ValInt32(packet.bString3); break;
    case 29: SharingType = packet.bByte; break;
    case 30: SharingOnlyScores = packet.bBoolean; break;
    case 31: SharingSecurityOption = packet.bByte; break;
    case 32: SharingUpdateTime = Val(packet.bString); break;
    case 33: HasViewedCheatingWindow = packet.bBoolean; break;
    case 34: SharingNumberEmails = packet.bByte; break;
    case 35: SharingPrivateID = ValInt32(packet.bString3); break;
    case 36: {
        auto roster = std::make_shared<StudentList>();
        roster->Name = text(packet.bString3);
        currList = roster;
        ListOfNames.append(roster);
        break;
    }
    case 37:
        if (currList) {
            auto entry = std::make_shared<StudentEntry>();
            entry->Name = text(packet.bString3);
            currStud = entry;
            currList->Students.append(entry);
        }
        break;
    // These fill the entry started last, even when a later roster has been started since.
    case 38:
        if (currStud)
            currStud->ID = text(packet.bString3);
        break;
    case 39:
        if (currStud)
            currStud->Email = text(packet.bString3);
        break;
    case 40:
        if (currStud)
            currStud->Password = text(packet.bString3);
        break;
    case 41: PrivateID = ValInt32(packet.bString3); break;
    case 42: CachedServerIP = text(packet.bString); break;
    // The version travels as hexadecimal digits without their prefix.
    case 43: FileVersion = ValInt32(QByteArray("&h") + packet.bString); break;
    case 44: ResultsWindowStudentColumnWidths = text(packet.bString); break;
    case 45: ResultsWindowQuestionColumnWidths = text(packet.bString); break;
    case 50:
        QuizType = packet.bByte;
        if (QuizType == 6)
            myCurrentStatus = 0;
        break;
    case 51: NameOption = packet.bByte; break;
    case 52: ListPasswordOption = packet.bByte; break;
    case 53: EmailOnUpdate = text(packet.bString); break;
    case 54: EvaluateByScore = packet.bBoolean; break;
    case 55: EvaluateOption = packet.bByte; break;
    case 56: {
        auto band = std::make_shared<EvaluationEntry>();
        band->MinScore = Val(packet.bString3) / 1000;
        EvaluationEntries.append(band);
        break;
    }
    case 57:
        if (EvaluationEntries.isEmpty() || !EvaluationEntries.last())
            throw NilObjectException(QStringLiteral("an evaluation message came before any evaluation band."));
        EvaluationEntries.last()->Message = text(packet.bString3);
        break;
    case 58: PointDisplayOption = packet.bByte; break;
    case 60:
    case 61:
    case 62: Resources.append(attachmentFromRecord(packet, 60)); break;
    case 63: {
        // At quiz level this code is the styled text; no quiz-level record makes a text file.
        auto attachment = newAttachment(packet, resource::kStyledText);
        fillStyledAttachment(*attachment, packet);
        Resources.append(attachment);
        break;
    }
    case 64: {
        const QList<QByteArray> parts = packet.bString3.split(',');
        if (parts.size() == 4) {
            WindowPositionX = ValInt32(parts.at(0));
            WindowPositionY = ValInt32(parts.at(1));
            WindowPositionWidth = ValInt32(parts.at(2));
            WindowPositionHeight = ValInt32(parts.at(3));
        }
        break;
    }
    case 70:
    case 71:
    case 72:
    case 73:
    case 74:
    case 75:
    case 76:
    case 77: {
        if (!LDAPInformation)
            throw NilObjectException(QStringLiteral("the quiz has no directory settings."));
        LDAPInfo& directory = *LDAPInformation;
        switch (packet.code) {
        case 70: directory.ServerAddress = text(packet.bString); break;
        case 71: directory.ServerPort = ValInt32(packet.bString); break;
        case 72: directory.SearchBase = text(packet.bString); break;
        case 73: directory.UseSSL = packet.bBoolean; break;
        case 74: directory.SearchScope = packet.bByte; break;
        case 75: directory.NameOption = packet.bByte; break;
        case 76: directory.UserIDAttribute = text(packet.bString); break;
        default: directory.RequireAuthentication = packet.bBoolean; break;
        }
        break;
    }
    case 78: ListAllowRetake = packet.bBoolean; break;
    default: break;
    }
    // clang-format on
}

bool Quiz::openQuestion(const BSpacket& packet, int32_t& questionIndex, bool compare, AppendDialog* dialog)
{
    advance(questionIndex, "question");
    if (compare) {
        // Appended results must belong to the same questions; line ends, letter case and
        // anything after the first 30 characters do not count.
        bool differs = questionIndex > QuestionCount();
        if (!differs) {
            const QString stored = withoutLineEnds(Question(questionIndex)->question).left(30);
            const QString received = withoutLineEnds(text(packet.bString)).left(30);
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
    if (code == 176) {
        // A styled question text that cannot be read leaves the question as it was.
        try {
            Question(questionIndex)->StyledQuestion = styledFromXml(joinedBytes(packet));
        } catch (const std::exception&) { }
        return;
    }

    questionRecord& q = *Question(questionIndex);
    switch (code) {
    case 107:
        q.questionType = packet.bByte;
        // The single-line flag comes in a record of its own, after this one.
        q.essayIsSingleLine = false;
        break;
    case 159:
        q.MCCorrectAnswer = packet.bByte;
        break;
    case 160:
        // The first accepted answer fills an empty first answer, wherever it comes.
        if (q.TACorrectAnswer.isEmpty())
            q.TACorrectAnswer = text(packet.bString);
        else
            q.moreCorrectAnswers.append(text(packet.bString));
        break;
    case 161:
        q.isTrue = packet.bByte;
        break;
    case 162:
        q.wrongAnswerExplanation = text(packet.bString);
        break;
    case 163:
    case 164:
    case 165:
    case 166:
    case 167:
        q.resources.append(attachmentFromRecord(packet, 163));
        break;
    case 170:
        // The rounded point value counts only while nothing has set the exact one.
        if (q.pointValue == 1.0)
            q.pointValue = packet.bByte;
        break;
    case 171:
        q.question = joinedText(packet);
        break;
    case 172:
        q.wrongAnswerExplanation = joinedText(packet);
        break;
    case 173:
        q.pointValue = Val(packet.bString) / 1000;
        break;
    case 174:
        q.matches.append(joinedText(packet));
        q.matches2.append(text(packet.bString4));
        break;
    case 177:
        q.essayIsSingleLine = packet.bBoolean;
        break;
    case 178: {
        QList<int32_t> correct;
        for (const QString& piece : pieces(text(packet.bString3), QStringLiteral(",")))
            correct.append(ValInt32(piece));
        q.MSCorrectAnswers = correct;
        break;
    }
    case 179:
        q.TAAnswerType = packet.bByte;
        break;
    case 180:
        q.ServerID = ValInt32(packet.bString3);
        break;
    case 181:
        q.NumericCorrectAnswer = Val(packet.bString3);
        break;
    case 182:
        q.NumericCalculatorOption = packet.bByte;
        break;
    case 183:
        q.NumericFullAllow = Val(packet.bString3);
        break;
    case 184:
        q.NumericFullAllowIsPercent = packet.bBoolean;
        break;
    case 185:
        q.NumericFullAllowRangeType = packet.bByte;
        break;
    case 186:
        q.NumericPartialDoAllow = packet.bBoolean;
        break;
    case 187:
        q.NumericPartialAwardAmt = Val(packet.bString3);
        break;
    case 188:
        q.NumericPartialAwardType = packet.bByte;
        break;
    case 189:
        q.NumericPartialAllow = Val(packet.bString3);
        break;
    case 190:
        q.NumericPartialAllowIsPercent = packet.bBoolean;
        break;
    case 191:
        q.NumericPartialAllowRangeType = packet.bByte;
        break;
    case 192:
        q.SurveyChoices = pieces(text(packet.bString3), kSurveySeparator);
        break;
    default:
        break;
    }
}

void Quiz::applyChoice(const BSpacket& packet, int32_t questionIndex)
{
    const int32_t code = packet.code;
    if (code >= 326) {
        // A styled choice that cannot be read leaves the choice as it was.
        try {
            Question(questionIndex)->SetStyledChoice(code - 325, styledFromXml(joinedBytes(packet)));
        } catch (const std::exception&) { }
        return;
    }
    if (code >= 300) {
        // The whole choice, sent again after its short form when that might have been cut.
        Question(questionIndex)->SetChoice(code - 299, withoutNul(joinedText(packet)));
        return;
    }
    const int32_t choice = code - 107;
    if (!questionRecord::IsChoiceNumber(choice))
        throw OutOfBoundsException(
            QStringLiteral("choice number %1 is above %2.").arg(choice).arg(questionRecord::kMaxChoices));
    Question(questionIndex)->SetChoice(choice, withoutNul(text(packet.bString)));
}

void Quiz::applyStudentRecord(const BSpacket& packet, int32_t& questionIndex, int32_t& studentIndex)
{
    const int32_t code = packet.code;
    if (code == 200) {
        advance(studentIndex, "student");
        // A student already at the position is reused with everything it holds.
        if (StudentCount() < studentIndex)
            AddStudent();
        Student(studentIndex)->Name = text(packet.bString);
        questionIndex = 1;
        return;
    }
    if (code == 224) {
        // Grader notes that cannot be read (or have no student to go to) are left out.
        try {
            Student(studentIndex)->GraderNotes = styledFromXml(packet.bString3);
        } catch (const std::exception&) { }
        return;
    }

    studentRecord& student = *Student(studentIndex);
    switch (code) {
    // Each answer record closes its question: the next record is about the next question.
    case 201:
        student.SetMCAnswerGiven(questionIndex, packet.bByte);
        advance(questionIndex, "question");
        break;
    case 202:
        student.SetTAAnswerGiven(questionIndex, text(packet.bString));
        advance(questionIndex, "question");
        break;
    case 203:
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
    case 204:
        student.SetTrueFalseAnswer(questionIndex, packet.bByte);
        advance(questionIndex, "question");
        break;
    case 205:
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
    case 206: {
        auto chosen = std::make_shared<integerArray>();
        QSet<int32_t> seen;
        for (const QString& piece : pieces(text(packet.bString3), QStringLiteral(","))) {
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
    case 207:
        student.SetNumericAnswerGiven(questionIndex, text(packet.bString3));
        advance(questionIndex, "question");
        break;
    case 208:
        student.SetSVAnswerGiven(questionIndex, packet.bByte);
        advance(questionIndex, "question");
        break;
    // Overrides and notes go with the answer record that follows them.
    case 210:
        student.SetForceCorrect(questionIndex, packet.bByte);
        break;
    case 211: {
        // The magnitude travels as text, the sign as a flag of its own.
        const int64_t magnitude = ValInt32(packet.bString);
        const int64_t value = packet.bString2 == "1" ? -magnitude : magnitude;
        student.SetForceCorrect(questionIndex,
            static_cast<int32_t>(std::clamp<int64_t>(
                value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())));
        break;
    }
    case 213:
        student.SetTGNotes(questionIndex, joinedText(packet));
        break;
    case 220:
        student.Password = text(packet.bString);
        break;
    case 221:
        student.ID = text(packet.bString);
        break;
    case 222:
        student.Email = text(packet.bString);
        break;
    case 223:
        student.TimeTaken = General::DateFromTotalSeconds(Val(packet.bString3));
        break;
    case 225:
        student.ServerID = ValInt32(packet.bString3);
        break;
    case 226:
        student.BrowserID = text(packet.bString3);
        break;
    // A negative status marks an attempt that was stopped and may be resumed.
    case 227:
        student.CurrentStatus = packet.bByte;
        break;
    case 228:
        student.TimeLimitAlreadyUsed = ValInt32(packet.bString3);
        break;
    case 229:
        student.LDAPDistinguishedName = text(packet.bString3);
        break;
    default:
        break;
    }
}
