/*
 * Builds random but repeatable quizzes, their serialised records and typed answers for benchmarks
 * and tests. One Words object carries both the vocabulary and the random stream; Make creates it
 * from the seed and passes it through FillQuestion and Styled. Since they share that stream, the
 * order and number of draws are part of the result: one draw added early changes all the text
 * after it. Records and RecordsOfAbout turn a quiz into bytes, while TypedAnswer, AnswerPhrases
 * and Sentence each start a generator of their own from the given seed.
 */
#include "RealisticQuiz.h"

#include "questions/questionRecord.h"
#include "questions/resource.h"
#include "quiz/Quiz.h"
#include "streams/SmartWriteBuffer.h"
#include "styledtext/FormattedText.h"
#include "styledtext/FormattedTextRun.h"

#include <QColor>
#include <algorithm>
#include <array>
#include <random>
#include <vector>

namespace RealisticQuiz {

namespace {

// The small words of any English text, which make up about half of it.
const std::array<const char*, 60> kCommonWords = { "the", "of", "and", "a", "to", "in", "is", "that", "it",
    "for", "was", "on", "are", "as", "with", "his", "they", "at", "be", "this", "from", "have", "or", "by",
    "one", "had", "not", "but", "what", "all", "were", "when", "we", "there", "can", "an", "your", "which",
    "their", "said", "if", "do", "will", "each", "about", "how", "up", "out", "them", "then", "she", "many",
    "some", "so", "these", "would", "other", "into", "has", "more" };

const std::array<const char*, 24> kOnsets = { "b", "c", "d", "f", "g", "h", "j", "k", "l", "m", "n", "p", "r",
    "s", "t", "v", "w", "z", "ch", "sh", "th", "tr", "pl", "st" };
// Order matters: the Words constructor takes the first ten entries as the usual vowels and the
// last two as the rare accented ones, by position.
const std::array<const char*, 12> kNuclei
    = { "a", "e", "i", "o", "u", "y", "ea", "ou", "io", "ai", "é", "ü" };
const std::array<const char*, 10> kCodas = { "", "", "", "n", "r", "s", "t", "l", "nd", "ck" };

const std::array<const char*, 4> kFonts = { "Helvetica", "Times", "Arial", "Georgia" };

// Random source and vocabulary in one. The drawing methods all advance myRandom, so two calls in
// the same expression make the result depend on their evaluation order.
class Words
{
public:
    // The seed steers only what is picked. The vocabulary comes from a generator with a fixed
    // seed, so it is the same list for every quiz.
    explicit Words(uint32_t seed)
        : myRandom(seed)
    {
        // A vocabulary of content words of one to four syllables; the common words come first, so
        // the Zipf-like weights below make them the most frequent, as in real text.
        std::mt19937 vocabularyRandom(7);
        // These fill indexes 0 to 59; Phrase relies on that to start after them.
        for (const char* word : kCommonWords)
            myVocabulary.append(QString::fromUtf8(word));
        // Made-up words are not checked for duplicates, so the list has 6000 entries but may hold
        // fewer different words.
        while (myVocabulary.size() < 6000) {
            QString word;
            const int syllables = 1 + static_cast<int>(vocabularyRandom() % 4);
            for (int s = 0; s < syllables; ++s) {
                word += QString::fromUtf8(kOnsets[vocabularyRandom() % kOnsets.size()]);
                // Accented vowels are rare, as in an English quiz that quotes a few names.
                const uint32_t nucleus = vocabularyRandom() % 100;
                // Values 0 to 97 pick one of the ten plain vowels by their last digit; 98 gives
                // index 10 and 99 gives index 11, so each accented vowel turns up in about one
                // syllable in a hundred.
                word += QString::fromUtf8(kNuclei[nucleus < 98 ? nucleus % 10 : 10 + nucleus % 2]);
                word += QString::fromUtf8(kCodas[vocabularyRandom() % kCodas.size()]);
            }
            myVocabulary.append(word);
        }
        std::vector<double> weights;
        weights.reserve(static_cast<size_t>(myVocabulary.size()));
        // The weights run 1, 1/2, 1/3 and so on. The first 60 add up to about 4.68 of a total of
        // about 9.28, which gives the common words their half of the text.
        for (qsizetype rank = 0; rank < myVocabulary.size(); ++rank)
            weights.push_back(1.0 / static_cast<double>(rank + 1));
        myPick = std::discrete_distribution<int>(weights.begin(), weights.end());
    }

