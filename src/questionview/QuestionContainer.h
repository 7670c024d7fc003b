#pragma once

#include "util/CooperativeSteps.h"
#include "util/LocalizedText.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>

class CPEditFieldBig;
class CPStaticTextBig;
class Canvas;
class FormattedText;
class PagePanel;
class PanelMeasures;
class QFontMetricsF;
class QPainter;
class StaticText;
class TextArea;
class questionRecord;
class studentRecord;

namespace QuestionContainerElements {
class radChoice;
class chkChoice;
class popMatch;
class lblMatch;
class lblMatchList;
class canMCChoice;
class canMSChoice;
class canMatchCorrect;
class canAnsChoice;
} // namespace QuestionContainerElements

// One question of a local-network quiz on the test page: its number badge, its question text with
// the point value, its media panels and the answer controls of its type, preset from the student
// record. The answer stays in the controls until SaveAnswer copies it into a student record;
// IsUnanswered tells whether it is still missing; after grading, InitializeAnswer turns the panel
// into a read-only review with marks, correct answers and the wrong-answer explanation.
//
// The panel is laid out for the width it has when Initialize runs (640 by design; SetWidth widens
// or narrows the controls locked to its right edge) and has its final height when Initialize
// returns. Its answer fields report focus, keys and text changes to the test window that holds it
// (QuestionPanelHost); anywhere else those reports go nowhere.
//
// Question texts, choices and explanations from the quiz are always shown as plain text.
class QuestionContainer : public QWidget
{
    Q_OBJECT

public:
    explicit QuestionContainer(QWidget* parent = nullptr);
    ~QuestionContainer() override;

    static constexpr int32_t kDesignWidth = 640;
    static constexpr int32_t kDesignHeight = 200;
    // The pages of PagePanel1: choices, multiple select, one-line answer, essay, matching, review
    // of a typed answer, review of choices, a question of a kind the program does not know (a
    // note and nothing to answer with).
    static constexpr int32_t kChoicesPage = 0;
    static constexpr int32_t kMultipleSelectPage = 1;
    static constexpr int32_t kOneLinePage = 2;
    static constexpr int32_t kEssayPage = 3;
    static constexpr int32_t kMatchingPage = 4;
    static constexpr int32_t kTypedReviewPage = 5;
    static constexpr int32_t kChoiceReviewPage = 6;
    static constexpr int32_t kUnknownTypePage = 7;
    static constexpr int32_t kPageCount = 8;
    // PagePanel1's design place on the 640-wide panel; the controls of its pages are designed in
    // panel coordinates.
    static constexpr int32_t kPagePanelDesignLeft = 56;
    static constexpr int32_t kPagePanelDesignTop = 90;
    static constexpr int32_t kPagePanelDesignWidth = 568;

    // --- Properties ---
    // The number on the badge: the question's position on the page, from 1.
    int32_t mQuestionNumber = 0;
    std::shared_ptr<questionRecord> mQuestion;
    // The choice number (from 1) shown in each display row of a multiple-choice or
    // multiple-select question; shuffled when the quiz shuffles its choices. An order set before
    // Initialize (each choice once) is kept: a question shown again keeps the order it had.
    QList<int32_t> mChoiceRandomOrder;
    // The question's media panels (MovieContainer or ResourceContainer), in attachment order.
    QList<QWidget*> resources;
    // The right-column entry (index into matches2, from 0) listed under each letter of a
    // matching question; always shuffled, unless an order was set before Initialize, as for the
    // choices.
    QList<int32_t> mMatchRandomOrder;
    // The text of fldAnswer as last reported to the word bank.
    QString prevFldAnswerText;
    // True once the matching rows are built: from then on every change of a letter re-marks the
    // used entries.
    bool DoUpdateMatchUsage = false;
    // -1 while the panel stands in its place on the page; otherwise the page position of a panel
    // that the test window parked outside its coordinate range.
    int32_t DestinationTop = -1;

    // Places a control (the panel's own, or an element of its control arrays) made on a page of PagePanel1 at
    // its design place, given in panel coordinates for the design's 640-wide panel; locked to the right edge,
    // it keeps its design distance to that edge however wide the page is.
    static void PlaceOnPage(
        QWidget* control, int32_t left, int32_t top, int32_t width, int32_t height, bool lockedRight);
    // Sets the panel's width as the test window does before Initialize: the controls locked to
    // the right edge follow at once, shown or not.
    void SetWidth(int32_t width);
    // Draws the pictures of the panel's texts now rather than when the panel is first painted:
    // for a panel on the screen the page opens with, whose pictures would otherwise all be drawn
    // in one paint.
    void MakePictures();

