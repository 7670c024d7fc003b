/*
 * Checks a Quiz in memory: its defaults, its server and status rules, its lists of questions and
 * students, and the values it works out from them. Each test builds its own documents, so nothing
 * passes from one test to the next. The lists count from 1, with a null entry at index 0, and the
 * tests on records rely on this. Added records point back to their quiz until it is destroyed.
 * Several tests walk a table of cases and print the failing row's inputs.
 */
#include "quiz/Quiz.h"

#include "platform/RuntimeException.h"
#include "questions/questionRecord.h"
#include "questions/resource.h"
#include "quiz/OneBasedList.h"
#include "students/LDAPInfo.h"
#include "students/studentRecord.h"

#include <gtest/gtest.h>
#include <memory>

TEST(Quiz, NewDocumentHasTheDocumentedDefaults)
{
    Quiz quiz;
    // Index 0 holds a null entry so that record n stands at index n. A list's size is therefore
    // its count plus one: 1 entry for 0 questions.
    EXPECT_EQ(quiz.Questions.size(), 1);
    EXPECT_EQ(quiz.Questions.at(0), nullptr);
    EXPECT_EQ(quiz.Students.size(), 1);
    EXPECT_EQ(quiz.Students.at(0), nullptr);
    EXPECT_EQ(quiz.QuestionCount(), 0);
    EXPECT_EQ(quiz.StudentCount(), 0);

    EXPECT_TRUE(quiz.author.isEmpty());
    EXPECT_TRUE(quiz.moreInfo.isEmpty());
    EXPECT_TRUE(quiz.name.isEmpty());
    EXPECT_EQ(quiz.period, 1);
    EXPECT_EQ(quiz.timeLimit, 0);
    EXPECT_TRUE(quiz.giveRandomOrder);
    EXPECT_TRUE(quiz.MCRandom);
    EXPECT_FALSE(quiz.onlyShowScore);
    EXPECT_FALSE(quiz.requireToFinish);
    EXPECT_TRUE(quiz.showStudentsResults);
    EXPECT_EQ(quiz.NameOption, 0);
    EXPECT_FALSE(quiz.useWordBank);
    EXPECT_TRUE(quiz.wbUseFillBlank);
    EXPECT_FALSE(quiz.wbAlsoIncludeMore);
    EXPECT_FALSE(quiz.wbIncludeMC);
    EXPECT_TRUE(quiz.wbClicking);
    EXPECT_TRUE(quiz.wbAdditional.isEmpty());
    EXPECT_TRUE(quiz.password.isEmpty());
    EXPECT_FALSE(quiz.doDeductWrong);
    // A quarter has an exact binary form, so comparing the doubles for equality holds without a
    // tolerance.
    EXPECT_EQ(quiz.deductWrongAmount, 0.25);
    EXPECT_EQ(quiz.deductWrongType, 0);
    EXPECT_TRUE(quiz.listName.isEmpty());
    EXPECT_TRUE(quiz.hideDesktop);
    EXPECT_TRUE(quiz.ListOfNames.isEmpty());
    EXPECT_TRUE(quiz.QuizFile.isEmpty());
    EXPECT_TRUE(quiz.QuizResultsFile.isEmpty());
    EXPECT_EQ(quiz.QuizType, 0);
    EXPECT_EQ(quiz.ServerID, 0);
    EXPECT_EQ(quiz.ServerIDType, 0);
    EXPECT_TRUE(quiz.LastUploadError.isEmpty());
    EXPECT_EQ(quiz.SharingID, 0);
    EXPECT_EQ(quiz.SharingType, 0);
    EXPECT_FALSE(quiz.SharingOnlyScores);
    EXPECT_EQ(quiz.SharingSecurityOption, 1);
    EXPECT_EQ(quiz.SharingUpdateTime, 0.0);
    EXPECT_TRUE(quiz.CheatingMatches.isEmpty());
    EXPECT_FALSE(quiz.DidCalculateCheating);
    EXPECT_FALSE(quiz.HasViewedCheatingWindow);
    EXPECT_EQ(quiz.SharingNumberEmails, 0);
    EXPECT_EQ(quiz.SharingPrivateID, 0);
    EXPECT_TRUE(quiz.CreatorUserID.isEmpty());
    EXPECT_TRUE(quiz.CreationDate.isEmpty());
    EXPECT_EQ(quiz.ListPasswordOption, 0);
    EXPECT_FALSE(quiz.DoFullUpdate);
    EXPECT_TRUE(quiz.CachedServerIP.isEmpty());
    EXPECT_FALSE(quiz.dontShowResultsUntilAllFinished);
    EXPECT_EQ(quiz.FileVersion, 0);
    EXPECT_TRUE(quiz.EmailOnUpdate.isEmpty());
    EXPECT_TRUE(quiz.Resources.isEmpty());
    // ASSERT stops the test here if the pointer is null, because the next line dereferences it.
    // 389 is the standard LDAP port.
    ASSERT_NE(quiz.LDAPInformation, nullptr);
    EXPECT_EQ(quiz.LDAPInformation->ServerPort, 389);
    EXPECT_TRUE(quiz.ResultsWindowStudentColumnWidths.isEmpty());
    EXPECT_TRUE(quiz.ResultsWindowQuestionColumnWidths.isEmpty());
    EXPECT_FALSE(quiz.EvaluateByScore);
    EXPECT_EQ(quiz.EvaluateOption, 0);
    EXPECT_TRUE(quiz.EvaluationEntries.isEmpty());
    EXPECT_EQ(quiz.PointDisplayOption, 0);
    EXPECT_FALSE(quiz.ListAllowRetake);
    EXPECT_EQ(quiz.WindowPositionX, 0);
    EXPECT_EQ(quiz.WindowPositionY, 0);
    EXPECT_EQ(quiz.WindowPositionWidth, 0);
    EXPECT_EQ(quiz.WindowPositionHeight, 0);

    // myCurrentStatus starts at -1, but an ordinary local quiz answers 0.
    EXPECT_EQ(quiz.CurrentStatus(), 0);
    // The type alone uncovers the stored status; no setter has touched the -1.
    quiz.QuizType = 6;
    EXPECT_EQ(quiz.CurrentStatus(), -1);
}

