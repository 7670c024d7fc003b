// The test window as the student meets it: fresh with its header counting down, with long texts,
// a windowed page of twenty questions under a picture, the locked-down layout, and the loading
// window.
#include "Gallery.h"
#include "questions/questionRecord.h"
#include "questions/resource.h"
#include "quiz/Quiz.h"
#include "students/studentRecord.h"
#include "testwindow/winTest.h"
#include "testwindow/winTestProgress.h"

#include <QLinearGradient>
#include <QPainter>

namespace {

// Keeps the page's quiz for as long as the window lives.
class TestQuizKeeper : public QObject
{
public:
    // The window is the parent, so deleting it deletes the keeper and gives back this reference to
    // the quiz.
    TestQuizKeeper(std::shared_ptr<Quiz> quiz, QObject* window)
        : QObject(window)
        , myQuiz(std::move(quiz))
    { }

private:
    // Never read: holding the reference is its whole purpose.
    std::shared_ptr<Quiz> myQuiz;
};

// Goes round five kinds of question, so 20 questions hold four of each kind and 3 questions hold a
// choice, a blank and a true/false one. No right answers are set, as these pages are shown and not
// graded.
std::shared_ptr<Quiz> sampleQuiz(int questionCount)
{
    auto quiz = std::make_shared<Quiz>();
    quiz->name = QStringLiteral("Unit 7 Review");
    quiz->author = QStringLiteral("Ms. Okafor, Science 8");
    quiz->moreInfo = QStringLiteral("Answer every question. You may use the word list on your desk.");
    quiz->timeLimit = 30;
    quiz->period = 1;
    quiz->hideDesktop = false;
    // Neither the questions nor the choices are shuffled, so the page looks the same on each run.
    quiz->giveRandomOrder = false;
    quiz->MCRandom = false;
    const QStringList texts { QStringLiteral("Which gas do plants take in from the air?"),
        QStringLiteral("The green pigment in leaves is called ____."),
        QStringLiteral("Plants make their food in the roots."),
        QStringLiteral("How many hours of light did the plant in the experiment get each day?"),
        QStringLiteral("Explain in two or three sentences why leaves are usually flat and thin.") };
    for (int i = 0; i < questionCount; ++i) {
        auto question = quiz->AddQuestion();
        // The kind picks both the text and the type, so the five texts and the cases below must
        // stay in the same order. For i = 7 the kind is 2, a true/false question, and it is worth
        // 1 + 7 % 3 = 2 points.
        const int kind = i % 5;
        question->pointValue = 1 + i % 3;
        question->question = texts.at(kind);
        switch (kind) {
        case 0:
            question->questionType = questionRecord::kMultipleChoice;
            question->SetChoice(1, QStringLiteral("Oxygen"));
            question->SetChoice(2, QStringLiteral("Carbon dioxide"));
            question->SetChoice(3, QStringLiteral("Nitrogen"));
            break;
        case 1:
            question->questionType = questionRecord::kFillInTheBlank;
            break;
        case 2:
            question->questionType = questionRecord::kTrueFalse;
            break;
        case 3:
            question->questionType = questionRecord::kNumeric;
            break;
        // Kind 4, the one remainder the cases above leave over.
        default:
            question->questionType = questionRecord::kEssay;
            break;
        }
    }
    return quiz;
}

QImage leafDiagram()
{
    QImage picture(480, 220, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so it is filled before anything is painted on it.
    picture.fill(QColor(0xF4, 0xF8, 0xEE));
    QPainter g(&picture);
    g.setRenderHint(QPainter::Antialiasing);
    // Runs straight down the full height of 220, from blue at the top to the background colour at
    // the bottom.
    QLinearGradient sky(0, 0, 0, 220);
    sky.setColorAt(0, QColor(0xBF, 0xDF, 0xFF));
    sky.setColorAt(1, QColor(0xF4, 0xF8, 0xEE));
    g.fillRect(picture.rect(), sky);
    g.setBrush(QColor(0xFF, 0xD2, 0x3F));
    // No outline for the sun and the leaf; the pen is set again below for the lines and the
    // caption.
    g.setPen(Qt::NoPen);
    g.drawEllipse(QPoint(70, 60), 36, 36);
    g.setBrush(QColor(0x3C, 0x9A, 0x3C));
    g.drawEllipse(QRect(240, 80, 180, 90));
    g.setPen(QPen(QColor(0x2A, 0x6A, 0x2A), 3));
    // The vein lies at half the leaf's height, 80 + 90 / 2 = 125, and stops 10 pixels short of
    // each tip, as the leaf runs from 240 to 420.
    g.drawLine(250, 125, 410, 125);
    g.setPen(QPen(QColor(0xE0, 0x9A, 0x10), 2, Qt::DashLine));
    // The ray starts just outside the sun, about 38 pixels from its centre where the radius is 36,
    // and ends at the leaf's left edge.
    g.drawLine(105, 75, 240, 115);
    g.setPen(Qt::black);
    g.drawText(QRect(250, 180, 200, 30), Qt::AlignCenter, QStringLiteral("Leaf"));
    return picture;
}

// Shows the quiz to the student at index 1 of its list, or to a new one when the list is shorter
// than that. A student who was given answers beforehand, as in MakeTestEveryTypePage, is thus the
// one shown if they stand at index 1.
winTest* openTest(const std::shared_ptr<Quiz>& quiz)
{
    auto* window = new winTest;
    window->setWindowTitle(QStringLiteral("Brelvox"));
    auto student = quiz->Students.size() > 1 ? quiz->Students.at(1) : quiz->AddStudent();
    // Not a leak: the window owns the keeper. It is made before ShowFor, so the quiz has an owner
    // that outlasts this function and its callers, whose own pointers end when they return.
    new TestQuizKeeper(quiz, window);
    // No session is handed over here, unlike on the results pages: the window is only looked at
    // and nothing is sent.
    window->ShowFor(quiz, student, false, nullptr);
    return window;
}

} // namespace

QWidget* MakeTestWindowPage()
{
    return openTest(sampleQuiz(3));
}

QWidget* MakeTestWindowLongPage()
{
    auto quiz = sampleQuiz(2);
    quiz->name = GallerySamples::LongQuizName();
    quiz->author
        = QStringLiteral("Mr. Bartholomew Featherstonehaugh-Wrigglesworth, Department of Natural Sciences");
    // The long sentences try the wrapping, and the line break in the last part tries a text that
    // brings its own second line.
    quiz->moreInfo = GallerySamples::LongSentence() + QStringLiteral(" ") + GallerySamples::LongSentence()
        + QStringLiteral("\nWhen you finish, press Done at the bottom of the page; press Stop Taking Quiz to "
                         "continue another day.");
    quiz->timeLimit = 95;
    quiz->period = 0;
    quiz->useWordBank = true;
    // These words are all that this page itself puts into the word bank, since sampleQuiz gives
    // its blank no answer to add.
    quiz->wbAdditional = QStringList { QStringLiteral("chlorophyll"), QStringLiteral("carbon dioxide"),
        QStringLiteral("oxygen"), QStringLiteral("stomata"), QStringLiteral("glucose") };
    return openTest(quiz);
}

QWidget* MakeTestPage20()
{
    // Four rounds of the five kinds. The picture has to be in the quiz's resources before openTest
    // shows it.
    auto quiz = sampleQuiz(20);
    auto picture = std::make_shared<resource>();
    picture->type = resource::kPicture;
    picture->name = QStringLiteral("The leaf and the sun");
    picture->SetPicture(leafDiagram(), false);
    quiz->Resources.append(picture);
    return openTest(quiz);
}

QWidget* MakeTestLockedPage()
{
    // One question of each kind and then a second choice question, the sixth, worth 1 + 5 % 3 = 3
    // points.
    auto quiz = sampleQuiz(6);
    quiz->hideDesktop = true;
    return openTest(quiz);
}

QWidget* MakeTestEveryTypePage()
{
    // The sample quiz of every question type, as the demo serves it, with a time limit so the
    // header counts down, and answers typed and chosen in the first questions.
    auto quiz = std::make_shared<Quiz>();
    // The source folder is a string literal set by the build and joined to the path at compile
    // time, so the page needs the source tree in place when it runs.
    quiz->QuizFile = QStringLiteral(PELLIDOR_SOURCE_DIR "/samples/quizzes/every-question-type.qiz");
    quiz->OpenQuiz(nullptr);
    // Set after OpenQuiz, so that whatever the file holds for these two does not replace them.
    quiz->timeLimit = 30;
    quiz->period = 1;
    auto student = quiz->AddStudent();
    // Starts at 1, passing over the entry at index 0. The answers are stored under the question's
    // own index and not under the loop counter.
    for (qsizetype i = 1; i < quiz->Questions.size(); ++i) {
        const std::shared_ptr<questionRecord>& question = quiz->Questions.at(i);
        switch (question->Type()) {
        case questionRecord::kMultipleChoice:
            student->SetMCAnswerGiven(question->index, 2);
            break;
        case questionRecord::kFillInTheBlank:
            student->SetTAAnswerGiven(question->index, QStringLiteral("pygmy jog"));
            break;
        case questionRecord::kEssay:
            student->SetTGAnswerGiven(question->index,
                QStringLiteral("Autumn: the leaves turn, the light is golden and the air is crisp."));
            break;
        case questionRecord::kNumeric:
            student->SetNumericAnswerGiven(question->index, QStringLiteral("144"));
            break;
        // Named one by one instead of under a default, so that a compiler which checks switches
        // can point out a type added later.
        case questionRecord::kTrueFalse:
        case questionRecord::kMatching:
        case questionRecord::kMultipleSelect:
        case questionRecord::kSurvey:
            // Left as the student finds them.
            break;
        }
    }
    return openTest(quiz);
}

QWidget* MakeTestLoadingPage()
{
    return winTestProgress::Get();
}