    // Makes a panel with the controls of every page, polishes it and lets it go: the program's
    // first use of each kind of control the panels make, done ahead of a page that needs them.
    static void PrepareEveryKindOfControl();

    // Shows the question as number `number` on the page, preset from the student's record:
    // the question text, the media panels and the answer controls, in that order.
    void Initialize(
        int32_t number, std::shared_ptr<questionRecord> question, std::shared_ptr<studentRecord> student);
    // The same work in steps, giving other work a turn after each attachment, choice, row and
    // letter, for the test page's loader to interleave. The panel must outlive the steps.
    CooperativeSteps InitializeSteps(
        int32_t number, std::shared_ptr<questionRecord> question, std::shared_ptr<studentRecord> student);

    // The height Initialize would give a panel of this one's width for the question, told without
    // making the question's controls: its text measured as LoadQuestionField measures it, its
    // rows as LoadAnswerFields does, on this panel's own first controls of each page (made here
    // on first use) as samples of the page's fonts and style. Draws the choices' and right
    // column's orders as Initialize would where the lists given are not such orders, in the same
    // turn of the shared random source, and leaves them there. -1, drawing nothing, for a
    // question it cannot tell (attachments, a text whose picture cannot be made, very many
    // rows): a panel made for it tells.
    int32_t MeasuredHeight(
        const questionRecord& question, QList<int32_t>& choiceOrder, QList<int32_t>& matchOrder);
    // An estimate of that height, told in a small part of MeasuredHeight's time and for every
    // question: the same parts measured the same way, but each text's width taken as the sum of
    // its characters' advances (no word shaped) and the lines Qt wraps a caption on counted by
    // those sums, a text too large to be a picture as if it were one, any number of rows, and
    // kEstimatedMediaHeight for each attachment. Draws the orders as MeasuredHeight does, for
    // every question with choices or pairs.
    int32_t EstimatedHeight(
        const questionRecord& question, QList<int32_t>& choiceOrder, QList<int32_t>& matchOrder);
    static constexpr int32_t kEstimatedMediaHeight = 200;
    // Lets go of part of what MeasuredHeight and EstimatedHeight remember of the questions
    // measured: a panel that measured a long page is let go of after such steps, each about a
    // millisecond, until this is true.
    bool ForgetSomeMeasures();

    // Copies the answer as the controls show it into the student's record, mapping display rows
    // back to choice numbers and right-column entries. Writes nothing for an unknown type, and
    // for a multiple-choice or survey question with no row selected.
    void SaveAnswer(studentRecord& student);
    // Whether the question still lacks an answer (false for an unknown type).
    bool IsUnanswered() const;

    // The same two for a question whose panel is not made: what a panel preset from the student's
    // record would tell and save (the chosen choices of a multiple-select question in the order
    // of choiceOrder, the display order its panel had; in choice order without one).
    static bool StoredAnswerMissing(const questionRecord& question, studentRecord& student);
    static void SaveStoredAnswer(
        const questionRecord& question, studentRecord& student, const QList<int32_t>& choiceOrder);
    // Whether a movie or sound of the panel's attachments is playing.
    bool PlaysMedia() const;
    // Redraws the panel read-only as the graded review of its answer, read from its controls:
    // a mark beside every choice, the typed answer boxed (struck through with the correct answer
    // beside it when wrong), matching letters boxed with the right letter, an essay greyed; then
    // the wrong-answer explanation when the student's record does not count the question as
    // correct (teacher overrides included). Stops the movies first and sets the panel's height,
    // except when a picture of a typed or matching review cannot be made: the review then ends
    // where it is, silently, and the panel keeps its height.
    void InitializeAnswer(studentRecord& student);
    // Stops every movie of the panel's media panels.
    void StopMovies();

    // --- Controls ---
    // The page panel the choice elements place themselves on.
    PagePanel* PagePanel1() const { return myPagePanel1; }
    // The typed answer field: the test window's word bank checks the words in use against it.
    CPEditFieldBig* fldAnswer() const { return myFldAnswer; }

    // --- Texts ---
    // The point value after the question text: "(%x points)", "(%x points per correct choice)"
    // and "(%x points per match)".
    static const LocalizedText::Text kQuestionContainer_PointValue;
    static const LocalizedText::Text kQuestionContainer_PointValueMS;
    static const LocalizedText::Text kQuestionContainer_PointValueMT;
    // The panel's name for a screen reader: its number and the question's text as plain text.
    static const LocalizedText::Text kQuestionContainer_AccessibleName;
    // The note in place of the answers of a question of a kind the program does not know.
    static const LocalizedText::Text kQuestionContainer_CannotShow;

    // The panel's name for a screen reader ("Question 3: " and the text it shows), also for a
    // question whose panel is not made.
    static QString AccessibleNameOf(int32_t number, const QString& shownText);
    static QString AccessibleNameOf(int32_t number, const questionRecord& question);