TEST(Quiz, PrivateIDIsDrawnWithinItsRangeForEachDocument)
{
    bool sawDifference = false;
    int32_t first = 0;
    // The first draw is the reference for the 49 that follow, and one differing value is enough. A
    // constant number would pass both range checks and fail only at the end.
    for (int i = 0; i < 50; ++i) {
        Quiz quiz;
        EXPECT_GE(quiz.PrivateID, 1);
        EXPECT_LE(quiz.PrivateID, 31000);
        if (i == 0)
            first = quiz.PrivateID;
        else if (quiz.PrivateID != first)
            sawDifference = true;
    }
    EXPECT_TRUE(sawDifference);
}

TEST(Quiz, CurrentStatusFollowsServerResultsOrQuizType6)
{
    struct Case
    {
        int32_t serverID;
        int32_t quizType;
        int32_t expected;
    };
    // Every row stores 7. It comes back only for a server ID above 0 or for QuizType 6; otherwise
    // the answer is 0. The -3 row shows that a negative ID does not count, and the last row that
    // the neighbouring type 5 does not either.
    const Case cases[] = { { 0, 0, 0 }, { 0, 6, 7 }, { 5, 0, 7 }, { -3, 0, 0 }, { 0, 5, 0 } };
    for (const Case& c : cases) {
        Quiz quiz;
        quiz.SetServerID(c.serverID, 0);
        quiz.QuizType = c.quizType;
        quiz.SetCurrentStatus(7);
        EXPECT_EQ(quiz.CurrentStatus(), c.expected) << c.serverID << " " << c.quizType;
        // Only the server ID decides this: the row { 0, 6 } reports its stored status and still is
        // not a database result.
        EXPECT_EQ(quiz.IsDatabaseResults(), c.serverID > 0);
    }
}

TEST(Quiz, SetServerIDKeepsIdentifierAndType)
{
    Quiz quiz;
    // The call goes through the base class, so the interface's setter must reach the quiz's own
    // fields.
    IDable& idable = quiz;
    idable.SetServerID(42, 3);
    EXPECT_EQ(idable.GetServerID(), 42);
    EXPECT_EQ(quiz.ServerIDType, 3);
}

