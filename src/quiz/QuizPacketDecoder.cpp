// The one decoder of tagged records: every quiz download, quiz file and results file passes
// through Quiz::HandlePacket one record at a time, in stream order.
//
// The rule for a record is chosen by its code alone; the record's declared type is never
// consulted, so a field the type does not carry simply reads as empty. Records come from peers and
// files, so everything that would address a missing question, student, band or choice is turned
// into a refusal (false) with a reason, never undefined behaviour.
#include "platform/RuntimeException.h"
#include "questions/questionRecord.h"
#include "questions/resource.h"
#include "quiz/AppendDialog.h"
#include "quiz/Quiz.h"
#include "streams/BSpacket.h"
#include "streams/BoxedArrays.h"
#include "streams/RecordCodes.h"
#include "students/EvaluationEntry.h"
#include "students/LDAPInfo.h"
#include "students/StudentEntry.h"
#include "students/StudentList.h"
#include "students/studentRecord.h"
#include "styledtext/FormattedText.h"
#include "styledtext/LineEnds.h"
#include "util/Characters.h"
#include "util/DateSeconds.h"
#include "util/Val.h"

#include <QSet>
#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// The separator between the choices of a survey question.
const QString kSurveySeparator = QStringLiteral("~`~");

QString text(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes);
}

// Bytes the quiz keeps (a picture, a movie). A record's strings may refer to the buffer they were
// read from, which goes away after the read: those are copied, owned ones are shared.
QByteArray ownedBytes(const QByteArray& bytes)
{
    QByteArray kept = bytes;
    if (!kept.isNull() && !kept.data_ptr().isMutable())
        kept = QByteArray(bytes.constData(), bytes.size());
    return kept;
}

// A long text may be split over the first three strings of a record; they join with nothing
// between them.
QByteArray joinedBytes(const BSpacket& packet)
{
    // Nearly every text is in one of the strings: no joined copy then.
    if (packet.bString2.isEmpty() && packet.bString3.isEmpty())
        return packet.bString;
    if (packet.bString.isEmpty() && packet.bString3.isEmpty())
        return packet.bString2;
    if (packet.bString.isEmpty() && packet.bString2.isEmpty())
        return packet.bString3;
    QByteArray joined;
    joined.reserve(packet.bString.size() + packet.bString2.size() + packet.bString3.size());
    joined.append(packet.bString).append(packet.bString2).append(packet.bString3);
    return joined;
}

QString joinedText(const BSpacket& packet)
{
    return text(joinedBytes(packet));
}

// The text of the bytes without any NUL character; only a NUL byte makes one.
QString textWithoutNul(const QByteArray& bytes)
{
    QString choice = text(bytes);
    if (!bytes.isEmpty() && std::memchr(bytes.constData(), 0, static_cast<size_t>(bytes.size())) != nullptr)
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

// The styled text of an XML form, read when it is first shown; bad XML gives no runs then, as
// it would now. Anything raised here reaches the caller, which decides whether the failure counts.
std::shared_ptr<FormattedText> styledFromXml(const QByteArray& xml)
{
    return FormattedText::FromXMLBytes(xml);
}

// The pieces of a list text. An empty text is a list without entries: the writers write an empty
// text for an empty list, and one empty entry would read back as a list it never was.
QStringList pieces(const QString& listText, const QString& separator)
{
    if (listText.isEmpty())
        return {};
    return listText.split(separator);
}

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
        || codeWithin(code, kStyledQuestion, kSurveyChoices);
}

bool isStudentCode(int32_t code)
{
    using namespace RecordCode;
    return codeWithin(code, kStudentName, kSurveyAnswer) || code == kForceCorrect
        || code == kForceCorrectWhole || code == kEssayNotes
        || codeWithin(code, kStudentPassword, kDistinguishedName);
}

bool isChoiceCode(int32_t code)
{
    using namespace RecordCode;
    return codeWithin(code, kChoiceBase + 1, kMCCorrectAnswer - 1)
        || codeWithin(code, kChoiceWholeBase + 1, kStyledChoiceBase + questionRecord::kMaxChoices);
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
    if (styled && !styled->StyleRuns().isEmpty()) {
        attachment.myTextFile = styled->Text();
        attachment.myTextFileStyled = std::move(styled);
        return;
    }
    // The plain text stands in, with its line ends in the one shape styled runs keep (CR LF), as
    // read from a styled form: saved and read again, it stays the same text.
    attachment.myTextFile = LineEnds::ToCrLf(text(packet.bString3));
    attachment.myTextFileStyled
        = std::make_shared<FormattedText>(attachment.myTextFile, FormattedText::kPlainText);
}