    // The text that follows the question: a blank and the point value of the question's type
    // under the quiz's point display setting, or "" when none is shown (also for a value per
    // match or per correct choice of a question that has no pairs or no correct choices).
    static QString PointValueSuffix(const questionRecord& question);

    // The number badge's right edge on the panel, its design width, the room it keeps on either
    // side of its number, and the least it leaves of the page's margin at its left when a long
    // number widens it.
    static constexpr int32_t kBadgeRight = 52;
    static constexpr int32_t kBadgeDesignWidth = 32;
    static constexpr int32_t kBadgePadding = 5;
    static constexpr int32_t kBadgeLeast = 2;

    // Where the badge draws its number (the left end of the baseline), centred on a canvas of
    // the given size by the text's measured width and the font's ascent.
    static QPoint BadgeNumberOrigin(const QFontMetricsF& metrics, const QString& text, const QSize& canvas);

public slots:
    void canQuestionNumber_Paint(QPainter* g);
    void canQuestionNumber_Open();
    void radChoice_GotFocus(QuestionContainerElements::radChoice* element);
    void chkChoice_GotFocus(QuestionContainerElements::chkChoice* element);
    // True when the key scrolled the page and so must not reach the field.
    bool fldAnswer_KeyDown(const QString& key);
    void fldAnswer_GotFocus();
    void fldAnswer_TextChange();
    void fldEssay_GotFocus();
    bool fldEssay_KeyDown(const QString& key);
    bool fldEssay_MouseWheel(int32_t x, int32_t y, int32_t deltaX, int32_t deltaY);
    void popMatch_GotFocus(QuestionContainerElements::popMatch* element);
    void popMatch_Change(QuestionContainerElements::popMatch* element);

protected:
    bool event(QEvent* event) override;
    // The question text with its point value, drawn into canQuestion's picture (or shown in
    // lblQuestion when the picture cannot be made); moves PagePanel1 below it.
    virtual void LoadQuestionField();
    // The answer controls of the question's type, preset from the student's record; sets the
    // heights of PagePanel1 and of the panel.
    virtual CooperativeSteps LoadAnswerFields(std::shared_ptr<studentRecord> student);
    virtual CooperativeSteps LoadMCAnswerField(std::shared_ptr<studentRecord> student);
    virtual CooperativeSteps LoadTFAnswerField(std::shared_ptr<studentRecord> student);
    // The media panels of the question's attachments, stacked from PagePanel1's top, which
    // moves down below them.
    virtual CooperativeSteps LoadResources();
    // A media panel's height changed from previousHeight once it stood (its movie opened): what
    // stands below it moves, the panel grows or shrinks by as much, and the test window is told.
    void MediaPanelResized(QWidget* media, int32_t previousHeight);
    virtual CooperativeSteps LoadMSAnswerField(std::shared_ptr<studentRecord> student);
    virtual CooperativeSteps LoadMTAnswerField(std::shared_ptr<studentRecord> student);
    // Greys and italicises every right-column entry whose letter is chosen in some row.
    virtual void UpdateMatchUsed();
    virtual CooperativeSteps LoadSVAnswerField(std::shared_ptr<studentRecord> student);

private:
    // Element `index` of a control array (from 0), or null beyond its last.
    QuestionContainerElements::radChoice* radChoice(int32_t index) const;
    QuestionContainerElements::chkChoice* chkChoice(int32_t index) const;
    QuestionContainerElements::popMatch* popMatch(int32_t index) const;
    QuestionContainerElements::lblMatch* lblMatch(int32_t index) const;
    QuestionContainerElements::lblMatchList* lblMatchList(int32_t index) const;
    QuestionContainerElements::canMatchCorrect* canMatchCorrect(int32_t index) const;

    friend class QuestionContainerElements::radChoice;
    friend class QuestionContainerElements::chkChoice;
    friend class QuestionContainerElements::popMatch;
    friend class QuestionContainerElements::lblMatch;
    friend class QuestionContainerElements::lblMatchList;
    friend class QuestionContainerElements::canMCChoice;
    friend class QuestionContainerElements::canMSChoice;
    friend class QuestionContainerElements::canMatchCorrect;
    friend class QuestionContainerElements::canAnsChoice;