TEST(Quiz, AddedRecordsStandAtTheirOwnPositionAndPointBack)
{
    Quiz quiz;
    for (int32_t n = 1; n <= 3; ++n) {
        const auto question = quiz.AddQuestion();
        EXPECT_EQ(question->index, n);
        EXPECT_EQ(question->parent, &quiz);
        // Shared pointers compare by address: the list must hold the very record that was
        // returned, not a copy of it.
        EXPECT_EQ(quiz.Questions.at(n), question);
        EXPECT_EQ(question->pointValue, 1.0);
    }
    for (int32_t n = 1; n <= 2; ++n) {
        const auto student = quiz.AddStudent();
        EXPECT_EQ(student->index, n);
        EXPECT_EQ(student->parent, &quiz);
        EXPECT_EQ(quiz.Students.at(n), student);
    }
    EXPECT_EQ(quiz.QuestionCount(), 3);
    EXPECT_EQ(quiz.StudentCount(), 2);
    // The upper bound is the last index, not the size: four entries, the null one included, give
    // 3.
    EXPECT_EQ(OneBasedList::UpperBound(quiz.Questions), 3);
    EXPECT_EQ(quiz.Questions.at(0), nullptr);
}

TEST(Quiz, PositionsOutsideTheListsAreDefinedErrors)
{
    Quiz quiz;
    quiz.AddQuestion();
    quiz.AddStudent();
    // With one record per list, 0 is the null entry, 2 is the first position past the end, and 2
    // to the power 40 does not fit in 32 bits.
    for (int64_t position : { int64_t(0), int64_t(-1), int64_t(2), int64_t(1) << 40 }) {
        EXPECT_THROW(quiz.Question(position), OutOfBoundsException) << position;
        EXPECT_THROW(quiz.Student(position), OutOfBoundsException) << position;
    }
    EXPECT_NO_THROW(quiz.Question(1));
    // Clearing the pointer keeps the slot, so position 1 is still in range but empty, and the
    // error is a different one.
    quiz.Questions[1].reset();
    EXPECT_THROW(quiz.Question(1), NilObjectException);
}

TEST(Quiz, RecordsThatOutliveTheirQuizLoseTheBackPointer)
{
    std::shared_ptr<questionRecord> question;
    std::shared_ptr<studentRecord> student;
    {
        Quiz quiz;
        question = quiz.AddQuestion();
        quiz.AddQuestion();
        student = quiz.AddStudent();
    }
    // A count of 1 shows that the destroyed quiz gave up its share and that nothing else keeps the
    // record alive.
    EXPECT_EQ(question.use_count(), 1);
    EXPECT_EQ(student.use_count(), 1);
    EXPECT_EQ(question->parent, nullptr);
    EXPECT_EQ(student->parent, nullptr);
    // A record without its quiz refuses quiz-dependent questions instead of crashing.
    EXPECT_THROW(student->MatchesCorrect(1), NilObjectException);
}

TEST(Quiz, FinishedAndCanceledStudentsAreFoundInListOrder)
{
    Quiz quiz;
    struct Row
    {
        const char* name;
        const char* dn;
        int32_t status;
    };
    // Status 0 is finished and the negative ones are canceled; 3 is neither finished nor looked up
    // here. "Ann" and "ann" differ in case only, so the status must decide between them.
    const Row rows[] = { { "Ann", "uid=ann", 0 }, { "Bob", "uid=bob", -1 }, { "ann", "uid=ann2", -2 },
        { "Cy", "", 3 }, { "Dee", "", 0 } };
    for (const Row& row : rows) {
        auto student = quiz.AddStudent();
        student->Name = QString::fromUtf8(row.name);
        student->LDAPDistinguishedName = QString::fromUtf8(row.dn);
        student->CurrentStatus = row.status;
    }

    // The result counts from 0 while Students counts from 1, so entries 0 and 1 are students 1 and
    // 5.
    const auto finished = quiz.GetFinishedStudents();
    ASSERT_EQ(finished.size(), 2);
    EXPECT_EQ(finished.at(0), quiz.Students.at(1));
    EXPECT_EQ(finished.at(1), quiz.Students.at(5));

    // The flag picks the field compared: the name for false, the distinguished name for true. Case
    // is ignored, and "ANN" passes over the finished Ann at 1 to reach the canceled one at 3.
    EXPECT_EQ(quiz.FindCanceledStudent(QStringLiteral("ANN"), false), quiz.Students.at(3));
    EXPECT_EQ(quiz.FindCanceledStudent(QStringLiteral("UID=BOB"), true), quiz.Students.at(2));
    EXPECT_EQ(quiz.FindCanceledStudent(QStringLiteral("uid=bob"), false), nullptr);
    EXPECT_EQ(quiz.FindCanceledStudent(QStringLiteral("Dee"), false), nullptr);

    quiz.Students[2].reset();
    EXPECT_THROW(quiz.GetFinishedStudents(), NilObjectException);
}

