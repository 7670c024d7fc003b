// The question panels after grading, as the student sees the graded review: marks beside every
// choice, typed answers boxed and corrected, matching letters, an essay greyed, and the
// wrong-answer explanations.
#include "Gallery.h"
#include "questions/questionRecord.h"
#include "questionview/QuestionContainer.h"
#include "questionview/QuestionContainerElements.h"
#include "quiz/Quiz.h"
#include "students/studentRecord.h"
#include "styledtext/FormattedText.h"
#include "styledtext/FormattedTextRun.h"
#include "support/Named.h"
#include "ui/CPEditFieldBig.h"
#include "ui/TextArea.h"

using GalleryQuestions::AddQuestion;

namespace {

// Answers the panel as a student would, saves the answer and draws the review.
std::function<void(QuestionContainer&)> answerAndReview(
    const std::shared_ptr<studentRecord>& student, std::function<void(QuestionContainer&)> answer)
{
    // Nothing happens until StackPanels runs this as the sample's hook. The student and the answer
    // are captured by value, so they are still there after the page function's arguments are gone.
    return [student, answer](QuestionContainer& panel) {
        answer(panel);
        // The order matters: the answer goes from the controls into the student record first, and
        // the review is then drawn with that record. The other way round it would be drawn without
        // the new answer.
        panel.SaveAnswer(*student);
        panel.InitializeAnswer(*student);
    };
}

// Returns a function for answerAndReview, which is called later with the finished panel. The
// choices are those of the question as stored, counted from 1.
std::function<void(QuestionContainer&)> chooseRows(const QList<int>& choices)
{
    // By choice number, whatever order the panel shows them in.
    return [choices](QuestionContainer& panel) {
        for (int choice : choices) {
            // Turns a choice number into the row showing it. If the panel's order is 3, 1, 2,
            // choice 1 is found at row 1. A number the question does not have gives -1, which is
            // no row, so list only existing choices.
            const int row = static_cast<int>(panel.mChoiceRandomOrder.indexOf(choice));
            // Multiple select uses checkboxes and the other choice questions radio buttons, under
            // different names and types, so the lookup must match the question's type.
            if (panel.mQuestion->questionType == questionRecord::kMultipleSelect)
                Named<QuestionContainerElements::chkChoice>(&panel, "chkChoice", row)->setChecked(true);
            else
                Named<QuestionContainerElements::radChoice>(&panel, "radChoice", row)->setChecked(true);
        }
    };
}

// Makes an answer for the questions with a single typed field. The text replaces whatever the
// field holds and is captured by value, as the function runs later.
std::function<void(QuestionContainer&)> type(const QString& text)
{
    return [text](QuestionContainer& panel) { panel.fldAnswer()->setText(text); };
}

} // namespace

