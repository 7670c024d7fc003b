#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class Quiz;

// Quizzes that look like a teacher's real ones, for the benchmarks and the tests that must see
// real-sized, varied data: questions of every type in a classroom's mix, sentences of varied
// words and lengths that never repeat, about 30% of the questions styled (some with styled
// choices), and a few pictures of incompressible bytes. Text like this inflates and decodes at
// the speed a classroom sees, where repeated text would hide half of the decoding cost.
//
// Everything is drawn from a seeded generator, so a given size and seed always make the same quiz.
namespace RealisticQuiz {

struct Shape
{
    int32_t questions = 2000;
    // Pictures spread over the quiz, each of pictureBytes random bytes.
    int32_t pictures = 4;
    int32_t pictureBytes = 24 * 1024;
    // Percentage of questions with a styled question text.
    int32_t styledPercent = 30;
    uint32_t seed = 1;
};

// The quiz itself.
std::shared_ptr<Quiz> Make(const Shape& shape = Shape());

// The quiz's records in the line form, uncompressed, as the teacher's server sends them.
QByteArray Records(Quiz& quiz);

// A quiz whose line form is about `bytes` bytes (questions added in proportion).
QByteArray RecordsOfAbout(qint64 bytes, uint32_t seed = 1);

// Reads every styled text of the quiz the way the test window reads them while it builds its
// page: a question's styled text through a copy whose runs it measures (the panel draws the copy
// with its point value appended), a styled choice for its plain text and then through a copy as
// well. (A program whose texts are read in place on first use reads them so here too.) Returns
// the characters and runs read, for the caller to keep.
qint64 ReadStyledTexts(const Quiz& quiz);

// Typed answers for grading: for a question's accepted answer, what a student types (right,
// misspelt, sounding alike, or wrong), drawn from the seed.
QString TypedAnswer(const QString& accepted, uint32_t seed);

// Short accepted answers (one or two words), `count` of them, drawn from the seed.
QStringList AnswerPhrases(int32_t count, uint32_t seed);

// A sentence of varied words, `words` long, drawn from the seed; for the benchmarks that build
// quizzes of their own.
QString Sentence(int32_t words, uint32_t seed);

} // namespace RealisticQuiz
