// pellidor_sample_quizzes: writes the sample quiz files of samples/quizzes/ with the program's own
// quiz writer, so they are always in the form the program reads. Run it after a change of the
// quiz format:
//
//   build/bin/pellidor_sample_quizzes samples/quizzes
#include "questions/questionRecord.h"
#include "questions/resource.h"
#include "quiz/Quiz.h"
#include "util/FileTypes.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

// Builds four small quizzes in memory and saves each as a file in the folder named on the command
// line. The helpers at the top fill in quizzes, questions and pictures; one builder function per
// sample combines them into a finished quiz. main makes the folder, then calls the builders one at
// a time, gives each quiz its path and saves it, stopping at the first failure. The builders touch
// no files and share no state, so a new sample needs just a builder and a row in main's table.
std::shared_ptr<questionRecord> addQuestion(Quiz& quiz, int32_t type, const QString& text, double points = 1)
{
    auto question = quiz.AddQuestion();
    // The question returned is the one the quiz handed out, so callers go on to set the answer
    // fields that belong to its type.
    question->questionType = type;
    question->question = text;
    question->pointValue = points;
    return question;
}

// Appends after the choices already there. Numbers start at 1: with no choices yet, the first text
// goes in as choice 1, the next as choice 2. The correct-answer fields set by the builders count
// the same way.
void addChoices(questionRecord& question, const QStringList& choices)
{
    for (const QString& choice : choices)
        question.SetChoice(question.numChoices() + 1, choice);
}

// The common start of every sample: a quiz with its texts and no questions. Callers add questions
// and switch on just the settings their sample shows.
std::shared_ptr<Quiz> newQuiz(const QString& name, const QString& instructions)
{
    auto quiz = std::make_shared<Quiz>();
    quiz->name = name;
    quiz->author = QStringLiteral("Sample Teacher");
    quiz->moreInfo = instructions;
    quiz->hideDesktop = false;
    // Both kinds of shuffling are off, so the samples keep the order written here.
    quiz->giveRandomOrder = false;
    quiz->MCRandom = false;
    return quiz;
}

// Every question type once, in type order.
std::shared_ptr<Quiz> everyQuestionType()
{
    auto quiz = newQuiz(QStringLiteral("Every Question Type"),
        QStringLiteral("One question of each kind. Take your time and answer each one."));
    auto choice = addQuestion(
        *quiz, questionRecord::kMultipleChoice, QStringLiteral("Which planet is closest to the sun?"), 2);
    addChoices(*choice, { QStringLiteral("Venus"), QStringLiteral("Mercury"), QStringLiteral("Mars") });
    // Counted from 1: Venus is 1, Mercury is 2.
    choice->MCCorrectAnswer = 2;
    choice->wrongAnswerExplanation = QStringLiteral("Mercury orbits closest to the sun.");

    auto blank = addQuestion(
        *quiz, questionRecord::kFillInTheBlank, QStringLiteral("The capital of France is ____."));
    blank->TACorrectAnswer = QStringLiteral("Paris");
    blank->TAAnswerType = 2;

    // An essay has no answer to set, so the returned question is not kept.
    addQuestion(*quiz, questionRecord::kEssay,
        QStringLiteral("Describe your favourite season and why you like it."), 5);

    auto trueFalse = addQuestion(*quiz, questionRecord::kTrueFalse,
        QStringLiteral("Water boils at 100 degrees Celsius at sea level."));
    trueFalse->isTrue = 1;

    auto matching = addQuestion(
        *quiz, questionRecord::kMatching, QStringLiteral("Match each animal with its home."), 3);
    // The two lists pair up by position: Bee with Hive, Bird with Nest, Fox with Den. Keep them
    // the same length and in step when editing.
    matching->matches = { QStringLiteral("Bee"), QStringLiteral("Bird"), QStringLiteral("Fox") };
    matching->matches2 = { QStringLiteral("Hive"), QStringLiteral("Nest"), QStringLiteral("Den") };

    auto select = addQuestion(
        *quiz, questionRecord::kMultipleSelect, QStringLiteral("Which of these are prime numbers?"), 2);
    addChoices(
        *select, { QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("7"), QStringLiteral("9") });
    // Positions counted from 1, not the values: choices 1 and 3 are the texts 2 and 7, the primes
    // in the list.
    select->MSCorrectAnswers = { 1, 3 };

    auto numeric
        = addQuestion(*quiz, questionRecord::kNumeric, QStringLiteral("What is 12 multiplied by 12?"));
    numeric->NumericCorrectAnswer = 144;

    // Worth 0 points, as an opinion has no right answer.
    auto survey
        = addQuestion(*quiz, questionRecord::kSurvey, QStringLiteral("How did you find this quiz?"), 0);
    // A survey lists its own entries, not the choices of a multiple-choice question.
    survey->SurveyChoices = { QStringLiteral("Easy"), QStringLiteral("Just right"), QStringLiteral("Hard") };
    return quiz;
}

