/*
 * Turns database rows and server text into quiz contents. An update arrives as a list of row sets
 * whose meaning depends on their position. The question and student rows are first read into plain
 * value objects together with their detail rows, and only then are the quiz's settings, word bank,
 * questions and students changed. Server IDs decide whether a row changes an existing record or
 * adds a new one. The un-escaping of server text stands apart from this path: it is a fixed
 * sequence of replacements, each working on the result of the one before.
 */
#include "platform/RuntimeException.h"
#include "questions/questionRecord.h"
#include "quiz/Quiz.h"
#include "server/DatabaseAction.h"
#include "server/QuestionRowValues.h"
#include "server/RowReading.h"
#include "server/StudentRowValues.h"
#include "server/pgSQLRecordSet.h"
#include "students/studentRecord.h"

#include <iterator>

namespace {

// The platform's line end, which un-escaped line breaks become.
const QString kUnescapedLineEnd = QStringLiteral("\n");

// One replacement of the table. The text must end in a zero unit, since its length is not stored;
// the character is a single UTF-32 code point.
struct UnescapeEntry
{
    const char16_t* text;
    char32_t character;
};

// In the order in which they are replaced. The order matters: "&amp;" goes first, so "&amp;lt;"
// ends as "<"; "&lt;" comes before "&lt;=", so "&lt;=" never gives U+2264; the apostrophe entry
// turns every apostrophe into U+2018, so the second one finds none; "fi" and "fl" are the
// ligatures' ASCII stand-ins, and "\u221A\u00D1" the euro sign as Mac OS Roman bytes read as
// Windows-1252.
const UnescapeEntry kUnescapeEntities[] = {
    { u"&amp;", U'&' },
    { u"&#8730;", U'\u221A' },
    { u"&#145;", U'\u2018' },
    { u"&#146;", U'\u2019' },
    { u"&#147;", U'\u201C' },
    { u"&#148;", U'\u201D' },
    { u"&lt;", U'<' },
    { u"&gt;", U'>' },
    { u"&Auml;", U'\u00C4' },
    { u"&Aring;", U'\u00C5' },
    { u"&#193;", U'\u00C1' },
    { u"&Ccedil;", U'\u00C7' },
    { u"&Eacute;", U'\u00C9' },
    { u"&Ntilde;", U'\u00D1' },
    { u"&Ouml;", U'\u00D6' },
    { u"&Uuml;", U'\u00DC' },
    { u"&aacute;", U'\u00E1' },
    { u"&agrave;", U'\u00E0' },
    { u"&acirc;", U'\u00E2' },
    { u"&auml;", U'\u00E4' },
    { u"&atilde;", U'\u00E3' },
    { u"&aring;", U'\u00E5' },
    { u"&ccedil;", U'\u00E7' },
    { u"&eacute;", U'\u00E9' },
    { u"&egrave;", U'\u00E8' },
    { u"&ecirc;", U'\u00EA' },
    { u"&euml;", U'\u00EB' },
    { u"&iacute;", U'\u00ED' },
    { u"&igrave;", U'\u00EC' },
    { u"&icirc;", U'\u00EE' },
    { u"&iuml;", U'\u00EF' },
    { u"&ntilde;", U'\u00F1' },
    { u"&oacute;", U'\u00F3' },
    { u"&ograve;", U'\u00F2' },
    { u"&ocirc;", U'\u00F4' },
    { u"&ouml;", U'\u00F6' },
    { u"&otilde;", U'\u00F5' },
    { u"&uacute;", U'\u00FA' },
    { u"&ugrave;", U'\u00F9' },
    { u"&ucirc;", U'\u00FB' },
    { u"&uuml;", U'\u00FC' },
    { u"&#134;", U'\u2020' },
    { u"&deg;", U'\u00B0' },
    { u"&cent;", U'\u00A2' },
    { u"&pound;", U'\u00A3' },
    { u"&sect;", U'\u00A7' },
    { u"&#149;", U'\u2022' },
    { u"&para;", U'\u00B6' },
    { u"&szlig;", U'\u00DF' },
    { u"&reg;", U'\u00AE' },
    { u"&copy;", U'\u00A9' },
    { u"&#153;", U'\u2122' },
    { u"&acute;", U'\u00B4' },
    { u"&uml;", U'\u00A8' },
    { u"<>", U'\u2260' },
    { u"&AElig;", U'\u00C6' },
    { u"&Oslash;", U'\u00D8' },
    { u"&plusmn;", U'\u00B1' },
    { u"&lt;=", U'\u2264' },
    { u"&gt;=", U'\u2265' },
    { u"&yen;", U'\u00A5' },
    { u"&micro;", U'\u00B5' },
    { u"&ordf;", U'\u00AA' },
    { u"&ordm;", U'\u00BA' },
    { u"&aelig;", U'\u00E6' },
    { u"&oslash;", U'\u00F8' },
    { u"&iquest;", U'\u00BF' },
    { u"&iexcl;", U'\u00A1' },
    { u"&not;", U'\u00AC' },
    { u"&laquo;", U'\u00AB' },
    { u"&raquo;", U'\u00BB' },
    { u"&nbsp;", U'\u00A0' },
    { u"&Agrave;", U'\u00C0' },
    { u"&Atilde;", U'\u00C3' },
    { u"&Otilde;", U'\u00D5' },
    { u"&#140;", U'\u0152' },
    { u"&#156;", U'\u0153' },
    { u"&#150;", U'\u2013' },
    { u"&#151;", U'\u2014' },
    { u"'", U'\u2018' },
    { u"'", U'\u2019' },
    { u"&divide;", U'\u00F7' },
    { u"&yuml;", U'\u00FF' },
    { u"&#159;", U'\u0178' },
    { u"\u221A\u00D1", U'\u20AC' },
    { u"fi", U'\uFB01' },
    { u"fl", U'\uFB02' },
    { u"&middot;", U'\u00B7' },
    { u"&Acirc;", U'\u00C2' },
    { u"&Euml;", U'\u00CB' },
    { u"&#200;", U'\u00C8' },
    { u"&#202;", U'\u00CA' },
    { u"&Iacute;", U'\u00CD' },
    { u"&Icirc;", U'\u00CE' },
    { u"&Iuml;", U'\u00CF' },
    { u"&Igrave;", U'\u00CC' },
    { u"&Oacute;", U'\u00D3' },
    { u"&Ocirc;", U'\u00D4' },
    { u"&Ograve;", U'\u00D2' },
    { u"&Uacute;", U'\u00DA' },
    { u"&Ucirc;", U'\u00DB' },
    { u"&Ugrave;", U'\u00D9' },
    { u"&#131;", U'\u0192' },
    { u"&#135;", U'\u2021' },
    { u"&#137;", U'\u2030' },
    { u"&macr;", U'\u00AF' },
};
// Adding or dropping an entry stops the build until the count is changed with it, so an accidental
// loss in this long table cannot pass unnoticed.
static_assert(std::size(kUnescapeEntities) == 106);

// The columns by which detail rows are tied to their parent: the first for the rows that belong to
// questions, the second for answers and overrides, which belong to students.
const QString kUpdateQuestionParent = QStringLiteral("question_id");
const QString kUpdateStudentParent = QStringLiteral("student_id");

} // namespace