    void CreateControls();
    // The badge as wide as its number needs, in a smaller font where the page's margin is too
    // narrow for it; and its picture at its width.
    void FitBadge();
    QImage BadgePicture() const;
    // Whether order holds each of the count numbers from first once.
    static bool IsOrderOf(const QList<int32_t>& order, int32_t first, int32_t count);
    // Makes the page's controls, the designed members of its control arrays among them, the first
    // time the page is asked for; returns the page.
    QWidget* MakePage(int32_t page);
    // Makes the page's controls when needed and shows it alone.
    void ShowPage(int32_t page);
    // The labels that only some panels need, made the first time they are asked for.
    StaticText* WrongAnswerExplanation();
    CPStaticTextBig* QuestionLabel();
    CooperativeSteps LoadChoiceRows(std::shared_ptr<studentRecord> student, bool multipleSelect);
    // The question's text as the panel shows it: the styled text (a copy) or the plain one, the
    // directional controls it leaves open closed, and the point value in its own order.
    static std::shared_ptr<FormattedText> ShownQuestionText(const questionRecord& question);
    // The same as a screen reader hears it: the characters of the text and the point value alone.
    static QString SpokenQuestionText(const questionRecord& question);
    // MeasuredHeight's and EstimatedHeight's parts, by the measures given: the whole height
    // without attachments, the top of the page panel below the question's text (-1 where the
    // text would not be a picture and the measures are exact), and the page panel's height for
    // the question's answers (-1 for very many rows, measured exactly).
    int32_t HeightBy(PanelMeasures& measures, const questionRecord& question, QList<int32_t>& choiceOrder,
        QList<int32_t>& matchOrder);
    int32_t MeasuredAnswersTop(PanelMeasures& measures, const questionRecord& question);
    int32_t MeasuredAnswersHeight(PanelMeasures& measures, const questionRecord& question,
        QList<int32_t>& choiceOrder, QList<int32_t>& matchOrder);
    int32_t MeasuredOneLinePage(PanelMeasures& measures);
    int32_t MeasuredChoiceRows(
        PanelMeasures& measures, const questionRecord& question, QList<int32_t>& order, bool multipleSelect);
    int32_t MeasuredMatchingRows(
        PanelMeasures& measures, const questionRecord& question, QList<int32_t>& order);
    // The orders LoadAnswerFields draws where none is given.
    static void DrawChoiceOrder(const questionRecord& question, QList<int32_t>& order);
    static void DrawMatchOrder(int32_t pairs, QList<int32_t>& order);
    // Fills a letter popup with the empty item and the letters of `count` right-column entries.
    CooperativeSteps PopulateMatchPopup(QuestionContainerElements::popMatch* popup, int32_t count);

    // --- The graded review ---
    // One review row, 556 pixels wide: the row's text from x 20 wrapped at 536 and its mark at
    // the left; none when no picture can be had. type 1 or 8 takes the radio marks, 6 the
    // check-box marks; mark 0 plain, 1 chosen and wrong, 2 right and not chosen, 3 chosen and
    // right.
    QImage LoadAnswerChoice(const FormattedText& text, int32_t type, int32_t mark);
    void ReviewChoices(bool multipleSelect);
    void ReviewTrueFalse();
    void ReviewSurvey();
    // Adds one review row below the rows placed so far, named for a reader by what it shows in
    // words: offset grows by its height and the gap.
    void PlaceReviewRow(const QImage& picture, const QString& spoken, int32_t& offset);
    // The typed and matching reviews; false when a picture could not be made.
    bool ReviewFillIn(studentRecord& student);
    bool ReviewNumeric(studentRecord& student);
    void ReviewEssay();
    bool ReviewMatching();

    // What a measuring panel remembers from one question to the next; made by MeasuredHeight and
    // EstimatedHeight.
    std::unique_ptr<PanelMeasures> myMeasures;
    std::unique_ptr<PanelMeasures> myEstimates;
    Canvas* myCanQuestionNumber = nullptr;
    Canvas* myCanQuestion = nullptr;
    PagePanel* myPagePanel1 = nullptr;
    CPEditFieldBig* myFldAnswer = nullptr;
    TextArea* myFldEssay = nullptr;
    Canvas* myCanAnswer = nullptr;
    StaticText* myLblWrongAnswerExplanation = nullptr;
    CPStaticTextBig* myLblQuestion = nullptr;
    CPStaticTextBig* myLblCannotShow = nullptr;

    QList<QuestionContainerElements::radChoice*> myRadChoice;
    QList<QuestionContainerElements::chkChoice*> myChkChoice;
    QList<QuestionContainerElements::popMatch*> myPopMatch;
    QList<QuestionContainerElements::lblMatch*> myLblMatch;
    QList<QuestionContainerElements::lblMatchList*> myLblMatchList;
    QList<QuestionContainerElements::canMCChoice*> myCanMCChoice;
    QList<QuestionContainerElements::canMSChoice*> myCanMSChoice;
    QList<QuestionContainerElements::canMatchCorrect*> myCanMatchCorrect;
    QList<QuestionContainerElements::canAnsChoice*> myCanAnsChoice;
};
