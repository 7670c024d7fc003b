#include "platform/RuntimeException.h"
#include "quiz/Quiz.h"
#include "streams/BoxedArrays.h"
#include "students/CheatMatch.h"
#include "students/studentRecord.h"
#include "util/DateSeconds.h"

#include <QHash>
#include <QStringList>

namespace {

// The points possible in the student's own quiz, essays included.
double pointsPossibleFor(const studentRecord& student)
{
    if (!student.parent)
        throw NilObjectException(QStringLiteral("Quiz.evaluatePossibleCheating: the student has no quiz."));
    return student.parent->PointsPossible(true);
}

} // namespace

void Quiz::CalculateCheatingMatches()
{
    // Groups keep the order in which their browsers first appear, so the matches come out in
    // class-list order. Browser identifiers are compared ignoring case, as identifiers are
    // everywhere else in the quiz family.
    QStringList order;
    QHash<QString, std::shared_ptr<studentArray>> groups;
    const int32_t last = StudentCount();
    for (int32_t n = 1; n <= last; ++n) {
        const std::shared_ptr<studentRecord>& student = Students.at(n);
        if (!student || student->BrowserID.isEmpty())
            continue;
        const QString key = student->BrowserID.toCaseFolded();
        std::shared_ptr<studentArray>& group = groups[key];
        if (!group) {
            group = std::make_shared<studentArray>();
            order.append(key);
        }
        group->theStudents.append(student);
    }

    // Every calculation starts from an empty list: a calculation after more results arrived
    // must not count the matches it already found a second time. The previous list comes back
    // when an error escapes, so a failed calculation loses nothing.
    QList<std::shared_ptr<CheatMatch>> previous;
    previous.swap(CheatingMatches);
    try {
        for (const QString& key : order) {
            const studentArray& group = *groups.value(key);
            if (group.theStudents.size() > 1)
                evaluatePossibleCheating(group);
        }
    } catch (...) {
        CheatingMatches.swap(previous);
        throw;
    }
    DidCalculateCheating = true;
}

void Quiz::evaluatePossibleCheating(const studentArray& group)
{
    const qsizetype size = group.theStudents.size();
    if (size < 2 || size > 4)
        return;

    // Placed one by one, not sorted: an untimed student goes to the front, a timed one directly
    // after the first entry timed earlier than itself, else at the end. Students timed 10, 20
    // and 30 so come out as 10, 30, 20.
    QList<std::shared_ptr<studentRecord>> ordered;
    for (const auto& student : group.theStudents) {
        if (!student->TimeTaken.isValid()) {
            ordered.prepend(student);
            continue;
        }
        const double own = General::TotalSecondsOfDate(student->TimeTaken);
        qsizetype place = ordered.size();
        for (qsizetype i = 0; i < ordered.size(); ++i) {
            const QDateTime& other = ordered.at(i)->TimeTaken;
            if (other.isValid() && General::TotalSecondsOfDate(other) < own) {
                place = i + 1;
                break;
            }
        }
        ordered.insert(place, student);
    }

    const studentRecord& first = *ordered.at(0);
    const studentRecord& second = *ordered.at(1);
    const bool firstScoredAlmostNothing = first.PointsEarned() < pointsPossibleFor(first) / 25;
    const bool secondScored = second.PointsEarned() > pointsPossibleFor(second) / 75;
    if (!firstScoredAlmostNothing || !secondScored)
        return;

    auto match = std::make_shared<CheatMatch>();
    match->PrototypeStudent = ordered.at(0);
    match->OtherStudents = ordered.mid(1);
    CheatingMatches.append(match);
}

int32_t Quiz::CheatingProbabilityLevel()
{
    if (!DidCalculateCheating)
        CalculateCheatingMatches();
    // One match alone is not enough to raise the level.
    return CheatingMatches.size() >= 2 ? 2 : 0;
}