// Takes the quiz's own settings from the row on which the cursor stands. It neither moves the
// cursor nor tests for the end, so the caller must have made sure that there is a row. ServerID
// and the word bank are not set here.
void Quiz::readFromRecordSet(const pgSQLRecordSet& set)
{
    using namespace RowReading;
    const auto field = [&set](const char* column) { return set.Field(QString::fromUtf8(column)); };
    name = field("name");
    author = field("author");
    moreInfo = field("moreinfo");
    PointDisplayOption = Whole(field("point_display_option"));
    deductWrongAmount = Number(field("deduct_wrong_amount"));
    deductWrongType = Whole(field("deduct_wrong_type"));
    doDeductWrong = Flag(field("do_deduct_wrong"));
    giveRandomOrder = Flag(field("give_random_order"));
    hideDesktop = Flag(field("hide_desktop"));
    MCRandom = Flag(field("mc_random"));
    onlyShowScore = Flag(field("only_show_score"));
    period = Whole(field("time_limit_period"));
    timeLimit = Whole(field("time_limit"));
    requireToFinish = Flag(field("require_to_finish"));
    showStudentsResults = Flag(field("show_students_results"));
    useWordBank = Flag(field("use_word_bank"));
    wbAlsoIncludeMore = Flag(field("wb_also_include_more"));
    wbClicking = Flag(field("wb_clicking"));
    wbIncludeMC = Flag(field("wb_include_mc"));
    wbUseFillBlank = Flag(field("wb_use_fill_blank"));
    listName = field("list_name");
    QuizType = Whole(field("quiz_type"));
    myCurrentStatus = Whole(field("current_status"));
    ListPasswordOption = Whole(field("list_password_option"));
    EmailOnUpdate = field("updateemail");
    CreationDate = field("creationdate");
    CreatorUserID = field("creator");
}

