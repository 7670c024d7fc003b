/*
 * Stores one student's answers by question number, reads them back, and keeps the numbers in step
 * when the quiz removes or reorders questions. Each setter writes one sparse hash and the matching
 * getter reads it with a default, so a missing entry and a stored default look the same to a
 * reader. The match counters combine the stored pairs with the question, which they fetch through
 * the owning quiz. Removal and reordering rebuild every answer map through two templates, so a new
 * map has to join both of those methods as well as the clearing and key-listing ones.
 */
#include "students/studentRecord.h"

#include "platform/RuntimeException.h"
#include "questions/questionRecord.h"
#include "quiz/Quiz.h"
#include "streams/BoxedArrays.h"

#include <algorithm>

namespace {

// More left items than any matching question can show.
constexpr int32_t kMaxMatchItems = 65536;

// The map without `question`, with every higher key moved down by one. Values move as they are
// (matching maps and choice lists are not renumbered: their contents are items, not questions).
template <typename Map> Map ProcessIndexArray(const Map& map, int32_t question)
{
    Map result;
    result.reserve(map.size());
    // Deleting question 3 from keys 2, 3 and 5 leaves 2 and 4: key 3 meets neither condition and
    // is dropped. Two entries cannot collide, because lower keys stay below the deleted number and
    // shifted ones land on it or above.
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const int32_t key = it.key();
        if (key > question)
            result.insert(key - 1, it.value());
        else if (key < question)
            result.insert(key, it.value());
    }
    return result;
}

// The map with the keys 1 to oldCount renumbered by newNumbers (a key without a new number is
// dropped); other keys stay.
template <typename Map>
Map MoveIndexArray(const Map& map, const QHash<int32_t, int32_t>& newNumbers, int32_t oldCount)
{
    Map result;
    result.reserve(map.size());
    // Building a second map keeps a swap such as 1 to 2 and 2 to 1 from overwriting an entry not
    // yet moved. The new numbers must be distinct and lie within 1 to oldCount; otherwise two
    // entries meet on one key and hash order decides which survives.
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const int32_t key = it.key();
        if (key < 1 || key > oldCount) {
            result.insert(key, it.value());
            continue;
        }
        const auto moved = newNumbers.constFind(key);
        if (moved != newNumbers.cend())
            result.insert(moved.value(), it.value());
    }
    return result;
}

template <typename Map> QList<int32_t> sortedKeys(const Map& map)
{
    QList<int32_t> keys = map.keys();
    // QHash iterates in no defined order, so the sort is what makes the result repeatable.
    std::sort(keys.begin(), keys.end());
    return keys;
}

} // namespace

studentRecord::studentRecord()
{
    initAnswers();
}

// Only the pointer and position are stored; the quiz is not changed here. It must outlive every
// call that goes through parent.
studentRecord::studentRecord(Quiz* quiz, int32_t index)
    : index(index)
    , parent(quiz)
{
    initAnswers();
}

studentRecord::~studentRecord() = default;

void studentRecord::init()
{
    Name.clear();
    ID.clear();
    Password.clear();
    Email.clear();
    LDAPDistinguishedName.clear();
    ServerID = 0;
    CurrentStatus = 0;
    initAnswers();
}

void studentRecord::initAnswers()
{
    mMCAnswerGiven = {};
    mTAAnswerGiven = {};
    mTGAnswerGiven = {};
    mTGPoints = {};
    mTrueFalseAnswer = {};
    mForceCorrect = {};
    mMTAnswersGiven = {};
    mTGNotes = {};
    // This gives up the record's share of each choice list. A caller still holding a list from
    // MSAnswerGiven keeps it, but changes to it no longer reach the record.
    mMSAnswersGiven = {};
    mNMAnswerGiven = {};
    mSVAnswerGiven = {};
}

int32_t studentRecord::MCAnswerGiven(int32_t question) const
{
    return mMCAnswerGiven.value(question, 0);
}

void studentRecord::SetMCAnswerGiven(int32_t question, int32_t value)
{
    mMCAnswerGiven.insert(question, value);
}

QString studentRecord::TAAnswerGiven(int32_t question) const
{
    return mTAAnswerGiven.value(question);
}

void studentRecord::SetTAAnswerGiven(int32_t question, const QString& value)
{
    // An empty text is stored as an entry here, so StoredQuestions lists the question although its
    // answer reads as empty.
    mTAAnswerGiven.insert(question, value);
}

QString studentRecord::TGAnswerGiven(int32_t question) const
{
    return mTGAnswerGiven.value(question);
}

void studentRecord::SetTGAnswerGiven(int32_t question, const QString& value)
{
    mTGAnswerGiven.insert(question, value);
}

double studentRecord::TGPoints(int32_t question) const
{
    // The default is -1 and not 0 because 0 is a real grade: an essay that earned nothing.
    return mTGPoints.value(question, -1.0);
}

