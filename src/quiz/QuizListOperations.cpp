// The quiz's operations over its whole student and question lists: names already taken, equal
// names made distinct, the word bank and the renumbering that keeps positions and records in
// step. Quizzes of thousands of questions and class lists of hundreds pass through these, so
// each works in one pass over its list with case-folded keys.
#include "platform/SteppedWork.h"
#include "questions/questionRecord.h"
#include "quiz/OneBasedList.h"
#include "quiz/Quiz.h"
#include "students/studentRecord.h"
#include "util/General.h"
#include "util/SteppedStableSort.h"

#include <QHash>
#include <algorithm>
#include <set>
#include <utility>

namespace {

// Drops empty positions (the later records move down) and gives every record its position and
// this quiz. Position 0 stays as it is.
template <typename Record> void renumber(QList<std::shared_ptr<Record>>& list, Quiz* quiz)
{
    if (list.isEmpty())
        return;
    qsizetype kept = 1;
    for (qsizetype position = 1; position < list.size(); ++position) {
        if (!list.at(position))
            continue;
        if (kept != position)
            list[kept] = std::move(list[position]);
        ++kept;
    }
    list.resize(kept);
    for (qsizetype position = 1; position < list.size(); ++position) {
        list[position]->index = static_cast<int32_t>(position);
        list[position]->parent = quiz;
    }
}

} // namespace