// Accepts two layouts. Eleven sets are quiz, words, questions, choices, matches, additional
// answers, correct choices, survey choices, students, answers and overrides; five sets are quiz,
// questions, students, answers and overrides. Any other count, a missing or empty quiz table or a
// missing question table gives false. A missing student table, or a missing word table in the long
// layout, throws instead. All these tests come before the first change to the quiz.
bool Quiz::DoUpdateBasedOnRecords(const QList<std::shared_ptr<pgSQLRecordSet>>& sets)
{
    const bool full = sets.size() == 11;
    if (!full && sets.size() != 5)
        return false;
    pgSQLRecordSet* quizRows = sets.at(0).get();
    if (!quizRows || quizRows->IsEOF())
        return false;
    // The short layout has no word table, and the null pointer later makes the word step fall
    // away. The positions below differ by layout too: students are set 8 of eleven but set 2 of
    // five.
    pgSQLRecordSet* wordRows = full ? sets.at(1).get() : nullptr;
    pgSQLRecordSet* questionRows = sets.at(full ? 2 : 1).get();
    pgSQLRecordSet* studentRows = sets.at(full ? 8 : 2).get();
    pgSQLRecordSet* answerRows = sets.at(full ? 9 : 3).get();
    pgSQLRecordSet* overrideRows = sets.at(full ? 10 : 4).get();
    if (!questionRows)
        return false;
    if (full && !wordRows)
        throw NilObjectException(QStringLiteral("Quiz.DoUpdateBasedOnRecords: the word table is nil."));
    if (!studentRows)
        throw NilObjectException(QStringLiteral("Quiz.DoUpdateBasedOnRecords: the student table is nil."));

    // Every row is read, and every table and value checked, before the quiz changes: an update
    // either applies whole or leaves the quiz as it was.
    QuestionChildRows children;
    // In the short layout the detail rows stay as default-constructed, and the questions are read
    // with those.
    if (full) {
        children.choices = ChildRows(sets.at(3).get(), kUpdateQuestionParent);
        children.matches = ChildRows(sets.at(4).get(), kUpdateQuestionParent);
        children.additionalAnswers = ChildRows(sets.at(5).get(), kUpdateQuestionParent);
        children.correctChoices = ChildRows(sets.at(6).get(), kUpdateQuestionParent);
        children.surveyChoices = ChildRows(sets.at(7).get(), kUpdateQuestionParent);
    }
    QList<QuestionRowValues> questions;
    // The cursor is set to the first row, so the questions are read in full wherever an earlier
    // reader left it.
    for (questionRows->MoveFirst(); !questionRows->IsEOF(); questionRows->MoveNext())
        questions.append(questionRecord::ReadRecords(*questionRows, children));
    QList<StudentRowValues> students;
    studentRows->MoveFirst();
    // The answer and override tables are indexed only when there is at least one student row;
    // without one they are not touched at all, here or at the end.
    if (!studentRows->IsEOF()) {
        const ChildRows answers(answerRows, kUpdateStudentParent);
        const ChildRows overrides(overrideRows, kUpdateStudentParent);
        for (; !studentRows->IsEOF(); studentRows->MoveNext())
            students.append(studentRecord::ReadRecords(*studentRows, answers, overrides));
    }

    // The changes to the quiz begin here. Anything that can refuse a row while reading it belongs
    // above this line, or a failure would leave the quiz half updated.
    readFromRecordSet(*quizRows);
    if (wordRows) {
        // The words are taken from where the table's cursor stands.
        for (; !wordRows->IsEOF(); wordRows->MoveNext()) {
            const QString word = wordRows->Field(QStringLiteral("word"));
            // Words are only added, and case is ignored: with "Cell" in the bank, an incoming
            // "cell" is skipped. Repeating an update therefore does not double the words.
            if (!wbAdditional.contains(word, Qt::CaseInsensitive))
                wbAdditional.append(word);
        }
    }
    for (const QuestionRowValues& values : std::as_const(questions)) {
        // The lookup gives 0 when no question has this server ID, and the row then becomes a new
        // question. Questions that have no row in the update stay in the quiz.
        const int32_t position = QuestionIndex(values.ServerID);
        const std::shared_ptr<questionRecord> question = position < 1 ? AddQuestion() : Question(position);
        question->ApplyRecords(values);
    }
    for (const StudentRowValues& values : std::as_const(students)) {
        // Students are matched in the same way. Only the branch that adds one resets
        // DidCalculateCheating.
        const int32_t position = StudentIndex(values.ServerID);
        if (position < 1) {
            AddStudent()->ApplyRecords(values);
            DidCalculateCheating = false;
        } else {
            Student(position)->ApplyRecords(values);
        }
    }
    // Each question's and student's loader reads the detail tables to their ends.
    for (int i = 3; full && i <= 7; ++i) {
        if (sets.at(i))
            sets.at(i)->MoveToEnd();
    }
    if (!students.isEmpty()) {
        answerRows->MoveToEnd();
        overrideRows->MoveToEnd();
    }
    return true;
}

