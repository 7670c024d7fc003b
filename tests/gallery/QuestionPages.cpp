// The question panels as a student sees them on the test page: every question type in answer
// mode, with ordinary and long texts, at the design width and at other page widths.
#include "Gallery.h"
#include "questions/questionRecord.h"
#include "questionview/QuestionContainer.h"
#include "quiz/Quiz.h"
#include "streams/BoxedArrays.h"
#include "students/studentRecord.h"
#include "styledtext/FormattedText.h"
#include "styledtext/FormattedTextRun.h"
#include "ui/ControlOpening.h"
#include "ui/PagePalette.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace {

// The page's left margin and the gap above each panel's note.
constexpr int kPageLeft = 20;
// Distance from the top of a note to the top of the panel under it.
constexpr int kNoteHeight = 18;

// Keeps the page's quiz for as long as the page lives.
class QuizKeeper : public QObject
{
public:
    // Being a child of the page, the keeper is deleted with it, and that drops its reference to
    // the quiz.
    QuizKeeper(std::shared_ptr<Quiz> quiz, QObject* page)
        : QObject(page)
        , myQuiz(std::move(quiz))
    { }

private:
    // Held only for ownership; nothing reads it.
    std::shared_ptr<Quiz> myQuiz;
};

// Returns a page without a parent and without a size: the height is known only once StackPanels
// has placed the last panel.
QWidget* whitePage(const QString& title)
{
    auto* page = new QWidget;
    page->setWindowTitle(QStringLiteral("Gallery: ") + title);
    // The white test page, in its own colours whatever the desktop's, as the test window has it.
    page->setAutoFillBackground(true);
    PagePalette::Apply(page);
    return page;
}

// Builds a styled text from pieces of words, each with a style number, in reading order. The
// numbers are bits and can be added: 5 is 1 + 4, bold and red.
std::shared_ptr<FormattedText> styledRuns(const QList<std::pair<QString, int>>& runs)
{
    // 1 bold, 2 italic, 4 red, 8 larger.
    auto text = std::make_shared<FormattedText>();
    for (const auto& [words, style] : runs) {
        auto run = std::make_shared<FormattedTextRun>(words);
        run->Bold = style & 1;
        run->Italic = style & 2;
        // Colour and size are set only when asked for, so other runs keep the defaults of
        // FormattedTextRun.
        if (style & 4)
            run->TextColor = QColor(0xB0, 0x10, 0x10);
        if (style & 8)
            run->TextSize = 18;
        text->StyleRuns().append(run);
    }
    return text;
}

} // namespace

namespace GalleryQuestions {

// Sets just the fields that all question types share. The caller fills in choices, matches or
// correct answers through the returned pointer, before the question goes to StackPanels.
std::shared_ptr<questionRecord> AddQuestion(Quiz& quiz, int32_t type, const QString& text, double points)
{
    auto question = quiz.AddQuestion();
    question->questionType = type;
    question->question = text;
    question->pointValue = points;
    return question;
}

// Puts a note and a panel on the page for each sample, from top to bottom, then sizes the page to
// fit. The samples must be complete and any preset answers already stored in the student, since
// the panels are initialised here. An empty list gives a page with no panels.
QWidget* StackPanels(const QString& title, const QList<PanelSample>& samples,
    const std::shared_ptr<Quiz>& quiz, const std::shared_ptr<studentRecord>& student, int panelWidth)
{
    QWidget* page = whitePage(title);
    int top = 10;
    int number = 1;
    for (const PanelSample& sample : samples) {
        // With top at 10 and a panel 100 high, the note is at 10, the panel at 28 and the next
        // note at 28 + 100 + 6 = 134.
        Note(page, kPageLeft, top, panelWidth, sample.note);
        top += kNoteHeight;
        auto* panel = new QuestionContainer(page);
        panel->move(kPageLeft, top);
        // A width of zero or less means the common panelWidth.
        panel->SetWidth(sample.width > 0 ? sample.width : panelWidth);
        // The number shown counts the samples from 1 and has nothing to do with the question's
        // index, so a question listed twice gets two numbers.
        panel->Initialize(number++, sample.question, student);
        // An empty function is skipped, as calling one would throw. The hook runs after Initialize
        // because it works on the controls of a finished panel.
        if (sample.prepare)
            sample.prepare(*panel);
        // The height is read only now, so that whatever Initialize and the hook did to it counts
        // for the position of the next panel.
        top += panel->height() + 6;
    }
    // The page must hold the widest panel, not just the common width: with one sample of 760 and
    // the others narrower, the page is 20 + 760 + 20 = 800 wide.
    int widest = panelWidth;
    for (const PanelSample& sample : samples)
        widest = std::max(widest, sample.width);
    page->setFixedSize(kPageLeft * 2 + widest, top + 10);
    // The questions point to their quiz: it lives as long as the page.
    new QuizKeeper(quiz, page);
    OpenControls(page);
    return page;
}

} // namespace GalleryQuestions