void studentRecord::SetTGPoints(int32_t question, double value)
{
    mTGPoints.insert(question, value);
}

QString studentRecord::TGNotes(int32_t question) const
{
    return mTGNotes.value(question);
}

void studentRecord::SetTGNotes(int32_t question, const QString& value)
{
    mTGNotes.insert(question, value);
}

int32_t studentRecord::TrueFalseAnswer(int32_t question) const
{
    return mTrueFalseAnswer.value(question, 0);
}

void studentRecord::SetTrueFalseAnswer(int32_t question, int32_t value)
{
    mTrueFalseAnswer.insert(question, value);
}

int32_t studentRecord::ForceCorrect(int32_t question) const
{
    return mForceCorrect.value(question, 0);
}

void studentRecord::SetForceCorrect(int32_t question, int32_t value)
{
    mForceCorrect.insert(question, value);
}

int32_t studentRecord::SVAnswerGiven(int32_t question) const
{
    // Choices count from 0, so 0 cannot mean unanswered as it does for multiple choice.
    return mSVAnswerGiven.value(question, -1);
}

void studentRecord::SetSVAnswerGiven(int32_t question, int32_t value)
{
    mSVAnswerGiven.insert(question, value);
}

QString studentRecord::NumericAnswerGiven(int32_t question) const
{
    return mNMAnswerGiven.value(question);
}

// Setting "4.5" and then an empty text leaves no entry, so StoredQuestions no longer lists the
// question.
void studentRecord::SetNumericAnswerGiven(int32_t question, const QString& value)
{
    // A numeric answer either has a key with text or no key at all.
    if (value.isEmpty())
        mNMAnswerGiven.remove(question);
    else
        mNMAnswerGiven.insert(question, value);
}

std::shared_ptr<integerArray> studentRecord::MSAnswerGiven(int32_t question)
{
    // The subscript inserts a null pointer for a new question, and the reference lets the new list
    // replace it inside the map. A null stored by SetMSAnswerGiven is replaced the same way.
    auto& stored = mMSAnswersGiven[question];
    if (!stored)
        stored = std::make_shared<integerArray>();
    return stored;
}

void studentRecord::SetMSAnswerGiven(int32_t question, std::shared_ptr<integerArray> value)
{
    mMSAnswersGiven.insert(question, std::move(value));
}

int32_t studentRecord::MTAnswerGiven(int32_t question, int32_t leftItem) const
{
    // Looking up with constFind keeps a read from creating an empty inner map, which would make
    // the question appear in StoredQuestions.
    const auto found = mMTAnswersGiven.constFind(question);
    if (found == mMTAnswersGiven.cend())
        return -1;
    return found->value(leftItem, -1);
}

void studentRecord::SetMTAnswerGiven(int32_t question, int32_t leftItem, int32_t rightItem)
{
    // The first match of a question creates its inner map; a later one for the same left item
    // replaces the earlier right item.
    mMTAnswersGiven[question].insert(leftItem, rightItem);
}

const questionRecord& studentRecord::questionAt(int32_t question, const char* operation) const
{
    if (!parent) {
        throw NilObjectException(QStringLiteral("studentRecord.%1: the record belongs to no quiz.")
                                     .arg(QString::fromUtf8(operation)));
    }
    return parent->QuestionAt(question);
}

int32_t studentRecord::MatchesCorrect(int32_t question) const
{
    const questionRecord& q = questionAt(question, "MatchesCorrect");
    if (q.questionType != questionRecord::kMatching)
        return 0;
    int32_t correct = 0;
    // With three items stored as 0 to 0, 1 to 2 and 2 to 1, the result is 1. An unmatched item
    // reads as -1 and so never equals its position.
    for (int32_t left = 0; left < q.matches.size(); ++left) {
        if (MTAnswerGiven(question, left) == left)
            ++correct;
    }
    return correct;
}

int32_t studentRecord::MatchesAnswered(int32_t question) const
{
    const questionRecord& q = questionAt(question, "MatchesAnswered");
    if (q.questionType != questionRecord::kMatching)
        return 0;
    int32_t answered = 0;
    // The loop follows the question's own items, so a pair stored for a position beyond them is
    // not counted.
    for (int32_t left = 0; left < q.matches.size(); ++left) {
        if (MTAnswerGiven(question, left) > -1)
            ++answered;
    }
    return answered;
}

bool studentRecord::didUseMatch2Number(int32_t question, int32_t rightItem) const
{
    const questionRecord& q = questionAt(question, "didUseMatch2Number");
    // Since unmatched items read as -1, passing -1 as rightItem asks whether some left item is
    // unmatched.
    for (int32_t left = 0; left < q.NumMatches(); ++left) {
        if (MTAnswerGiven(question, left) == rightItem)
            return true;
    }
    return false;
}