// Sets the correct answers on the questions but stores nothing for the student: every answer is
// given by the sample's hook, through the panel's own controls.
QWidget* MakeReviewChoicesPage()
{
    auto quiz = std::make_shared<Quiz>();
    // With shuffling on, the answers below must go by choice number. A fixed row would pick a
    // different choice from one run to the next.
    quiz->MCRandom = true;
    auto student = quiz->AddStudent();

    auto right = AddQuestion(
        *quiz, questionRecord::kMultipleChoice, QStringLiteral("Which city is the capital of France?"), 2);
    for (const char* city : { "Paris", "Lyon", "Marseille" })
        right->SetChoice(right->numChoices() + 1, QString::fromLatin1(city));
    // Choice 1 is Paris, the same number that chooseRows gets for this panel, so it is graded
    // right. The question has no explanation to show.
    right->MCCorrectAnswer = 1;

    auto wrong = AddQuestion(*quiz, questionRecord::kMultipleChoice,
        QStringLiteral("Which process turns light into the energy of sugar?"), 2);
    wrong->SetChoice(1, QStringLiteral("Respiration"));
    wrong->SetChoice(2, QStringLiteral("Photosynthesis"));
    wrong->SetChoice(3, GallerySamples::LongSentence());
    auto styled = std::make_shared<FormattedText>(QStringLiteral("Transpiration"), FormattedText::kPlainText);
    // first() needs a list that is not empty; the run it changes is the one made from the plain
    // text above.
    styled->StyleRuns().first()->Italic = true;
    // The styled choice is the one that gets chosen, so the wrong mark is seen beside a styled
    // text. The correct answer is choice 2.
    wrong->SetStyledChoice(1, styled);
    wrong->MCCorrectAnswer = 2;
    wrong->wrongAnswerExplanation = QStringLiteral(
        "Photosynthesis stores the energy of light in sugar; respiration releases it again. Look back at the "
        "diagram on page 42 of your book, where both are drawn side by side.");

    auto gases = AddQuestion(*quiz, questionRecord::kMultipleSelect,
        QStringLiteral("Which gases do green plants take in or give off?"), 3);
    for (const char* gas : { "Oxygen", "Helium", "Carbon dioxide", "Neon" })
        gases->SetChoice(gases->numChoices() + 1, QString::fromLatin1(gas));
    // With choices 1 and 2 ticked, all four cases appear at once: oxygen is right and chosen,
    // helium wrong and chosen, carbon dioxide right but not chosen, neon neither.
    gases->MSCorrectAnswers = { 1, 3 };
    gases->wrongAnswerExplanation = QStringLiteral("Plants take in carbon dioxide and give off oxygen.");

    auto trueFalse = AddQuestion(*quiz, questionRecord::kTrueFalse,
        QStringLiteral("Water boils at 100 degrees Celsius at sea level."), 1);
    // The statement is true and the panel is answered False, so this explanation has a wrong
    // answer to go with.
    trueFalse->isTrue = 1;
    trueFalse->wrongAnswerExplanation = QStringLiteral("At sea level water boils at 100 degrees Celsius.");

    auto survey
        = AddQuestion(*quiz, questionRecord::kSurvey, QStringLiteral("How did you find this unit?"), 0);
    survey->SurveyChoices = QStringList { QStringLiteral("Too easy"), QStringLiteral("About right"),
        QStringLiteral("Too hard") };

    return GalleryQuestions::StackPanels(QStringLiteral("graded review of choices"),
        {
            { right, QStringLiteral("Multiple choice answered right: no explanation"),
                answerAndReview(student, chooseRows({ 1 })) },
            { wrong,
                QStringLiteral(
                    "Answered wrong: chosen row marked wrong, right row marked, explanation below"),
                answerAndReview(student, chooseRows({ 1 })) },
            { gases, QStringLiteral("Multiple select with one right and one wrong choice ticked"),
                answerAndReview(student, chooseRows({ 1, 2 })) },
            { trueFalse, QStringLiteral("True/false answered False"),
                answerAndReview(student,
                    [](QuestionContainer& panel) {
                        // Rows count from 0, so this is the second button, False. It is addressed
                        // directly, without going through the shuffled order.
                        Named<QuestionContainerElements::radChoice>(&panel, "radChoice", 1)->setChecked(true);
                    }) },
            { survey, QStringLiteral("Survey: the chosen option marked"),
                answerAndReview(student,
                    [](QuestionContainer& panel) {
                        // The second option, "About right". No correct answer is set for a survey,
                        // so its mark can only show what was chosen.
                        Named<QuestionContainerElements::radChoice>(&panel, "radChoice", 1)->setChecked(true);
                    }) },
        },
        quiz, student);
}