using GalleryQuestions::AddQuestion;

// Stores answers for some of the questions before any panel exists, so the panels come up with
// them already chosen.
QWidget* MakeQuestionChoicesPage()
{
    auto quiz = std::make_shared<Quiz>();
    // Switched off here but on in MakeQuestionLongPage, where a note tells the viewer to expect
    // shuffled choices.
    quiz->MCRandom = false;
    auto student = quiz->AddStudent();

    auto capital = AddQuestion(
        *quiz, questionRecord::kMultipleChoice, QStringLiteral("Which city is the capital of France?"), 2);
    // Adding to numChoices() + 1 appends: the cities get the numbers 1 to 4 in list order. The
    // answer stored below refers to these numbers, so a city put before Paris would change what is
    // preset.
    for (const char* city : { "Paris", "Lyon", "Marseille", "Nice" })
        capital->SetChoice(capital->numChoices() + 1, QString::fromLatin1(city));
    student->SetMCAnswerGiven(capital->index, 1);

    auto styled
        = AddQuestion(*quiz, questionRecord::kMultipleChoice, QStringLiteral("Which formula is water?"), 1);
    styled->SetChoice(1, QStringLiteral("H2O"));
    styled->SetChoice(2, QStringLiteral("CO2"));
    styled->SetChoice(3, QStringLiteral("NaCl"));
    // Styled versions are given for choices 1 and 2 only. Choice 3 keeps its plain text, so one
    // panel shows both kinds. Here "H" is bold, "2" italic and "water" bold and red.
    styled->SetStyledChoice(1,
        styledRuns({ { QStringLiteral("H"), 1 }, { QStringLiteral("2"), 2 },
            { QStringLiteral("O, the molecule of "), 0 }, { QStringLiteral("water"), 5 } }));
    styled->SetStyledChoice(2,
        styledRuns({ { QStringLiteral("CO"), 1 }, { QStringLiteral("2"), 2 },
            { QStringLiteral(" (carbon dioxide)"), 2 } }));

    auto trueFalse = AddQuestion(*quiz, questionRecord::kTrueFalse,
        QStringLiteral("Water boils at 100 degrees Celsius at sea level."), 1);
    // The answer is a number, not a bool: 2 is False, as the note for this panel says.
    student->SetTrueFalseAnswer(trueFalse->index, 2);

    auto gases = AddQuestion(*quiz, questionRecord::kMultipleSelect,
        QStringLiteral("Which gases do green plants take in or give off?"), 3);
    for (const char* gas : { "Oxygen", "Helium", "Carbon dioxide", "Neon" })
        gases->SetChoice(gases->numChoices() + 1, QString::fromLatin1(gas));
    // Choice numbers again: oxygen and carbon dioxide are correct, while the student has stored
    // oxygen and helium.
    gases->MSCorrectAnswers = { 1, 3 };
    auto chosen = std::make_shared<integerArray>();
    chosen->integers = { 1, 2 };
    student->SetMSAnswerGiven(gases->index, chosen);

    // Survey options go into their own list instead of through SetChoice, and the question carries
    // no points.
    auto survey
        = AddQuestion(*quiz, questionRecord::kSurvey, QStringLiteral("How did you find this unit?"), 0);
    survey->SurveyChoices = QStringList { QStringLiteral("Too easy"), QStringLiteral("About right"),
        QStringLiteral("Too hard") };

    // The empty braces stand for an empty hook, so StackPanels leaves these panels as Initialize
    // made them.
    return GalleryQuestions::StackPanels(QStringLiteral("question choices"),
        {
            { capital, QStringLiteral("Multiple choice, the stored answer (Paris) preset"), {} },
            { styled, QStringLiteral("Multiple choice with styled choices: pictures beside bare buttons"),
                {} },
            { trueFalse, QStringLiteral("True/false, stored False"), {} },
            { gases, QStringLiteral("Multiple select, two choices stored"), {} },
            { survey, QStringLiteral("Survey: numbered from 1, never shuffled"), {} },
        },
        quiz, student);
}