// Call this once per removed question, since each call shifts the numbers again: two calls with 3
// drop the original questions 3 and 4.
void studentRecord::DeleteQuestion(int32_t question)
{
    mMCAnswerGiven = ProcessIndexArray(mMCAnswerGiven, question);
    mTAAnswerGiven = ProcessIndexArray(mTAAnswerGiven, question);
    mTGAnswerGiven = ProcessIndexArray(mTGAnswerGiven, question);
    mTGPoints = ProcessIndexArray(mTGPoints, question);
    mTrueFalseAnswer = ProcessIndexArray(mTrueFalseAnswer, question);
    mForceCorrect = ProcessIndexArray(mForceCorrect, question);
    mMTAnswersGiven = ProcessIndexArray(mMTAnswersGiven, question);
    mTGNotes = ProcessIndexArray(mTGNotes, question);
    mMSAnswersGiven = ProcessIndexArray(mMSAnswersGiven, question);
    mNMAnswerGiven = ProcessIndexArray(mNMAnswerGiven, question);
    mSVAnswerGiven = ProcessIndexArray(mSVAnswerGiven, question);
}

// All maps must get the same numbering, or an essay's text would part from its points and notes.
void studentRecord::MoveQuestions(const QHash<int32_t, int32_t>& newNumbers, int32_t oldCount)
{
    mMCAnswerGiven = MoveIndexArray(mMCAnswerGiven, newNumbers, oldCount);
    mTAAnswerGiven = MoveIndexArray(mTAAnswerGiven, newNumbers, oldCount);
    mTGAnswerGiven = MoveIndexArray(mTGAnswerGiven, newNumbers, oldCount);
    mTGPoints = MoveIndexArray(mTGPoints, newNumbers, oldCount);
    mTrueFalseAnswer = MoveIndexArray(mTrueFalseAnswer, newNumbers, oldCount);
    mForceCorrect = MoveIndexArray(mForceCorrect, newNumbers, oldCount);
    mMTAnswersGiven = MoveIndexArray(mMTAnswersGiven, newNumbers, oldCount);
    mTGNotes = MoveIndexArray(mTGNotes, newNumbers, oldCount);
    mMSAnswersGiven = MoveIndexArray(mMSAnswersGiven, newNumbers, oldCount);
    mNMAnswerGiven = MoveIndexArray(mNMAnswerGiven, newNumbers, oldCount);
    mSVAnswerGiven = MoveIndexArray(mSVAnswerGiven, newNumbers, oldCount);
}

QStringList studentRecord::matchDictionaryToArray(const MatchMap& map)
{
    // Pairs 0 to 2 and 3 to 1 become "2", "", "", "1". The list grows to the highest accepted left
    // item, whatever order the hash yields.
    QStringList texts;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const int32_t left = it.key();
        // A negative left item names no position, and an absurd one from a damaged record must
        // not make a huge array.
        if (left < 0 || left >= kMaxMatchItems)
            continue;
        if (left >= texts.size())
            texts.resize(qsizetype(left) + 1);
        texts[left] = QString::number(it.value());
    }
    return texts;
}

QString studentRecord::GetPassword(int32_t kind) const
{
    return PasswordField(kind, Password, ID, Email);
}

QString studentRecord::PasswordField(
    int32_t kind, const QString& password, const QString& id, const QString& email)
{
    switch (kind) {
    case 0:
        return password;
    case 1:
        return id;
    case 2:
        return email;
    default:
        // An unknown kind gives the same empty result as a blank field, so a caller cannot tell
        // them apart.
        return QString();
    }
}

int32_t studentRecord::GetServerID() const
{
    return ServerID;
}

void studentRecord::SetServerID(int32_t id, int32_t /*type*/)
{
    ServerID = id;
}

QList<int32_t> studentRecord::StoredQuestions(AnswerMap map) const
{
    switch (map) {
    case AnswerMap::MCAnswerGiven:
        return sortedKeys(mMCAnswerGiven);
    case AnswerMap::TAAnswerGiven:
        return sortedKeys(mTAAnswerGiven);
    case AnswerMap::TGAnswerGiven:
        return sortedKeys(mTGAnswerGiven);
    case AnswerMap::TGPoints:
        return sortedKeys(mTGPoints);
    case AnswerMap::TrueFalseAnswer:
        return sortedKeys(mTrueFalseAnswer);
    case AnswerMap::ForceCorrect:
        return sortedKeys(mForceCorrect);
    case AnswerMap::MTAnswersGiven:
        return sortedKeys(mMTAnswersGiven);
    case AnswerMap::TGNotes:
        return sortedKeys(mTGNotes);
    case AnswerMap::MSAnswersGiven:
        return sortedKeys(mMSAnswersGiven);
    case AnswerMap::NMAnswerGiven:
        return sortedKeys(mNMAnswerGiven);
    case AnswerMap::SVAnswerGiven:
        return sortedKeys(mSVAnswerGiven);
    }
    return {};
}