    // Both ends are included: Between(3, 5) adds 0, 1 or 2 to 3. high must not be below low; at
    // low - 1 the divisor would be zero.
    int Between(int low, int high) { return low + static_cast<int>(myRandom() % uint32_t(high - low + 1)); }
    // The draw is 0 to 99, so 0 is never true and 100 always is.
    bool Percent(int percent) { return static_cast<int>(myRandom() % 100) < percent; }
    uint32_t Next() { return myRandom(); }

    QString Word() { return myVocabulary.at(myPick(myRandom)); }

    // A sentence of `count` words: capitalised, an occasional comma, a number or a name.
    QString Sentence(int count, const char* end = ".")
    {
        QString text;
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                text += Percent(8) ? QStringLiteral(", ") : QStringLiteral(" ");
            // A number takes the place of a word and counts towards the length. It also skips the
            // capital below, so a sentence that opens with a number has no capital forced on its
            // second word.
            if (Percent(3)) {
                text += QString::number(Between(2, 2050));
                continue;
            }
            QString word = Word();
            // The first word is capitalised without a draw, because the test stops at i == 0.
            // Taking letter 0 needs a non-empty word.
            if (i == 0 || Percent(6))
                word[0] = word.at(0).toUpper();
            text += word;
        }
        return text + QString::fromUtf8(end);
    }

    // A short answer: one to three content words.
    QString Phrase(int low, int high)
    {
        QString text;
        const int count = Between(low, high);
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                text += QLatin1Char(' ');
            // Picks evenly from indexes 60 to 3000, without the weights, so that answers vary
            // instead of repeating the frequent words. The vocabulary must stay longer than 3000.
            text += myVocabulary.at(Between(static_cast<int>(kCommonWords.size()), 3000));
        }
        return text;
    }

private:
    std::mt19937 myRandom;
    QStringList myVocabulary;
    // Yields indexes into myVocabulary, so it has to be rebuilt if that list changes.
    std::discrete_distribution<int> myPick;
};

// The text in one to four runs of varied fonts, sizes, colours and emphasis.
std::shared_ptr<FormattedText> Styled(Words& words, const QString& text)
{
    auto styled = std::make_shared<FormattedText>();
    // No more runs than characters, so no run is empty unless the text is; an empty text still
    // gets one run.
    const int runs = std::min<int>(words.Between(1, 4), std::max<int>(1, static_cast<int>(text.size())));
    qsizetype start = 0;
    for (int r = 0; r < runs; ++r) {
        // Shares what is left evenly among the runs still to come, and the last takes the rest: 10
        // characters in 3 runs end at 3, 6 and 10. Joined, the runs give back the text exactly,
        // though a cut can fall inside a word.
        const qsizetype end = r == runs - 1 ? text.size() : start + (text.size() - start) / (runs - r);
        auto run = std::make_shared<FormattedTextRun>(text.mid(start, end - start));
        run->TextFont = QString::fromUtf8(kFonts[words.Next() % kFonts.size()]);
        run->TextSize = words.Between(11, 18);
        run->Bold = words.Percent(30);
        run->Italic = words.Percent(20);
        run->Underline = words.Percent(10);
        run->TextColor = words.Percent(70) ? QColor(0, 0, 0) : QColor::fromRgb(words.Next() & 0xFFFFFF);
        styled->StyleRuns().append(run);
        start = end;
    }
    return styled;
}