// A time limit of five minutes.
std::shared_ptr<Quiz> timed()
{
    auto quiz = newQuiz(QStringLiteral("Five Minute Arithmetic"),
        QStringLiteral("You have five minutes. The quiz ends by itself when the time is up."));
    quiz->timeLimit = 5;
    quiz->period = 1;
    const int pairs[][2] = { { 7, 8 }, { 9, 6 }, { 12, 11 }, { 15, 4 } };
    for (const auto& p : pairs) {
        // Each arg call fills the lowest-numbered marker left, so { 7, 8 } gives "7 x 8 = ?". The
        // answer, 56, is computed from the same pair and cannot drift from the text.
        auto q
            = addQuestion(*quiz, questionRecord::kNumeric, QStringLiteral("%1 x %2 = ?").arg(p[0]).arg(p[1]));
        q->NumericCorrectAnswer = p[0] * p[1];
    }
    return quiz;
}

// Fill-in-the-blank questions answered from a clickable word bank with two extra words.
std::shared_ptr<Quiz> wordBank()
{
    auto quiz = newQuiz(QStringLiteral("Word Bank: Parts of a Plant"),
        QStringLiteral("Click a blank, then click a word in the word bank."));
    quiz->useWordBank = true;
    quiz->wbUseFillBlank = true;
    quiz->wbAlsoIncludeMore = true;
    quiz->wbClicking = true;
    // These two words answer none of the questions below; the three answers are root, stem and
    // leaf.
    quiz->wbAdditional = { QStringLiteral("petal"), QStringLiteral("bark") };
    const char* items[][2] = { { "The ____ takes up water from the soil.", "root" },
        { "The ____ holds the plant upright.", "stem" }, { "The ____ makes food from sunlight.", "leaf" } };
    for (const auto& item : items) {
        auto q = addQuestion(*quiz, questionRecord::kFillInTheBlank, QString::fromLatin1(item[0]));
        q->TACorrectAnswer = QString::fromLatin1(item[1]);
    }
    return quiz;
}

// Draws one filled shape on a plain 240 by 160 background: a circle when circle is true, otherwise
// a triangle.
QImage drawing(const QColor& sky, const QColor& shape, bool circle)
{
    QImage picture(240, 160, QImage::Format_RGB32);
    // A new QImage of a given size holds uninitialized pixels, so the fill has to come before the
    // painting.
    picture.fill(sky);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(shape);
    // Without a pen the shape has no outline. The circle, radius 50 around the centre (120, 80),
    // spans 70 to 170 across and 30 to 130 down, well inside the image.
    painter.setPen(Qt::NoPen);
    if (circle)
        painter.drawEllipse(QPoint(120, 80), 50, 50);
    else
        painter.drawPolygon(QPolygon({ QPoint(120, 20), QPoint(200, 140), QPoint(40, 140) }));
    return picture;
}