// Undoes the server's escaping in a fixed order: backslash pairs if asked for, then raw control
// characters, then line breaks and entities. With htmlLineBreaks the breaks are read from "<BR>",
// otherwise from a backslash followed by r.
QString Quiz::HTMLunescape(const QString& text, bool htmlLineBreaks, bool backslashEscapes)
{
    QString result = text;
    if (backslashEscapes) {
        result.replace(QStringLiteral("\\\""), QStringLiteral("\""));
        result.replace(QStringLiteral("\\'"), QStringLiteral("'"));
        result.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    }
    // Raw line feeds must go before the marked breaks are turned into line ends, since those line
    // ends are line feeds themselves and would be removed as well.
    result.remove(QChar(u'\0'));
    result.remove(QChar(u'\n'));
    // The pattern is the two characters backslash and r, not a carriage return, and it matches a
    // capital R too.
    if (!htmlLineBreaks)
        result.replace(QStringLiteral("\\r"), kUnescapedLineEnd, Qt::CaseInsensitive);
    // Later entries see what earlier ones produced: "&lt;&gt;" first becomes "<>" and then, by the
    // entry for that pair, U+2260.
    for (const UnescapeEntry& entry : kUnescapeEntities) {
        const char32_t character = entry.character;
        // The character has no terminator after it, so its length of 1 has to be passed.
        result.replace(QString::fromUtf16(entry.text), QString::fromUcs4(&character, 1));
    }
    // This runs after the entities, so an escaped "&lt;br&gt;" has become "<br>" by now and gives
    // a line end as well.
    if (htmlLineBreaks)
        result.replace(QStringLiteral("<BR>"), kUnescapedLineEnd, Qt::CaseInsensitive);
    return result;
}
