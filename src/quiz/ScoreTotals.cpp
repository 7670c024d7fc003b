#include "questions/questionRecord.h"
#include "quiz/Quiz.h"
#include "students/studentRecord.h"

double Quiz::PointsPossible(bool includeEssays) const
{
    double sum = 0;
    const int32_t count = QuestionCount();
    for (int32_t n = 1; n <= count; ++n) {
        const questionRecord& q = QuestionAt(n);
        // Surveys count with their points, although no answer to one earns any.
        if (includeEssays || q.questionType != questionRecord::kEssay)
            sum += q.pointValue;
    }
    return sum;
}

double Quiz::PointsPossible(int32_t studentIndex) const
{
    const int32_t count = QuestionCount();
    if (count == 0)
        return 0; // no student is looked up
    const std::shared_ptr<studentRecord> student = Student(studentIndex);
    double sum = 0;
    for (int32_t n = 1; n <= count; ++n) {
        const questionRecord& q = QuestionAt(n);
        // An essay counts once the teacher has graded it for this student.
        if (student->TGPoints(n) > -1 || q.questionType != questionRecord::kEssay)
            sum += q.pointValue;
    }
    return sum;
}

int32_t Quiz::NumberOfTG() const
{
    int32_t essays = 0;
    const int32_t count = QuestionCount();
    for (int32_t n = 1; n <= count; ++n) {
        if (QuestionAt(n).questionType == questionRecord::kEssay)
            ++essays;
    }
    return essays;
}

int32_t Quiz::NumberOfSurvey() const
{
    int32_t surveys = 0;
    const int32_t count = QuestionCount();
    for (int32_t n = 1; n <= count; ++n) {
        if (QuestionAt(n).questionType == questionRecord::kSurvey)
            ++surveys;
    }
    return surveys;
}