// Expects a fresh question: the answer, matching and survey lists are appended to, not cleared.
void FillQuestion(Words& words, questionRecord& q, int styledPercent)
{
    // A classroom's mix: mostly choices and typed answers, some of everything else.
    const int pick = words.Between(0, 99);
    // The limits are running totals. The shares are 35, 15, 10, 10, 8, 10, 7 and 5 percent, in the
    // order written.
    const questionRecord::QuestionType type = pick < 35 ? questionRecord::kMultipleChoice
        : pick < 50                                     ? questionRecord::kFillInTheBlank
        : pick < 60                                     ? questionRecord::kTrueFalse
        : pick < 70                                     ? questionRecord::kEssay
        : pick < 78                                     ? questionRecord::kMatching
        : pick < 88                                     ? questionRecord::kMultipleSelect
        : pick < 95                                     ? questionRecord::kNumeric
                                                        : questionRecord::kSurvey;
    q.questionType = type;
    q.question = words.Sentence(words.Between(8, 56), "?");
    if (words.Percent(5))
        q.question += QStringLiteral("\r\n") + words.Sentence(words.Between(4, 16));
    // Decided after the optional second line is added, so the runs cover the whole question. The
    // flag also gates the choices below.
    const bool styled = words.Percent(styledPercent);
    if (styled)
        q.StyledQuestion = Styled(words, q.question);
    if (words.Percent(60))
        q.wrongAnswerExplanation = words.Sentence(words.Between(10, 40));
    q.pointValue = words.Percent(80) ? 1.0 : words.Between(1, 8) * 0.5;

    switch (type) {
    case questionRecord::kMultipleChoice:
    case questionRecord::kMultipleSelect: {
        const int count = type == questionRecord::kMultipleChoice ? words.Between(3, 5) : words.Between(4, 6);
        const bool styledChoices = styled && words.Percent(35);
        for (int n = 1; n <= count; ++n) {
            const QString choice
                = words.Percent(50) ? words.Phrase(1, 4) : words.Sentence(words.Between(4, 14));
            q.SetChoice(n, choice);
            if (styledChoices)
                q.SetStyledChoice(n, Styled(words, choice));
        }
        if (type == questionRecord::kMultipleChoice) {
            q.MCCorrectAnswer = words.Between(1, count);
        } else {
            // Stopping at count - 1 leaves room for a second, higher answer: with 4 choices and
            // first at 3, the second must be 4. There are always two different answers, in
            // ascending order.
            const int first = words.Between(1, count - 1);
            q.MSCorrectAnswers = { first, words.Between(first + 1, count) };
        }
        break;
    }
    case questionRecord::kFillInTheBlank: {
        q.TACorrectAnswer = words.Phrase(1, 2);
        const int more = words.Between(0, 2);
        for (int i = 0; i < more; ++i)
            q.moreCorrectAnswers.append(words.Phrase(1, 2));
        const int rule = words.Between(0, 2);
        // A third each: 0, a limit of 1 to 3, or 101. The grading benchmark uses these values for
        // exact, edit distance and sound-alike matching.
        q.TAAnswerType = rule == 0 ? 0 : rule == 1 ? words.Between(1, 3) : 101;
        break;
    }
    case questionRecord::kTrueFalse:
        q.isTrue = words.Between(1, 2);
        break;
    case questionRecord::kEssay:
        q.essayIsSingleLine = words.Percent(30);
        break;
    case questionRecord::kMatching: {
        const int pairs = words.Between(3, 6);
        for (int k = 0; k < pairs; ++k) {
            q.matches.append(words.Phrase(1, 3));
            q.matches2.append(words.Phrase(1, 3));
        }
        break;
    }
    case questionRecord::kNumeric:
        // Gives -50.0 to 5000.0 in steps of a tenth.
        q.NumericCorrectAnswer = words.Between(-500, 50000) / 10.0;
        q.NumericFullAllow = words.Between(0, 5);
        q.NumericFullAllowIsPercent = words.Percent(50);
        q.NumericCalculatorOption = words.Between(0, 2);
        q.NumericPartialDoAllow = words.Percent(40);
        if (q.NumericPartialDoAllow) {
            q.NumericPartialAllow = words.Between(5, 20);
            q.NumericPartialAwardAmt = 50;
        }
        break;
    case questionRecord::kSurvey: {
        const int count = words.Between(3, 5);
        for (int k = 0; k < count; ++k)
            q.SurveyChoices.append(words.Phrase(1, 3));
        break;
    }
    }
}

} // namespace