// Mixes answered and unanswered questions: the gold, essay and capitals questions have something
// stored, the other two show their empty state.
QWidget* MakeQuestionTypedPage()
{
    auto quiz = std::make_shared<Quiz>();
    auto student = quiz->AddStudent();

    auto gold = AddQuestion(
        *quiz, questionRecord::kFillInTheBlank, QStringLiteral("The chemical symbol for gold is ____."), 1);
    student->SetTAAnswerGiven(gold->index, QStringLiteral("Au"));

    auto product = AddQuestion(*quiz, questionRecord::kNumeric, QStringLiteral("What is 3.5 times 4?"), 2);

    auto essay = AddQuestion(*quiz, questionRecord::kEssay,
        QStringLiteral("Explain in a few sentences why the seasons change."), 5);
    // The double line break puts an empty line into the stored answer, so the text area has to
    // show paragraphs as well as wrapped lines.
    student->SetTGAnswerGiven(essay->index,
        QStringLiteral("The Earth's axis is tilted, so for half of the year one hemisphere leans toward the "
                       "Sun and gets more direct light and longer days.\n\nThe other half of the year it "
                       "leans away."));

    auto oneLine = AddQuestion(
        *quiz, questionRecord::kEssay, QStringLiteral("In one line: what did you find hardest?"), 1);
    oneLine->essayIsSingleLine = true;

    auto capitals = AddQuestion(
        *quiz, questionRecord::kMatching, QStringLiteral("Match each country with its capital."), 4);
    // The two lists belong together by position: France goes with Paris, Italy with Rome. Keep
    // them the same length and in the same order when adding a pair.
    capitals->matches = QStringList { QStringLiteral("France"), QStringLiteral("Italy"),
        QStringLiteral("Spain"), QStringLiteral("Portugal") };
    capitals->matches2 = QStringList { QStringLiteral("Paris"), QStringLiteral("Rome"),
        QStringLiteral("Madrid"), QStringLiteral("Lisbon") };
    // Positions in matching count from 0, unlike choice numbers, which start at 1. Only two
    // answers are stored for the four rows, so used and unused letters appear side by side.
    student->SetMTAnswerGiven(capitals->index, 0, 0);
    student->SetMTAnswerGiven(capitals->index, 1, 2);

    return GalleryQuestions::StackPanels(QStringLiteral("typed answers and matching"),
        {
            { gold, QStringLiteral("Fill in the blank, stored answer preset"), {} },
            { product, QStringLiteral("Numeric, not answered yet"), {} },
            { essay, QStringLiteral("Essay in its 240-pixel area"), {} },
            { oneLine, QStringLiteral("Essay marked single-line"), {} },
            { capitals,
                QStringLiteral(
                    "Matching: right column shuffled under letters; used letters greyed and italic"),
                {} },
        },
        quiz, student);
}

// Nothing is stored for the student here; the page is about wrapping and row heights alone.
QWidget* MakeQuestionLongPage()
{
    auto quiz = std::make_shared<Quiz>();
    quiz->MCRandom = true;
    auto student = quiz->AddStudent();

    auto longChoices = AddQuestion(*quiz, questionRecord::kMultipleChoice,
        QStringLiteral("Which statement about photosynthesis is correct?"), 2);
    longChoices->SetChoice(1, GallerySamples::LongSentence());
    longChoices->SetChoice(2,
        QStringLiteral("Plants take in oxygen and give off carbon dioxide during the day, and do the "
                       "opposite at night, when there is no light to drive the reactions in the leaves."));
    longChoices->SetChoice(3, QStringLiteral("Short choice"));
    // Qt's buttons take a single ampersand in their text as the mark of a shortcut key and do not
    // draw it, so this choice shows whether it is kept.
    longChoices->SetChoice(4, QStringLiteral("Salt & pepper: an ampersand is shown as it is"));

    auto longMatching = AddQuestion(
        *quiz, questionRecord::kMatching, QStringLiteral("Match each process with what it does."), 3);
    // The middle pair is long on both sides, the first mainly on the right, so a row's height
    // cannot be taken from one column alone.
    longMatching->matches = QStringList { QStringLiteral("Photosynthesis"),
        QStringLiteral("Cellular respiration in the mitochondria of plant and animal cells"),
        QStringLiteral("Transpiration") };
    longMatching->matches2 = QStringList { QStringLiteral(
                                               "Turns light, water and carbon dioxide into sugar and oxygen"),
        QStringLiteral("Releases the energy stored in sugar, giving off carbon dioxide and water as the cell "
                       "breaks the sugar down step by step"),
        QStringLiteral("Water evaporating from the leaves") };

    auto narrowSurvey = AddQuestion(*quiz, questionRecord::kSurvey, QStringLiteral("How sure are you?"), 0);
    narrowSurvey->SurveyChoices = QStringList { QStringLiteral("Very sure, I checked every answer twice"),
        QStringLiteral("Fairly sure"), QStringLiteral("Not sure at all") };

    // The last two samples give a width of their own, which needs the empty hook before it because
    // the fields are filled by position. The longChoices question appears twice, as numbers 1 and
    // 4, to compare two widths.
    return GalleryQuestions::StackPanels(QStringLiteral("long texts"),
        {
            { longChoices, QStringLiteral("Long choices wrap; the rows grow (choices shuffled)"), {} },
            { longMatching, QStringLiteral("Long matching items wrap in both columns"), {} },
            { narrowSurvey, QStringLiteral("A page 520 wide: the rows narrow with it"), {}, 520 },
            { longChoices, QStringLiteral("The same choices on a page 760 wide"), {}, 760 },
        },
        quiz, student);
}
