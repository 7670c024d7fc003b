/*
 * Checks how a quiz uses the identifiers of its server rows: finding a question or student by one,
 * clearing them, and turning them into web addresses. Identifiers are set directly on the objects,
 * so no server or database is involved. Lookup results are numbers starting at 1, with 0 for not
 * found, and an identifier of 0 means that an object has no row.
 */
#include "questions/questionRecord.h"
#include "questions/resource.h"
#include "quiz/Quiz.h"
#include "students/StudentEntry.h"
#include "students/StudentList.h"
#include "students/studentRecord.h"
#include "support/QtPrinters.h"
#include "util/General.h"

#include <gtest/gtest.h>

TEST(QuizServerIdentity, QuestionsAndStudentsAreFoundByTheirServerIdentifiers)
{
    Quiz quiz;
    // With no questions there is nothing to find, so even identifier 0 gives 0.
    EXPECT_EQ(quiz.QuestionIndex(0), 0);
    for (const int32_t id : { 30, 0, 31, 0 })
        quiz.AddQuestion()->ServerID = id;
    for (const int32_t id : { 5, 6, 5 })
        quiz.AddStudent()->ServerID = id;
    // The first match wins: 5 belongs to students 1 and 3 and gives 1. Identifier 0 finds question
    // 2, the first without a row, but no student, since each student here has one. The value -1
    // matches nothing.
    const struct
    {
        int32_t id;
        int32_t question;
        int32_t student;
    } cases[] = { { 31, 3, 0 }, { 0, 2, 0 }, { 99, 0, 0 }, { 5, 0, 1 }, { 6, 0, 2 }, { -1, 0, 0 } };
    for (const auto& c : cases) {
        EXPECT_EQ(quiz.QuestionIndex(c.id), c.question) << c.id;
        EXPECT_EQ(quiz.StudentIndex(c.id), c.student) << c.id;
    }
    // Questions 2 and 4 were the two without a row, so giving both an identifier leaves nothing
    // for 0 to match.
    quiz.Question(2)->ServerID = 1;
    quiz.Question(4)->ServerID = 2;
    EXPECT_EQ(quiz.QuestionIndex(0), 0); // every question has a row now
}

TEST(QuizServerIdentity, ClearingTheIdentifiersLeavesSharingAndRostersAlone)
{
    Quiz quiz;
    quiz.SetServerID(40, 1);
    quiz.SharingID = 41;
    quiz.SharingType = 1;
    quiz.PrivateID = 42;
    auto quizAttachment = std::make_shared<resource>();
    quizAttachment->ServerID = 43;
    // The null entry checks that clearing steps over an empty place in the list of attachments.
    quiz.Resources = { quizAttachment, nullptr };
    for (int i = 0; i < 2; ++i) {
        const auto question = quiz.AddQuestion();
        question->ServerID = 50 + i;
        auto attachment = std::make_shared<resource>();
        attachment->ServerID = 60 + i;
        question->resources = { attachment };
    }
    quiz.AddStudent()->ServerID = 70;
    // The roster and its entry have identifiers of their own, and clearing the quiz must not reach
    // into them although the quiz holds the roster.
    auto roster = std::make_shared<StudentList>();
    roster->SetServerID(80, 0);
    auto entry = std::make_shared<StudentEntry>();
    entry->ServerID = 81;
    roster->Students = { entry };
    quiz.ListOfNames = { roster };

    // Clearing goes down from the quiz to its attachments, questions, their attachments and
    // students. The type returns to 0 along with the identifier.
    quiz.ClearIDs();
    EXPECT_EQ(quiz.ServerID, 0);
    EXPECT_EQ(quiz.ServerIDType, 0);
    EXPECT_FALSE(quiz.IsDatabaseResults());
    EXPECT_EQ(quizAttachment->ServerID, 0);
    EXPECT_EQ(quiz.Question(1)->ServerID, 0);
    EXPECT_EQ(quiz.Question(2)->ServerID, 0);
    EXPECT_EQ(quiz.Question(2)->resources.at(0)->ServerID, 0);
    EXPECT_EQ(quiz.Student(1)->ServerID, 0);
    EXPECT_EQ(quiz.SharingID, 41);
    EXPECT_EQ(quiz.SharingType, 1);
    EXPECT_EQ(quiz.PrivateID, 42);
    EXPECT_EQ(roster->GetServerID(), 80);
    EXPECT_EQ(entry->ServerID, 81);
}

TEST(QuizServerIdentity, WebAddressesOnlyForIdentifiersOfTheVendorsHost)
{
    // The expected addresses are built from the configured host, so the cases hold for whatever
    // host is set.
    const QString host = General::GetWebURL();
    // The identifier is written in base 36 with lower-case letters: 35 is "z", and 36 is 1 * 36 +
    // 0, so "10". An identifier of type 1 gives no address, whatever its value.
    const struct
    {
        int32_t id;
        int32_t type;
        QString quizURL;
        QString pellidorURL;
    } quizCases[] = {
        { 0, 0, QString(), QString() },
        { 36, 0, QStringLiteral("http://") + host + QStringLiteral("/10"), QStringLiteral("10") },
        { 35, 0, QStringLiteral("http://") + host + QStringLiteral("/z"), QStringLiteral("z") },
        { 36, 1, QString(), QString() },
        { 5, 1, QString(), QString() },
    };
    for (const auto& c : quizCases) {
        Quiz quiz;
        quiz.SetServerID(c.id, c.type);
        EXPECT_EQ(quiz.GetQuizURL(), c.quizURL) << c.id << "/" << c.type;
        EXPECT_EQ(quiz.GetPellidorURL(), c.pellidorURL) << c.id << "/" << c.type;
        // This depends on the identifier alone: type 1 has no address but still counts as results
        // in the database.
        EXPECT_EQ(quiz.IsDatabaseResults(), c.id > 0);
    }
    const struct
    {
        int32_t id;
        int32_t type;
        QString url;
    } sharingCases[] = {
        { 0, 0, QString() },
        { 1295, 0, QStringLiteral("http://") + host + QStringLiteral("/results.php?id=zz") },
        { 1295, 2, QString() },
    };
    // The sharing address uses its own identifier and type, and the quiz has no server identifier
    // set here. 1295 is 35 * 36 + 35, hence "zz".
    for (const auto& c : sharingCases) {
        Quiz quiz;
        quiz.SharingID = c.id;
        quiz.SharingType = c.type;
        EXPECT_EQ(quiz.GetSharingURL(), c.url) << c.id << "/" << c.type;
    }
}