std::shared_ptr<Quiz> Make(const Shape& shape)
{
    Words words(shape.seed);
    auto quiz = std::make_shared<Quiz>();
    quiz->name = words.Sentence(4, "");
    quiz->author = words.Phrase(2, 2);
    quiz->moreInfo = words.Sentence(40) + QLatin1Char(' ') + words.Sentence(25);
    quiz->timeLimit = 60;
    // Picture bytes have their own generator, so changing pictureBytes leaves the text as it was.
    std::mt19937 pictureBytes(shape.seed + 99);
    // The spacing between pictures: 2000 questions and 4 pictures give 500, which puts them on
    // questions 250, 750, 1250 and 1750. Rounding down can yield extra pictures: 10 questions and
    // 4 pictures give a spacing of 2, hence five. A question gets at most one.
    const int32_t every = shape.pictures > 0 ? std::max(1, shape.questions / shape.pictures) : 0;
    for (int32_t n = 1; n <= shape.questions; ++n) {
        const auto q = quiz->AddQuestion();
        FillQuestion(words, *q, shape.styledPercent);
        // The test for zero must come first, since it guards the remainder.
        if (every > 0 && n % every == every / 2) {
            auto picture = std::make_shared<resource>();
            picture->type = resource::kPicture;
            picture->name = words.Phrase(1, 2);
            picture->originalName = QStringLiteral("figure%1.jpg").arg(n);
            // Left uninitialised because the loop below writes every byte.
            QByteArray data(shape.pictureBytes, Qt::Uninitialized);
            for (char& c : data)
                c = static_cast<char>(pictureBytes());
            picture->mySoundMovieDAT = data;
            q->resources.append(picture);
        }
    }
    return quiz;
}

QByteArray Records(Quiz& quiz)
{
    SmartWriteBuffer buffer;
    quiz.writeQuizToStream(buffer, true, nullptr);
    return buffer.GetBinaryData(true);
}

QByteArray RecordsOfAbout(qint64 bytes, uint32_t seed)
{
    // About 1,250 bytes of records per question, pictures left as a share of the whole.
    Shape shape;
    shape.seed = seed;
    // An estimate, not measured afterwards: 1,000,000 bytes give 800 questions and one picture.
    shape.questions = static_cast<int32_t>(std::max<qint64>(1, bytes / 1250));
    shape.pictures = std::max<int32_t>(1, shape.questions / 500);
    auto quiz = Make(shape);
    return Records(*quiz);
}

qint64 ReadStyledTexts(const Quiz& quiz)
{
    qint64 characters = 0;
    // Questions and choices are numbered from 1, so both loops pass over entry 0.
    for (qsizetype i = 1; i < quiz.Questions.size(); ++i) {
        const questionRecord& q = *quiz.Questions.at(i);
        if (q.StyledQuestion) {
            const std::shared_ptr<FormattedText> copy = q.StyledQuestion->MakeCopy();
            characters += copy->Text().size() + copy->StyleRuns().size();
        }
        for (qsizetype n = 1; n < q.StyledMCChoices.size(); ++n) {
            if (const std::shared_ptr<FormattedText>& styled = q.StyledChoice(n))
                characters += styled->Text().size() + styled->MakeCopy()->StyleRuns().size();
        }
    }
    return characters;
}

QString TypedAnswer(const QString& accepted, uint32_t seed)
{
    std::mt19937 random(seed);
    QString typed = accepted;
    switch (random() % 4) {
    case 0: // right, in another case
        return typed.toUpper();
    case 1: // misspelt: one letter dropped
        // Answers of one or two letters come back unchanged, so they remain right.
        if (typed.size() > 2)
            typed.remove(static_cast<qsizetype>(random() % static_cast<uint32_t>(typed.size())), 1);
        return typed;
    case 2: // sounding alike
        // The replacements run in turn on the same text: "beach" becomes "beakh", then "beekh". An
        // answer with none of these letters stays as accepted.
        typed.replace(QStringLiteral("ph"), QStringLiteral("f"));
        typed.replace(QLatin1Char('c'), QLatin1Char('k'));
        typed.replace(QStringLiteral("ea"), QStringLiteral("ee"));
        return typed;
    default: // wrong: the letters the other way round
        // An answer that reads the same both ways comes back unchanged.
        std::reverse(typed.begin(), typed.end());
        return typed;
    }
}

QStringList AnswerPhrases(int32_t count, uint32_t seed)
{
    // Each Words builds the full vocabulary, so it is cheaper to ask for many phrases in one call
    // than for one at a time. Phrases may repeat.
    Words words(seed);
    QStringList phrases;
    for (int32_t i = 0; i < count; ++i)
        phrases.append(words.Phrase(1, 2));
    return phrases;
}

QString Sentence(int32_t count, uint32_t seed)
{
    // Pays the same set-up cost per call, so keep calls out of timed loops.
    Words words(seed);
    return words.Sentence(count);
}

} // namespace RealisticQuiz
