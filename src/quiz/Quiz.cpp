/*
 * Builds and tears down the quiz document, looks up and appends its questions and students, and
 * answers queries about status, attachment size and server identifier. Both record lists begin
 * with a placeholder at position 0, so the loops start at 1. Lookups by position check the range
 * first and then whether the position holds a record, with a different exception for each. Records
 * point back to the quiz through a plain pointer, passed in when they are added and cleared when
 * the quiz is destroyed.
 */
#include "quiz/Quiz.h"

#include "platform/RuntimeException.h"
#include "questions/questionRecord.h"
#include "questions/resource.h"
#include "quiz/OneBasedList.h"
#include "students/CheatMatch.h"
#include "students/EvaluationEntry.h"
#include "students/LDAPInfo.h"
#include "students/StudentEntry.h"
#include "students/StudentList.h"
#include "students/studentRecord.h"
#include "util/General.h"

#include <QRandomGenerator>
#include <limits>

// Both lists need their placeholder from the start, or the first record added would not land at
// position 1. bounded() leaves out its upper argument, so 31001 makes 31000 the highest number
// drawn.
Quiz::Quiz()
    : Questions(OneBasedList::Make<std::shared_ptr<questionRecord>>())
    , Students(OneBasedList::Make<std::shared_ptr<studentRecord>>())
    , LDAPInformation(std::make_shared<LDAPInfo>())
{
    // Drawn independently for each document, both ends included.
    PrivateID = static_cast<int32_t>(QRandomGenerator::global()->bounded(1, 31001));
}

Quiz::~Quiz()
{
    // Records that someone else still holds must not keep a pointer to a quiz that is gone.
    for (qsizetype i = 1; i < Questions.size(); ++i) {
        if (Questions[i]) {
            // Must come before the reset, after which the record may be destroyed and can no
            // longer be reached from here.
            Questions[i]->parent = nullptr;
            Questions[i].reset();
        }
    }
    for (qsizetype i = 1; i < Students.size(); ++i) {
        if (Students[i]) {
            Students[i]->parent = nullptr;
            Students[i].reset();
        }
    }
}

int32_t Quiz::QuestionCount() const
{
    return OneBasedList::Count(Questions);
}

int32_t Quiz::StudentCount() const
{
    return OneBasedList::Count(Students);
}

// The caller gets a share in the record, which keeps it alive even if the quiz lets go of it.
std::shared_ptr<questionRecord> Quiz::Question(int64_t position) const
{
    const auto& question = OneBasedList::At(Questions, position, "Quiz.Questions");
    if (!question)
        throw NilObjectException(
            QStringLiteral("Quiz.Questions: position %1 holds no question.").arg(position));
    return question;
}

// The reference takes no share in the record, so it must not be kept across anything that removes
// questions.
const questionRecord& Quiz::QuestionAt(int64_t position) const
{
    const auto& question = OneBasedList::At(Questions, position, "Quiz.Questions");
    if (!question)
        throw NilObjectException(
            QStringLiteral("Quiz.Questions: position %1 holds no question.").arg(position));
    return *question;
}

std::shared_ptr<studentRecord> Quiz::Student(int64_t position) const
{
    const auto& student = OneBasedList::At(Students, position, "Quiz.Students");
    if (!student)
        throw NilObjectException(
            QStringLiteral("Quiz.Students: position %1 holds no student.").arg(position));
    return student;
}

// The index is worked out before the append, from the old upper bound: with only the placeholder
// it is 0 + 1 = 1, the very position the append then fills.
std::shared_ptr<questionRecord> Quiz::AddQuestion()
{
    auto question = std::make_shared<questionRecord>(this, OneBasedList::UpperBound(Questions) + 1);
    Questions.append(question);
    return question;
}

std::shared_ptr<studentRecord> Quiz::AddStudent()
{
    auto student = std::make_shared<studentRecord>(this, OneBasedList::UpperBound(Students) + 1);
    Students.append(student);
    return student;
}

int32_t Quiz::CurrentStatus() const
{
    if (IsDatabaseResults() || QuizType == 6)
        return myCurrentStatus;
    return 0;
}

// Stores the value in any case, but CurrentStatus() goes on answering 0 unless ServerID is above 0
// or QuizType is 6.
void Quiz::SetCurrentStatus(int32_t status)
{
    myCurrentStatus = status;
}

// An empty position is not skipped: Student() raises NilObjectException, so every entry of the
// result is a real record.
QList<std::shared_ptr<studentRecord>> Quiz::GetFinishedStudents() const
{
    QList<std::shared_ptr<studentRecord>> finished;
    for (int32_t i = 1; i <= StudentCount(); ++i) {
        const auto student = Student(i);
        if (student->CurrentStatus == 0)
            finished.append(student);
    }
    return finished;
}

std::shared_ptr<studentRecord> Quiz::FindCanceledStudent(const QString& text, bool byDirectoryName) const
{
    for (int32_t i = 1; i <= StudentCount(); ++i) {
        const auto student = Student(i);
        if (student->CurrentStatus >= 0)
            continue;
        // Apart from case the whole text must match, and an empty text finds a student whose
        // chosen field is empty.
        const QString& candidate = byDirectoryName ? student->LDAPDistinguishedName : student->Name;
        if (candidate.compare(text, Qt::CaseInsensitive) == 0)
            return student;
    }
    return nullptr;
}

int32_t Quiz::ResourceSize() const
{
    // Summed wide: the attachments together may exceed what 32 bits hold before the division.
    int64_t total = 0;
    // Adds one attachment list to the total. The position in the error counts from 0, as these
    // lists do.
    const auto add = [&total](const QList<std::shared_ptr<resource>>& attachments, const char* owner) {
        for (qsizetype k = 0; k < attachments.size(); ++k) {
            const auto& attachment = attachments.at(k);
            if (!attachment) {
                throw NilObjectException(QStringLiteral("Quiz.ResourceSize: attachment %1 of %2 is nil.")
                                             .arg(k)
                                             .arg(QString::fromUtf8(owner)));
            }
            total += attachment->Size();
        }
    };
    add(Resources, "the quiz");
    for (int32_t i = 1; i <= QuestionCount(); ++i) {
        // Reads the list directly because Question() would raise an error for an empty position.
        if (Questions.at(i))
            add(Questions.at(i)->resources, "a question");
    }
    // Divided once, after adding up: three attachments of 700 bytes give 2100 / 1024 = 2, where
    // dividing each one first would give 0.
    const int64_t kilobytes = total / 1024;
    return kilobytes > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                           : static_cast<int32_t>(kilobytes);
}

int32_t Quiz::GetServerID() const
{
    return ServerID;
}

void Quiz::SetServerID(int32_t id, int32_t type)
{
    ServerID = id;
    ServerIDType = type;
}

bool Quiz::IsDatabaseResults() const
{
    // A negative identifier does not count as results on a server, although GetPellidorURL still
    // converts one.
    return ServerID > 0;
}

QString Quiz::GetPellidorURL() const
{
    // Only 0 means that there is no identifier. Widening to 64 bits keeps the sign, so -1 is
    // converted as 2 to the power 64, less 1.
    if (ServerID == 0 || ServerIDType != 0)
        return QString();
    // A negative identifier converts as the platform's unsigned conversion does.
    return General::Base10To36(static_cast<uint64_t>(static_cast<int64_t>(ServerID)));
}