// Wraps a drawn image as an attachment that can go on a quiz or on a single question, since both
// hold a list of resources.
std::shared_ptr<resource> picture(const QString& name, const QImage& image)
{
    auto attachment = std::make_shared<resource>();
    attachment->type = resource::kPicture;
    attachment->name = name;
    attachment->originalName = name + QStringLiteral(".jpg");
    attachment->SetPicture(image, true);
    return attachment;
}

// A picture at the top of the quiz and one in each question.
std::shared_ptr<Quiz> pictures()
{
    auto quiz = newQuiz(
        QStringLiteral("Shapes and Pictures"), QStringLiteral("Look at each picture before you answer."));
    quiz->Resources = { picture(
        QStringLiteral("welcome"), drawing(QColor(0xCF, 0xE8, 0xFF), QColor(0xF2, 0xB1, 0x34), true)) };
    auto shape = addQuestion(
        *quiz, questionRecord::kMultipleChoice, QStringLiteral("Which shape is in the picture?"));
    addChoices(
        *shape, { QStringLiteral("A circle"), QStringLiteral("A triangle"), QStringLiteral("A square") });
    // Choice 2 is the triangle, which matches the false passed to drawing just below; change the
    // two together.
    shape->MCCorrectAnswer = 2;
    shape->resources
        = { picture(QStringLiteral("shape"), drawing(Qt::white, QColor(0x2E, 0x7D, 0x32), false)) };
    auto colour
        = addQuestion(*quiz, questionRecord::kFillInTheBlank, QStringLiteral("What colour is the circle?"));
    // Has to agree with the circle's fill colour given below.
    colour->TACorrectAnswer = QStringLiteral("orange");
    colour->resources
        = { picture(QStringLiteral("circle"), drawing(Qt::white, QColor(0xF5, 0x7C, 0x00), true)) };
    return quiz;
}

} // namespace

int main(int argc, char** argv)
{
    // Pictures are drawn and encoded without a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform plugin while this object is constructed, so the environment variable
    // must be set before it.
    QGuiApplication app(argc, argv);
    FileTypes::Initialize();
    // Options are read before anything is written: --help and an unknown option make no folder.
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Writes the sample quiz files with the program's own quiz writer."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("folder"),
        QStringLiteral("The folder to write them into (made if missing; \"--\" before a name that "
                       "starts with \"-\")."));
    // Exits the program by itself after --help or an unknown option, so the code below runs just
    // for options that parsed.
    parser.process(app);
    const QStringList arguments = parser.positionalArguments();
    // Exit code 2 means wrong usage; 1 means the folder or a file could not be written.
    if (arguments.size() != 1) {
        std::fputs("usage: pellidor_sample_quizzes <folder>\n", stderr);
        return 2;
    }
    const QDir folder(arguments.at(0));
    // Creates missing parent folders too, and succeeds when the folder already exists.
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "pellidor_sample_quizzes: cannot make %s\n", qPrintable(folder.path()));
        return 1;
    }
    // Holds the functions, not finished quizzes, so each quiz is built when its turn comes in the
    // loop.
    const std::pair<const char*, std::function<std::shared_ptr<Quiz>()>> samples[] = {
        { "every-question-type.qiz", everyQuestionType },
        { "timed.qiz", timed },
        { "word-bank.qiz", wordBank },
        { "pictures.qiz", pictures },
    };
    for (const auto& [file, make] : samples) {
        const auto quiz = make();
        // Set before saving, because the save call is given no path of its own.
        quiz->QuizFile = folder.absoluteFilePath(QString::fromLatin1(file));
        try {
            quiz->SaveQuiz(nullptr);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "pellidor_sample_quizzes: %s: %s\n", file, e.what());
            // Samples saved earlier in the loop stay in the folder.
            return 1;
        }
        // Standard output lists just the files that were saved; errors go to stderr.
        std::printf("%s\n", qPrintable(quiz->QuizFile));
    }
    return 0;
}