TEST(Quiz, PellidorURLIsTheServerIDInBase36ForType0)
{
    struct Case
    {
        int32_t id;
        int32_t type;
        const char* url;
    };
    // 35 is the last single digit, 1296 is 36 squared and 46656 is 36 cubed. ID 0 gives an empty
    // text rather than "0", and so does any ID here whose type is not 0.
    const Case cases[]
        = { { 0, 0, "" }, { 35, 0, "z" }, { 1296, 0, "100" }, { 1296, 1, "" }, { 46656, 0, "1000" } };
    for (const Case& c : cases) {
        Quiz quiz;
        quiz.SetServerID(c.id, c.type);
        EXPECT_EQ(quiz.GetPellidorURL(), QString::fromUtf8(c.url)) << c.id << " " << c.type;
    }
}

TEST(Quiz, ResourceSizeAddsQuizAndQuestionAttachments)
{
    Quiz quiz;
    EXPECT_EQ(quiz.ResourceSize(), 0);
    const auto attach = [](QList<std::shared_ptr<resource>>& list, int32_t kind, qsizetype bytes) {
        auto attachment = std::make_shared<resource>();
        attachment->type = kind;
        attachment->mySoundMovieDAT = QByteArray(bytes, 'x');
        list.append(attachment);
    };
    // The total is given in kilobytes.
    attach(quiz.Resources, resource::kSoundMovie, 100 * 1024);
    // The bytes sit in the same field as a movie's, yet they must not count, because the
    // attachment's type is a web link.
    attach(quiz.Resources, resource::kWebLink, 999 * 1024);
    attach(quiz.AddQuestion()->resources, resource::kSoundMovie, 20 * 1024);
    // A question without attachments stands between two that have some, and the sum must pass over
    // it: 100 + 20 + 3 = 123.
    quiz.AddQuestion();
    attach(quiz.AddQuestion()->resources, resource::kSoundMovie, 3 * 1024);
    EXPECT_EQ(quiz.ResourceSize(), 123);
}

TEST(Quiz, ResourceSizeDropsTheFractionOfAKilobyte)
{
    struct Case
    {
        QList<qsizetype> movieBytes; // one sound or movie attachment per entry, on the quiz
        int32_t kilobytes;
    };
    // The bytes are summed before the division. 1500 + 700 = 2200 bytes give 2, where cutting each
    // one down would give 1 + 0. Three times 1023 is 3069 bytes, which gives 2 and is not rounded
    // up to 3.
    const Case cases[] = {
        { {}, 0 },
        { { 1023 }, 0 },
        { { 1024 }, 1 },
        { { 1500, 700 }, 2 },
        { { 2048 }, 2 },
        { { 1023, 1023, 1023 }, 2 },
    };
    for (const Case& c : cases) {
        Quiz quiz;
        for (const qsizetype bytes : c.movieBytes) {
            auto attachment = std::make_shared<resource>();
            attachment->type = resource::kSoundMovie;
            attachment->mySoundMovieDAT = QByteArray(bytes, 'm');
            quiz.Resources.append(attachment);
        }
        EXPECT_EQ(quiz.ResourceSize(), c.kilobytes) << c.movieBytes.size() << " attachments";
    }
}