// Each question is paired with a typed answer further down that leads to one particular result.
// Change a correct answer here and its typed text there together, or the panel no longer shows
// what its note says.
QWidget* MakeReviewTypedPage()
{
    auto quiz = std::make_shared<Quiz>();
    auto student = quiz->AddStudent();

    auto exact = AddQuestion(
        *quiz, questionRecord::kFillInTheBlank, QStringLiteral("The chemical symbol for gold is ____."), 1);
    // The typed answer is "au", so this panel also shows that a difference in capitals is still
    // accepted.
    exact->TACorrectAnswer = QStringLiteral("Au");
    exact->moreCorrectAnswers = QStringList { QStringLiteral("gold") };
    auto differently = AddQuestion(
        *quiz, questionRecord::kFillInTheBlank, QStringLiteral("Name the metal with the symbol Au."), 1);
    // "Gold." is typed, one character more than the correct answer and so within the two slips.
    differently->TACorrectAnswer = QStringLiteral("Gold");
    differently->TAAnswerType = 2; // two typing slips allowed
    auto wrong = AddQuestion(
        *quiz, questionRecord::kFillInTheBlank, QStringLiteral("The chemical symbol for silver is ____."), 1);
    wrong->TACorrectAnswer = QStringLiteral("Ag");
    wrong->wrongAnswerExplanation = QStringLiteral("Silver is Ag, from the Latin argentum.");
    auto twoLines = AddQuestion(*quiz, questionRecord::kFillInTheBlank,
        QStringLiteral("Describe in a phrase where the energy in food comes from."), 2);
    // This answer and the one typed for it are both long, so that they cannot share a line.
    twoLines->TACorrectAnswer = QStringLiteral("from the light of the sun, stored by plants as sugar");

    auto numericRight
        = AddQuestion(*quiz, questionRecord::kNumeric, QStringLiteral("What is 3.5 times 4?"), 2);
    numericRight->NumericCorrectAnswer = 14;
    // The typed 14.05 is 0.05 away from 14, inside the 0.1 allowed.
    numericRight->NumericFullAllow = 0.1;
    auto numericWrong
        = AddQuestion(*quiz, questionRecord::kNumeric, QStringLiteral("What is 2 to the power 10?"), 2);
    // No tolerance is set here, and the typed 1000 is 24 away from the answer.
    numericWrong->NumericCorrectAnswer = 1024;

    auto capitals = AddQuestion(
        *quiz, questionRecord::kMatching, QStringLiteral("Match each country with its capital."), 3);
    // Items in the same position form the correct pairs, and matchRows relies on these positions:
    // 0 is Paris, 1 Rome, 2 Madrid.
    capitals->matches
        = QStringList { QStringLiteral("France"), QStringLiteral("Italy"), QStringLiteral("Spain") };
    capitals->matches2
        = QStringList { QStringLiteral("Paris"), QStringLiteral("Rome"), QStringLiteral("Madrid") };
    capitals->wrongAnswerExplanation = QStringLiteral("Rome is the capital of Italy, Madrid of Spain.");

    // An essay gets no correct answer, so its panel shows only what was written.
    auto essay
        = AddQuestion(*quiz, questionRecord::kEssay, QStringLiteral("Explain why the seasons change."), 5);

    // Sets the popups by item, whatever order the panel lists them in. The order holds item
    // positions as shown, and the added 1 steps over the popup's first entry, which is not an
    // item. With the order 2, 0, 1, item 0 is at position 1 and becomes entry 2, while item 2
    // becomes entry 1.
    auto matchRows = [](QuestionContainer& panel) {
        const QList<int32_t>& order = panel.mMatchRandomOrder;
        Named<QuestionContainerElements::popMatch>(&panel, "popMatch", 0)
            ->setCurrentIndex(order.indexOf(0) + 1); // right
        // Italy gets Madrid, which belongs to Spain. Spain's own popup is not touched, so the
        // panel has one right, one wrong and one unanswered row.
        Named<QuestionContainerElements::popMatch>(&panel, "popMatch", 1)
            ->setCurrentIndex(order.indexOf(2) + 1); // wrong; row 2 left empty
    };
    // All panels share one student record. The hooks run one after the other, each saving the
    // answer of its own panel before the next panel is built.
    return GalleryQuestions::StackPanels(QStringLiteral("graded review of typed answers"),
        {
            { exact, QStringLiteral("Fill in, right as typed"),
                answerAndReview(student, type(QStringLiteral("au"))) },
            { differently, QStringLiteral("Fill in, right with a slip: the accepted form in italics"),
                answerAndReview(student, type(QStringLiteral("Gold."))) },
            { wrong,
                QStringLiteral("Fill in, wrong: struck through, the answer in red, the explanation below"),
                answerAndReview(student, type(QStringLiteral("Si"))) },
            { twoLines, QStringLiteral("Too long for one line: the correct answer on a second line"),
                answerAndReview(
                    student, type(QStringLiteral("the food we eat and the water we drink every day"))) },
            { numericRight, QStringLiteral("Numeric, right within the tolerance"),
                answerAndReview(student, type(QStringLiteral("14.05"))) },
            { numericWrong, QStringLiteral("Numeric, wrong"),
                answerAndReview(student, type(QStringLiteral("1000"))) },
            { capitals, QStringLiteral("Matching: right, wrong and unanswered rows"),
                answerAndReview(student, matchRows) },
            { essay, QStringLiteral("Essay: read-only on grey"),
                answerAndReview(student,
                    [](QuestionContainer& panel) {
                        // The essay has a text area of its own, found by name, so type() with its
                        // single answer field is not used here.
                        Named<TextArea>(&panel, "fldEssay")
                            ->SetText(QStringLiteral("The Earth's axis is tilted, so each hemisphere leans "
                                                     "toward the Sun for half of the year."));
                    }) },
        },
        quiz, student);
}