// The attachment of a question-level record (`base` kQuestionFirstAttachment) or of a quiz-level
// picture, link, sound or movie record (`base` kQuizFirstAttachment): the code's distance from the
// base is the attachment's kind.
std::shared_ptr<resource> attachmentFromRecord(const BSpacket& packet, int32_t base)
{
    switch (packet.code - base) {
    case resource::kPicture: {
        auto attachment = newAttachment(packet, resource::kPicture);
        attachment->mySoundMovieDAT = ownedBytes(packet.bString3);
        return attachment;
    }
    case resource::kWebLink: {
        auto attachment = newAttachment(packet, resource::kWebLink);
        attachment->myWebLink = text(packet.bString3);
        return attachment;
    }
    case resource::kSoundMovie: {
        auto attachment = newAttachment(packet, resource::kSoundMovie);
        attachment->mySoundMovieDAT = ownedBytes(packet.bString3);
        return attachment;
    }
    case resource::kTextFile: {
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

void Quiz::applyQuizSetting(const BSpacket& packet)
{
    using namespace RecordCode;
    // clang-format off
    switch (packet.code) {
    case kTimeLimit: timeLimit = packet.bByte; break;
    case kPeriod: period = packet.bByte; break;
    case kMoreInfo: moreInfo = text(packet.bString); break;
    case kGiveRandomOrder: giveRandomOrder = packet.bBoolean; break;
    case kRequireToFinish: requireToFinish = packet.bBoolean; break;
    case kShowStudentsResults: showStudentsResults = packet.bBoolean; break;
    case kOnlyShowScore: onlyShowScore = packet.bBoolean; break;
    case kMCRandom: MCRandom = packet.bBoolean; break;
    case kUseWordBank: useWordBank = packet.bBoolean; break;
    case kWbUseFillBlank: wbUseFillBlank = packet.bBoolean; break;
    case kWbAlsoIncludeMore: wbAlsoIncludeMore = packet.bBoolean; break;
    case kWbIncludeMC: wbIncludeMC = packet.bBoolean; break;
    case kWbClicking: wbClicking = packet.bBoolean; break;
    case kWbAdditional: wbAdditional.append(text(packet.bString)); break;
    case kQuizPassword: password = text(packet.bString); break;
    // The long form of the instructions follows the short one and replaces it.
    case kMoreInfoWhole: moreInfo = text(packet.bString3); break;
    case kDoDeductWrong: doDeductWrong = packet.bBoolean; break;
    case kDeductWrongAmount: deductWrongAmount = Val(packet.bString) / 1000; break;
    case kDeductWrongType: deductWrongType = packet.bByte; break;
    case kHideDesktop: hideDesktop = packet.bBoolean; break;
    case kQuizServerID: ServerID = ValInt32(packet.bString3); break;
    case kServerIDType: ServerIDType = packet.bByte; break;
    case kSharingID: SharingID = ValInt32(packet.bString3); break;
    case kSharingType: SharingType = packet.bByte; break;
    case kSharingOnlyScores: SharingOnlyScores = packet.bBoolean; break;
    case kSharingSecurityOption: SharingSecurityOption = packet.bByte; break;
    case kSharingUpdateTime: SharingUpdateTime = Val(packet.bString); break;
    case kHasViewedCheatingWindow: HasViewedCheatingWindow = packet.bBoolean; break;
    case kSharingNumberEmails: SharingNumberEmails = packet.bByte; break;
    case kSharingPrivateID: SharingPrivateID = ValInt32(packet.bString3); break;
    case kRosterName: {
        auto roster = std::make_shared<StudentList>();
        roster->Name = text(packet.bString3);
        currList = roster;
        ListOfNames.append(roster);
        break;
    }
    case kRosterStudentName:
        if (currList) {
            auto entry = std::make_shared<StudentEntry>();
            entry->Name = text(packet.bString3);
            currStud = entry;
            currList->Students.append(entry);
        }
        break;
    // These fill the entry started last, even when a later roster has been started since.
    case kRosterStudentID:
        if (currStud)
            currStud->ID = text(packet.bString3);
        break;
    case kRosterStudentEmail:
        if (currStud)
            currStud->Email = text(packet.bString3);
        break;
    case kRosterStudentPassword:
        if (currStud)
            currStud->Password = text(packet.bString3);
        break;
    case kPrivateID: PrivateID = ValInt32(packet.bString3); break;
    case kCachedServerIP: CachedServerIP = text(packet.bString); break;
    // The version travels as hexadecimal digits without their prefix.
    case kFileVersion: FileVersion = ValInt32(QByteArray("&h") + packet.bString); break;
    case kStudentColumnWidths: ResultsWindowStudentColumnWidths = text(packet.bString); break;
    case kQuestionColumnWidths: ResultsWindowQuestionColumnWidths = text(packet.bString); break;
    case kQuizType:
        QuizType = packet.bByte;
        if (QuizType == 6)
            myCurrentStatus = 0;
        break;
    case kNameOption: NameOption = packet.bByte; break;
    case kListPasswordOption: ListPasswordOption = packet.bByte; break;
    case kEmailOnUpdate: EmailOnUpdate = text(packet.bString); break;
    case kEvaluateByScore: EvaluateByScore = packet.bBoolean; break;
    case kEvaluateOption: EvaluateOption = packet.bByte; break;
    case kEvaluationMinScore: {
        auto band = std::make_shared<EvaluationEntry>();
        band->MinScore = Val(packet.bString3) / 1000;
        EvaluationEntries.append(band);
        break;
    }
    case kEvaluationMessage:
        if (EvaluationEntries.isEmpty() || !EvaluationEntries.last())
            throw NilObjectException(QStringLiteral("an evaluation message came before any evaluation band."));
        EvaluationEntries.last()->Message = text(packet.bString3);
        break;
    case kPointDisplayOption: PointDisplayOption = packet.bByte; break;
    case kQuizFirstAttachment + resource::kPicture:
    case kQuizFirstAttachment + resource::kWebLink:
    case kQuizFirstAttachment + resource::kSoundMovie:
        Resources.append(attachmentFromRecord(packet, kQuizFirstAttachment));
        break;
    case kQuizTextAttachment: {
        // At quiz level this code is the styled text; no quiz-level record makes a text file.
        auto attachment = newAttachment(packet, resource::kStyledText);
        fillStyledAttachment(*attachment, packet);
        Resources.append(attachment);
        break;
    }
    case kWindowPosition: {
        const QList<QByteArray> parts = packet.bString3.split(',');
        if (parts.size() == 4) {
            WindowPositionX = ValInt32(parts.at(0));
            WindowPositionY = ValInt32(parts.at(1));
            WindowPositionWidth = ValInt32(parts.at(2));
            WindowPositionHeight = ValInt32(parts.at(3));
        }
        break;
    }
    case kDirectoryServerAddress:
    case kDirectoryServerPort:
    case kDirectorySearchBase:
    case kDirectoryUseSSL:
    case kDirectorySearchScope:
    case kDirectoryNameOption:
    case kDirectoryUserIDAttribute:
    case kDirectoryRequireAuthentication: {
        if (!LDAPInformation)
            throw NilObjectException(QStringLiteral("the quiz has no directory settings."));
        LDAPInfo& directory = *LDAPInformation;
        switch (packet.code) {
        case kDirectoryServerAddress: directory.ServerAddress = text(packet.bString); break;
        case kDirectoryServerPort: directory.ServerPort = ValInt32(packet.bString); break;
        case kDirectorySearchBase: directory.SearchBase = text(packet.bString); break;
        case kDirectoryUseSSL: directory.UseSSL = packet.bBoolean; break;
        case kDirectorySearchScope: directory.SearchScope = packet.bByte; break;
        case kDirectoryNameOption: directory.NameOption = packet.bByte; break;
        case kDirectoryUserIDAttribute: directory.UserIDAttribute = text(packet.bString); break;
        default: directory.RequireAuthentication = packet.bBoolean; break;
        }
        break;
    }
    case kListAllowRetake: ListAllowRetake = packet.bBoolean; break;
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
        q.pointValue = Val(packet.bString) / 1000;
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
        q.NumericFullAllow = Val(packet.bString3);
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
        q.NumericPartialAllow = Val(packet.bString3);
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
        // The magnitude travels as text, the sign as a flag of its own.
        const int64_t magnitude = ValInt32(packet.bString);
        const int64_t value = packet.bString2 == "1" ? -magnitude : magnitude;
        student.SetForceCorrect(questionIndex,
            static_cast<int32_t>(std::clamp<int64_t>(
                value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())));
        break;
    }
    case kEssayNotes:
        student.SetTGNotes(questionIndex, joinedText(packet));
        break;
    case kStudentPassword:
        student.Password = text(packet.bString);
        break;
    case kStudentID:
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