bool Quiz::nameExists(const QString& studentName) const
{
    for (int32_t i = 1; i <= StudentCount(); ++i) {
        const auto student = Student(i);
        // A cancelled attempt does not hold on to its name.
        if (student->CurrentStatus >= 0 && student->Name.compare(studentName, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void Quiz::CheckForDuplicateStudents()
{
    // For each student in turn, every other student whose name then equals its name (ignoring
    // case) gets " (2)", " (3)", ... in list order. A suffix can make a name equal to a later
    // student's, which then renames students before it in its own turn. The groups of equal
    // names are kept in a map so a turn touches only the students it renames.
    const int32_t count = StudentCount();
    QList<studentRecord*> students(count + 1, nullptr);
    for (int32_t i = 1; i <= count; ++i)
        students[i] = Student(i).get(); // every position must hold a student, checked before any change

    QHash<QString, std::set<int32_t>> byName;
    for (int32_t i = 1; i <= count; ++i)
        byName[students[i]->Name.toCaseFolded()].insert(i);

    for (int32_t i = 1; i <= count; ++i) {
        const auto group = byName.find(students[i]->Name.toCaseFolded());
        if (group == byName.end() || group->size() < 2)
            continue;
        const std::set<int32_t> equalNames = std::move(*group);
        *group = std::set<int32_t> { i };
        int32_t counter = 2;
        for (const int32_t j : equalNames) {
            if (j == i)
                continue;
            students[j]->Name += QStringLiteral(" (%1)").arg(counter);
            ++counter;
            // A longer name can never fall back into the group being renamed.
            byName[students[j]->Name.toCaseFolded()].insert(j);
        }
    }
}

bool Quiz::HasWordBank() const
{
    if (!useWordBank)
        return false;
    // Extra words count as they are, an empty one included.
    if (!wbAdditional.isEmpty())
        return true;
    const auto anyWord = [](const QStringList& texts) {
        return std::any_of(texts.begin(), texts.end(), [](const QString& text) { return !text.isEmpty(); });
    };
    for (int32_t i = 1; i <= QuestionCount(); ++i) {
        const auto q = Question(i);
        if (q->questionType == questionRecord::kMultipleChoice) {
            if (wbIncludeMC && anyWord(q->MCChoices))
                return true;
        } else if (q->questionType == questionRecord::kFillInTheBlank) {
            if (!q->TACorrectAnswer.isEmpty() || (wbAlsoIncludeMore && anyWord(q->moreCorrectAnswers)))
                return true;
        }
    }
    return false;
}

qsizetype Quiz::WordBankWordCount() const
{
    if (!useWordBank)
        return 0;
    const auto words = [](const QStringList& texts) {
        return std::count_if(texts.begin(), texts.end(), [](const QString& text) { return !text.isEmpty(); });
    };
    qsizetype count = wbAdditional.size();
    for (int32_t i = 1; i <= QuestionCount(); ++i) {
        const auto q = Question(i);
        if (q->questionType == questionRecord::kMultipleChoice) {
            if (wbIncludeMC)
                count += words(q->MCChoices);
        } else if (q->questionType == questionRecord::kFillInTheBlank) {
            count += q->TACorrectAnswer.isEmpty() ? 0 : 1;
            if (wbAlsoIncludeMore)
                count += words(q->moreCorrectAnswers);
        }
    }
    return count;
}

QString Quiz::ShowingProblem() const
{
    // "question 3 has 60 matching pairs, more than the 50 the test window shows."
    const auto beyond = [](const QString& holder, qsizetype count, const QString& what, qsizetype most) {
        return QStringLiteral("%1 %2 %3, more than the %4 the test window shows.")
            .arg(holder)
            .arg(count)
            .arg(what)
            .arg(most);
    };
    if (Resources.size() > kMostQuizAttachments)
        return beyond(QStringLiteral("the quiz has"), Resources.size(),
            QStringLiteral("attachments of its own"), kMostQuizAttachments);
    for (int32_t i = 1; i <= QuestionCount(); ++i) {
        const auto q = Question(i);
        const QString question = QStringLiteral("question %1 has").arg(i);
        if (q->resources.size() > kMostQuestionAttachments)
            return beyond(
                question, q->resources.size(), QStringLiteral("attachments"), kMostQuestionAttachments);
        // The rows of the question's panel, for each type whose rows can outnumber what the window
        // shows.
        switch (q->Type()) {
        case questionRecord::kMatching:
            if (q->NumMatches() > kMostMatchingPairs)
                return beyond(
                    question, q->NumMatches(), QStringLiteral("matching pairs"), kMostMatchingPairs);
            break;
        case questionRecord::kSurvey:
            if (q->SurveyChoices.size() > kMostSurveyChoices)
                return beyond(
                    question, q->SurveyChoices.size(), QStringLiteral("survey choices"), kMostSurveyChoices);
            break;
        case questionRecord::kMultipleChoice:
        case questionRecord::kMultipleSelect:
            // Their choices end at questionRecord::kMaxChoices.
        case questionRecord::kFillInTheBlank:
        case questionRecord::kEssay:
        case questionRecord::kTrueFalse:
        case questionRecord::kNumeric:
            break;
        }
    }
    if (const qsizetype words = WordBankWordCount(); words > kMostWordBankWords)
        return beyond(
            QStringLiteral("the word bank holds"), words, QStringLiteral("words"), kMostWordBankWords);
    return QString();
}

QStringList Quiz::ReturnWordBank() const
{
    QStringList words;
    ReturnWordBankSteps(words).RunToEnd();
    return words;
}

CooperativeSteps Quiz::ReturnWordBankSteps(QStringList& words) const
{
    constexpr int32_t kQuestionsPerTurn = 256;
    constexpr qsizetype kWordsPerTurn = 4096;
    constexpr SteppedWork::Kind kCountedAs = SteppedWork::Kind::kWordBank;
    words.clear();
    if (!useWordBank)
        co_return;
    qsizetype gatheredBefore = 0;
    for (int32_t i = 1; i <= QuestionCount(); ++i) {
        const auto q = Question(i);
        if (q->questionType == questionRecord::kMultipleChoice) {
            if (wbIncludeMC) {
                for (int32_t n = 1; n <= questionRecord::kMaxChoices; ++n) {
                    if (!q->Choice(n).isEmpty())
                        words.append(q->Choice(n));
                }
            }
        } else if (q->questionType == questionRecord::kFillInTheBlank) {
            if (!q->TACorrectAnswer.isEmpty())
                words.append(q->TACorrectAnswer);
            if (wbAlsoIncludeMore) {
                for (const QString& answer : q->moreCorrectAnswers) {
                    if (!answer.isEmpty())
                        words.append(answer);
                }
            }
        }
        if (i % kQuestionsPerTurn == 0) {
            SteppedWork::Count(kCountedAs, words.size() - std::exchange(gatheredBefore, words.size()));
            co_yield CooperativeSteps::Turn {};
        }
    }
    SteppedWork::Count(kCountedAs, words.size() - std::exchange(gatheredBefore, words.size()));
    // Extra words go in as they are, an empty one included.
    for (qsizetype i = 0; i < wbAdditional.size(); ++i) {
        words.append(wbAdditional.at(i));
        if ((i + 1) % kWordsPerTurn == 0) {
            SteppedWork::Count(kCountedAs, words.size() - std::exchange(gatheredBefore, words.size()));
            co_yield CooperativeSteps::Turn {};
        }
    }
    SteppedWork::Count(kCountedAs, words.size() - gatheredBefore);

    // Dictionary order. Sorted stably by the letters alone, words that differ in case alone stand
    // together in the order they were met, and the first of them is the one kept: no two of the
    // words left differ in case alone, so the letters alone order them.
    co_await SteppedStableSort(
        words, [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; },
        kCountedAs);
    qsizetype kept = 0;
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (kept == 0 || words.at(i).compare(words.at(kept - 1), Qt::CaseInsensitive) != 0) {
            if (i != kept)
                words[kept] = std::move(words[i]);
            ++kept;
        }
        if ((i + 1) % kWordsPerTurn == 0) {
            SteppedWork::Count(kCountedAs, kWordsPerTurn);
            co_yield CooperativeSteps::Turn {};
        }
    }
    SteppedWork::Count(kCountedAs, words.size() % kWordsPerTurn);
    words.resize(kept);
}

void Quiz::ReorderQuestions(const QList<int32_t>& order)
{
    // The new list is built whole before anything changes.
    auto reordered = OneBasedList::Make<std::shared_ptr<questionRecord>>();
    QHash<int32_t, int32_t> newNumbers; // old number -> new number
    const int32_t oldCount = OneBasedList::UpperBound(Questions);
    for (const int32_t n : order) {
        if (n < 1 || n > oldCount || !Questions.at(n))
            continue;
        // One question at two positions could carry only one of the two numbers.
        if (newNumbers.contains(n))
            continue;
        reordered.append(Questions.at(n));
        newNumbers.insert(n, OneBasedList::UpperBound(reordered));
    }
    for (int32_t n = 1; n <= oldCount; ++n) {
        if (Questions.at(n) && !newNumbers.contains(n))
            Questions.at(n)->parent = nullptr;
    }
    Questions = std::move(reordered);
    renumberQuestions();
    // Answers are kept by question number: they move with their questions, or they would be read
    // as answers to whichever question took the number.
    for (qsizetype s = 1; s < Students.size(); ++s) {
        if (Students.at(s))
            Students.at(s)->MoveQuestions(newNumbers, oldCount);
    }
}

void Quiz::RemoveQuestions(QList<int32_t>& numbers, QObject* /*window*/, bool /*flag*/)
{
    std::sort(numbers.begin(), numbers.end());
    // From the highest number down, so each number still names the question it named at the start.
    for (qsizetype i = numbers.size() - 1; i >= 0; --i) {
        const int32_t n = numbers.at(i);
        // Position 0 holds no question: removing it would shift every question off its number.
        if (n < 1 || n > OneBasedList::UpperBound(Questions))
            continue;
        if (Questions.at(n))
            Questions.at(n)->parent = nullptr;
        Questions.removeAt(n);
        for (qsizetype s = 1; s < Students.size(); ++s) {
            if (Students.at(s))
                Students.at(s)->DeleteQuestion(n);
        }
    }
    renumberQuestions();
}

void Quiz::RemoveStudents(QList<int32_t>& numbers, QObject* /*window*/, bool /*flag*/)
{
    std::sort(numbers.begin(), numbers.end());
    for (qsizetype i = numbers.size() - 1; i >= 0; --i) {
        const int32_t n = numbers.at(i);
        if (n < 1 || n > OneBasedList::UpperBound(Students))
            continue;
        if (Students.at(n))
            Students.at(n)->parent = nullptr;
        Students.removeAt(n);
    }
    renumberStudents();
}

void Quiz::RemoveQuestion(int32_t number, QObject* window)
{
    QList<int32_t> numbers { number };
    RemoveQuestions(numbers, window, true);
}

void Quiz::RemoveStudent(int32_t number, QObject* window)
{
    QList<int32_t> numbers { number };
    RemoveStudents(numbers, window, true);
}

void Quiz::renumberStudents()
{
    renumber(Students, this);
}

void Quiz::renumberQuestions()
{
    renumber(Questions, this);
}
