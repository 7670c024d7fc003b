/*
 * Builds question panels without showing a window and checks what the question types have in
 * common: the frame, the page chosen for the answers, the number badge, focus, keys, and building
 * in steps. Most tests add a question to the fixture's quiz, store an answer for the student where
 * one is needed, and let Build set the width before it initialises the panel. A review comes from
 * calling InitializeAnswer on a panel already initialised. Tests about the test window make a
 * RecordingHost the panel's parent instead and compare the calls it recorded, in order.
 */
#include "PanelTestSupport.h"
#include "platform/RuntimeException.h"
#include "questionview/QuestionContainerElements.h"
#include "support/DesktopFonts.h"
#include "support/EveryQuestionType.h"
#include "support/Named.h"
#include "ui/BundleResources.h"
#include "ui/CPEditFieldBig.h"
#include "ui/CPStaticText.h"
#include "ui/Canvas.h"
#include "ui/ControlText.h"
#include "ui/PagePanel.h"
#include "ui/StaticText.h"
#include "ui/TextArea.h"
#include "util/Val.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

namespace {

// The controls of one page of PagePanel1 (-1: on the panel itself), as the panel makes them when
// its question shows that page: name, design place on the 640-wide panel, whether it follows the
// panel's right edge, and whether it starts hidden.
struct DesignedControl
{
    // The Qt object name, by which findChild looks the control up; an element of a control array
    // carries its index, as in radChoice_0.
    const char* name;
    // In the panel's coordinates, although the control is a child of its page; the test subtracts
    // the page's corner (56, 90) before comparing, so { 60, 94 } becomes (4, 4).
    QRect place;
    // When set, the width takes the whole difference between the panel's width and 640; the left
    // edge stays where it is in either case.
    bool lockedRight;
    // Compared with isHidden(), which is about a control hidden on its own account, so it can be
    // checked on a panel that is not on screen.
    bool hidden;
};

// A question showing each page with its designed controls untouched: no choices, entries or pairs
// (the page stays at four pixels), a short typed answer, a review without rows of its own.
struct PageCase
{
    // Goes into the failure trace together with the panel's width.
    const char* label;
    int32_t type;
    // InitializeAnswer is called after Build for these cases, so page names the review's page and
    // not the one the student answered on.
    bool reviewed;
    int page;
    QList<DesignedControl> controls;
};

// The list is built at the first call and kept, so the loop over the designs and the later search
// for pages without a case read the same data. A new page needs an entry here, or the search
// reports its number.
const QList<PageCase>& pageCases()
{
    // Widths are those at 640, where a control locked to the right such as radChoice_0 runs from
    // 60 to 620. The same control is expected to be 720 wide on a panel of 800 and 440 wide on one
    // of 520.
    static const QList<PageCase> cases {
        { "choices", questionRecord::kMultipleChoice, false, QuestionContainer::kChoicesPage,
            { { "radChoice_0", { 60, 94, 560, 20 }, true, false },
                { "canMCChoice_0", { 80, 114, 100, 20 }, false, false } } },
        { "multiple select", questionRecord::kMultipleSelect, false, QuestionContainer::kMultipleSelectPage,
            { { "chkChoice_0", { 60, 94, 560, 20 }, true, false },
                { "canMSChoice_0", { 80, 114, 100, 20 }, false, false } } },
        { "one line", questionRecord::kFillInTheBlank, false, QuestionContainer::kOneLinePage,
            { { "fldAnswer", { 60, 94, 264, 22 }, false, false } } },
        // The essay's area, made 96 high, takes its answering height as the question loads.
        { "essay", questionRecord::kEssay, false, QuestionContainer::kEssayPage,
            { { "fldEssay", { 60, 94, 560, 240 }, true, false } } },
        { "matching", questionRecord::kMatching, false, QuestionContainer::kMatchingPage,
            { { "popMatch_0", { 60, 94, 48, 18 }, false, false },
                { "lblMatch_0", { 116, 94, 173, 20 }, false, false },
                { "lblMatchList_0", { 316, 94, 300, 20 }, true, false },
                { "canMatchCorrect_0", { 59, 94, 48, 18 }, false, true } } },
        { "typed review", questionRecord::kNumeric, true, QuestionContainer::kTypedReviewPage,
            { { "canAnswer", { 60, 94, 560, 22 }, true, false } } },
        { "choice review", questionRecord::kMultipleChoice, true, QuestionContainer::kChoiceReviewPage,
            { { "canAnsChoice_0", { 60, 90, 556, 34 }, false, false } } },
        { "a kind not known", 0, false, QuestionContainer::kUnknownTypePage,
            { { "lblCannotShow", { 60, 94, 560, 20 }, true, false } } },
    };
    return cases;
}

// Hands the control a focus event directly. Qt gives real keyboard focus only inside an active
// window, which these tests do not have. No other control receives a matching focus out event.
void focusIn(QWidget* control)
{
    QFocusEvent event(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(control, &event);
}

// Adds nothing to PanelTest but its own suite name. GoogleTest makes a new fixture object for each
// test, so questions and answers stored in one test do not reach the next.
class QuestionContainerFrameTest : public PanelTest
{
};

// Pins the state before Initialize: the frame has its size and order, and no page has been made.
TEST_F(QuestionContainerFrameTest, ANewPanelHoldsOnlyItsFrame)
{
    // The design's own width, a wider one and a narrower one.
    for (int width : { 640, 800, 520 }) {
        SCOPED_TRACE(width);
        QuestionContainer panel;
        panel.SetWidth(width);
        EXPECT_EQ(panel.size(), QSize(width, 200));
        EXPECT_EQ(panel.PagePanel1()->PageCount(), QuestionContainer::kPageCount);
        EXPECT_EQ(panel.PagePanel1()->Value(), 0);
        // Negative on the narrow panel: 520 gives -120, which leaves canQuestion 440 wide and
        // PagePanel1 448. The badge keeps its 32 pixels at all three widths.
        const int grown = width - 640;
        EXPECT_EQ(InPanel(Named<Canvas>(&panel, "canQuestionNumber"), &panel), QRect(20, 10, 32, 24));
        EXPECT_EQ(InPanel(Named<Canvas>(&panel, "canQuestion"), &panel), QRect(56, 10, 560 + grown, 72));
        EXPECT_EQ(InPanel(panel.PagePanel1(), &panel), QRect(56, 90, 568 + grown, 100));
        // A later control lies above an earlier one: the panel's own children in the design order,
        // and nothing of any question type's answers yet.
        QStringList panelChildren;
        // children() also lists objects that are not widgets, so those are passed over. Qt keeps
        // child widgets in stacking order, lowest first, which is why the order of the names is
        // compared and not just their presence.
        for (QObject* child : panel.children())
            if (child->isWidgetType())
                panelChildren.append(child->objectName());
        EXPECT_EQ(panelChildren,
            (QStringList { QStringLiteral("canQuestionNumber"), QStringLiteral("canQuestion"),
                QStringLiteral("PagePanel1") }));
        // Value() is already 0 at this point, so a selected page number does not mean that the
        // page exists; HasPage has to be asked.
        for (int page = 0; page < QuestionContainer::kPageCount; ++page)
            EXPECT_FALSE(panel.PagePanel1()->HasPage(page)) << page;
    }
}

// Each round adds a fresh question to the same quiz, builds its panel, and compares the controls
// of the page shown, then the set of pages that were made.
TEST_F(QuestionContainerFrameTest, EachPageMakesItsControlsAtTheirDesignPlacesAndNoOtherPage)
{
    for (int width : { 640, 800, 520 }) {
        for (const PageCase& c : pageCases()) {
            SCOPED_TRACE(std::string(c.label) + " at " + std::to_string(width));
            auto question = AddQuestion(c.type);
            // The number is set for every case, which keeps the loop the same for all of them. The
            // answer is stored under the question's index, so rounds do not overwrite one another.
            question->NumericCorrectAnswer = 7;
            student->SetNumericAnswerGiven(question->index, QStringLiteral("7"));
            auto panel = Build(question, width);
            // Must follow Build: the review replaces the page that Initialize has shown, and that
            // earlier page stays in existence, as the check of pages below expects.
            if (c.reviewed)
                panel->InitializeAnswer(*student);
            EXPECT_EQ(panel->PagePanel1()->Value(), c.page);
            const int grown = width - 640;
            for (const DesignedControl& design : c.controls) {
                SCOPED_TRACE(design.name);
                auto* control = panel->findChild<QWidget*>(QString::fromLatin1(design.name));
                // Stops the test here, because the lines below use the pointer.
                ASSERT_NE(control, nullptr);
                // Checked as well as the position, since geometry() is relative to the parent and
                // would mean something else under a different one.
                EXPECT_EQ(control->parentWidget(), panel->PagePanel1()->Page(c.page));
                // On its page, which stands where the question's text left it.
                QRect expected = design.place.translated(-56, -90);
                // canAnsChoice_0 is not locked, so it stays 556 wide at all three panel widths,
                // while canAnswer goes from 560 to 720 at 800.
                if (design.lockedRight)
                    expected.setWidth(expected.width() + grown);
                EXPECT_EQ(control->geometry(), expected);
                EXPECT_EQ(control->isHidden(), design.hidden);
            }
            // The answers' page, and for a review the page it replaced: no other.
            for (int page = 0; page < QuestionContainer::kPageCount; ++page) {
                // Right for the two reviewed cases in the list, numeric and multiple choice. A
                // reviewed case of a type answered on another page needs that page added here.
                const int answered = c.type == questionRecord::kNumeric ? QuestionContainer::kOneLinePage
                                                                        : QuestionContainer::kChoicesPage;
                // Without a review the second half is false, so any page besides the one shown
                // fails the test.
                const bool answers = page == c.page || (c.reviewed && page == answered);
                EXPECT_EQ(panel->PagePanel1()->HasPage(page), answers) << page;
            }
        }
    }
    // Every page has its case, so that a page added for a new type is named here until its
    // controls are.
    QList<int> pagesWithoutACase;
    for (int page = 0; page < QuestionContainer::kPageCount; ++page) {
        // Looks at the page number alone, so one case is enough to cover a page that several
        // question types use.
        if (std::none_of(pageCases().cbegin(), pageCases().cend(),
                [page](const PageCase& c) { return c.page == page; }))
            pagesWithoutACase.append(page);
    }
    // Comparing the list, not a count, makes a failure print the numbers of the pages left out.
    EXPECT_EQ(pagesWithoutACase, QList<int> {});

    // The labels on the panel come when needed: the review's explanation, hidden while there is
    // none to show, at its design place.
    auto question = AddQuestion(questionRecord::kEssay);
    auto panel = Build(question, 700);
    // The label is made on demand: an answering panel has none, so code that looks it up has to
    // expect null before InitializeAnswer.
    EXPECT_EQ(Named<StaticText>(panel.get(), "lblWrongAnswerExplanation"), nullptr);
    panel->InitializeAnswer(*student);
    StaticText* explanation = Named<StaticText>(panel.get(), "lblWrongAnswerExplanation");
    ASSERT_NE(explanation, nullptr);
    EXPECT_TRUE(explanation->isHidden());
    EXPECT_EQ(explanation->parentWidget(), panel.get());
    EXPECT_EQ(explanation->x(), 56);
    // A panel of 700 is 60 wider than the design, so the label is 624 wide and ends at 680, 20
    // pixels from the panel's right edge.
    EXPECT_EQ(explanation->width(), 564 + 60);
}

// Covers lookup by name and index, and settings a control must have as soon as its panel is built.
TEST_F(QuestionContainerFrameTest, ControlsAreReachedByTheirAccessorsWithTheirDesignSettings)
{
    auto choices = Build(AddQuestion(questionRecord::kMultipleChoice));
    EXPECT_EQ(Named<QuestionContainerElements::radChoice>(choices.get(), "radChoice", 0)->objectName(),
        QStringLiteral("radChoice_0"));
    // A question without choices still has the design's element 0. Indexes past the end or below
    // zero find null and do not fail.
    EXPECT_EQ(Named<QuestionContainerElements::radChoice>(choices.get(), "radChoice", 1), nullptr);
    EXPECT_EQ(Named<QuestionContainerElements::radChoice>(choices.get(), "radChoice", -1), nullptr);
    // The one-line field belongs to a page this question type does not make, so the accessor gives
    // null and callers must check it or know the type.
    EXPECT_EQ(choices->fldAnswer(), nullptr);
    // Neither the panel nor its badge takes the focus, which leaves it to the controls that answer
    // the question.
    EXPECT_EQ(choices->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(Named<Canvas>(choices.get(), "canQuestionNumber")->focusPolicy(), Qt::NoFocus);

    auto essay = Build(AddQuestion(questionRecord::kEssay));
    EXPECT_EQ(ControlText::TextSize(Named<TextArea>(essay.get(), "fldEssay")), 11);
    // Tab moves on to the next control and does not put a tab character into the essay.
    EXPECT_TRUE(Named<TextArea>(essay.get(), "fldEssay")->tabChangesFocus());

    auto matching = Build(AddMatching({ QStringLiteral("a") }, { QStringLiteral("x") }));
    EXPECT_EQ(
        ControlText::TextSize(Named<QuestionContainerElements::popMatch>(matching.get(), "popMatch", 0)), 11);
    EXPECT_EQ(
        ControlText::TextSize(Named<QuestionContainerElements::lblMatch>(matching.get(), "lblMatch", 0)), 11);
    EXPECT_EQ(ControlText::TextSize(
                  Named<QuestionContainerElements::lblMatchList>(matching.get(), "lblMatchList", 0)),
        11);

    auto oneLine = Build(AddQuestion(questionRecord::kFillInTheBlank));
    EXPECT_EQ(oneLine->fldAnswer()->echoMode(), QLineEdit::Normal);
    EXPECT_FALSE(oneLine->fldAnswer()->isReadOnly());
}

// The page follows from the question type, except for essays, where essayIsSingleLine decides
// between the large area and the one-line field.
TEST_F(QuestionContainerFrameTest, EachQuestionTypeShowsItsAnswerPage)
{
    const struct
    {
        int32_t type;
        // Written to essayIsSingleLine for every case; it is true in just one of them, the essay
        // expected on kOneLinePage.
        bool singleLine;
        int32_t page;
    } cases[] = {
        { questionRecord::kMultipleChoice, false, QuestionContainer::kChoicesPage },
        { questionRecord::kFillInTheBlank, false, QuestionContainer::kOneLinePage },
        { questionRecord::kEssay, false, QuestionContainer::kEssayPage },
        { questionRecord::kEssay, true, QuestionContainer::kOneLinePage },
        { questionRecord::kTrueFalse, false, QuestionContainer::kChoicesPage },
        { questionRecord::kMatching, false, QuestionContainer::kMatchingPage },
        { questionRecord::kMultipleSelect, false, QuestionContainer::kMultipleSelectPage },
        { questionRecord::kNumeric, false, QuestionContainer::kOneLinePage },
        { questionRecord::kSurvey, false, QuestionContainer::kChoicesPage },
        // A kind the program does not know: the page with the note and nothing to answer with.
        { 0, false, QuestionContainer::kUnknownTypePage },
        { questionRecord::kLastType + 1, false, QuestionContainer::kUnknownTypePage },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto question = AddQuestion(c.type);
        question->essayIsSingleLine = c.singleLine;
        // The number 3 differs from Build's default of 1 and from the 0 of a new panel, so the
        // check of mQuestionNumber shows that the argument arrived.
        auto panel = Build(question, 640, 3);
        EXPECT_EQ(panel->PagePanel1()->Value(), c.page);
        EXPECT_EQ(panel->mQuestionNumber, 3);
        EXPECT_EQ(panel->mQuestion, question);
        // The panel ends 10 pixels below its pages, whatever their height. A new panel obeys the
        // same sum: 90 + 100 + 10 = 200.
        EXPECT_EQ(panel->height(), panel->PagePanel1()->y() + panel->PagePanel1()->height() + 10);
    }
    EXPECT_EQ(TypesWithoutACase(cases, [](const auto& c) { return c.type; }), QList<int32_t> {});
}

// First checks the position by calculation, then paints a badge into a picture and counts its
// pixels.
TEST_F(QuestionContainerFrameTest, BadgeCentresItsNumber)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    // A size in pixels keeps the measurements independent of the screen's resolution, which a size
    // in points would not.
    font.setPixelSize(13);
    const QFontMetricsF metrics(font);
    for (const char* number : { "7", "12", "123456" }) {
        SCOPED_TRACE(number);
        const QString text = QString::fromLatin1(number);
        const QPoint at = QuestionContainer::BadgeNumberOrigin(metrics, text, QSize(32, 24));
        // Half the badge's width less half the text's: a text 8 pixels wide starts at 16 - 4 = 12
        // and ends at 20, with 12 pixels free on each side.
        EXPECT_EQ(at.x(), ToInt32(16 - metrics.horizontalAdvance(text) / 2));
        EXPECT_EQ(at.y(), ToInt32(10 + metrics.ascent() / 2));
    }
    // A number wider than the badge starts left of it.
    EXPECT_LT(QuestionContainer::BadgeNumberOrigin(metrics, QStringLiteral("123456"), QSize(32, 24)).x(), 0);

    // Drawn: the white number on the badge's middle, its grey shadow one pixel lower right.
    QuestionContainer panel;
    // Painting needs the number and no question, so the panel is not initialised here.
    panel.mQuestionNumber = 7;
    Canvas* badge = Named<Canvas>(&panel, "canQuestionNumber");
    QImage drawn(badge->size(), QImage::Format_ARGB32);
    // Black counts as neither number nor shadow below: its red of 0 fails both tests.
    drawn.fill(Qt::black);
    {
        // The block destroys the painter before the picture's pixels are read.
        QPainter g(&drawn);
        panel.canQuestionNumber_Paint(&g);
    }
    int white = 0;
    int shadow = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const QRgb pixel = drawn.pixel(x, y);
            // A true comparison adds 1. The high limit leaves out the dim pixels that smoothing
            // puts at the edges of the digit.
            white += qRed(pixel) > 200 && qGreen(pixel) > 200 && qBlue(pixel) > 200;
            shadow += qRed(pixel) > 0x20 && qRed(pixel) <= 0x44 && qRed(pixel) == qBlue(pixel);
        }
    }
    // A low bound, because the exact number of white pixels depends on the font and its smoothing.
    EXPECT_GT(white, 5);
    EXPECT_GT(shadow, 0);
    const BundlePicture picture = BundleResources::basecirclewide();
    ASSERT_TRUE(picture);
    EXPECT_EQ(badge->Backdrop().size(), QSize(32, 24));
}

// A question number of any length fits its badge: the badge grows to the left into the page's
// margin (its right edge beside the question's text), its round ends kept, and a number longer
// than the margin holds is drawn smaller; in every desktop font.
TEST_F(QuestionContainerFrameTest, NumbersOfAnyLengthFitTheirBadge)
{
    // One question serves for all the numbers, since the number shown is an argument of Build and
    // not part of the question.
    auto question = AddQuestion(questionRecord::kFillInTheBlank);
    for (const DesktopFont& desktop : DesktopFonts()) {
        SCOPED_TRACE(desktop.label);
        // Set before Build, so that the new panel's controls start from this font and the badge is
        // fitted to it.
        QApplication::setFont(desktop.font);
        // The last is the largest int32_t, ten digits long, so no number the panel can be given is
        // longer.
        for (const int32_t number : { 7, 99, 19997, 100000, 2147483647 }) {
            SCOPED_TRACE(number);
            const std::unique_ptr<QuestionContainer> panel = Build(question, 640, number);
            const Canvas* badge = Named<Canvas>(panel.get(), "canQuestionNumber");
            const QRect place = InPanel(badge, panel.get());
            // 52 is the right edge of the design's badge, 20 + 32. QRect::right() gives the last
            // column inside, hence the added 1. With the left edge at 2 or more, the badge can be
            // at most 50 wide.
            EXPECT_EQ(place.right() + 1, 52);
            EXPECT_GE(place.left(), 2);
            EXPECT_GE(place.width(), 32);
            EXPECT_EQ(place.height(), 24);
            if (number < 100) {
                EXPECT_EQ(place.width(), 32) << "short numbers keep the design's badge";
            }
            const QString text = QString::number(number);
            // Read from the badge after Build, because a long number makes its font smaller;
            // measuring with the application's font would give a text too wide.
            const QFontMetricsF metrics(badge->font(), badge);
            const QPoint at = QuestionContainer::BadgeNumberOrigin(metrics, text, badge->size());
            // Together with the next check this keeps one pixel free on both sides: in a badge 50
            // wide the number must lie between 1 and 49.
            EXPECT_GE(at.x(), 1);
            EXPECT_LE(at.x() + metrics.horizontalAdvance(text), badge->width() - 1);
            // Compares sizes after dividing by the picture's pixel ratio. At a ratio of 2 a badge
            // of 50 by 24 has a picture of 100 by 48 pixels, which is still the right size.
            EXPECT_EQ(badge->Backdrop().deviceIndependentSize().toSize(), badge->size());
            // The picture's round ends stay round: its corners are as clear as the design's.
            const QImage picture = badge->Backdrop();
            EXPECT_EQ(qAlpha(picture.pixel(0, 0)), qAlpha(BundleResources::basecirclewide()->pixel(0, 0)));
            // The last column is counted in the picture's own pixels, and 31 is the last column
            // across the design's 32.
            EXPECT_EQ(qAlpha(picture.pixel(picture.width() - 1, 0)),
                qAlpha(BundleResources::basecirclewide()->pixel(31, 0)));
        }
    }
}

// Every focus change is reported, and a null tells the host that the field now focused takes no
// words. Leaving out the null would keep the earlier field selected.
TEST_F(QuestionContainerFrameTest, FocusTellsTheTestWindowWhichFieldTakesWordsFromTheWordBank)
{
    // Declared before the panels and made their parent, so it receives their calls and deletes
    // them when the test ends.
    RecordingHost host;
    const auto panelOf = [&](const std::shared_ptr<questionRecord>& question) {
        auto* panel = new QuestionContainer(&host);
        panel->Initialize(1, question, student);
        return panel;
    };
    QuestionContainer* fillIn = panelOf(AddQuestion(questionRecord::kFillInTheBlank));
    auto singleLine = AddQuestion(questionRecord::kEssay);
    singleLine->essayIsSingleLine = true;
    QuestionContainer* essay = panelOf(singleLine);
    QuestionContainer* choices
        = panelOf(AddChoiceQuestion(questionRecord::kMultipleChoice, { QStringLiteral("a") }));
    QuestionContainer* boxes
        = panelOf(AddChoiceQuestion(questionRecord::kMultipleSelect, { QStringLiteral("a") }));
    QuestionContainer* matching = panelOf(AddMatching({ QStringLiteral("a") }, { QStringLiteral("x") }));
    QuestionContainer* area = panelOf(AddQuestion(questionRecord::kEssay));

    focusIn(fillIn->fldAnswer());
    focusIn(Named<QuestionContainerElements::radChoice>(choices, "radChoice", 0));
    focusIn(Named<QuestionContainerElements::chkChoice>(boxes, "chkChoice", 0));
    focusIn(Named<QuestionContainerElements::popMatch>(matching, "popMatch", 0));
    focusIn(Named<TextArea>(area, "fldEssay"));
    // The same kind of control as the fill-in's, but on an essay, so it is reported as null: the
    // question's type decides, not the field.
    focusIn(essay->fldAnswer());
    EXPECT_EQ(host.lastSelected,
        (QList<CPEditFieldBig*> { fillIn->fldAnswer(), nullptr, nullptr, nullptr, nullptr, nullptr }));

    // Typing in a one-line essay never reaches the word bank.
    host.wordBank.clear();
    QTest::keyClicks(essay->fldAnswer(), QStringLiteral("abc"));
    EXPECT_EQ(essay->fldAnswer()->text(), QStringLiteral("abc"));
    EXPECT_TRUE(host.wordBank.isEmpty());
    // The text before is not tracked for an essay, so it stays empty although the field holds
    // "abc".
    EXPECT_EQ(essay->prevFldAnswerText, QString());
}

// Each report pairs the old text with the new, so the new text of one report is the old text of
// the next.
TEST_F(QuestionContainerFrameTest, AnswerTextChangesReachTheWordBankWithTheTextBefore)
{
    RecordingHost host;
    auto question = AddQuestion(questionRecord::kFillInTheBlank);
    student->SetTAAnswerGiven(question->index, QStringLiteral("gold"));
    auto* panel = new QuestionContainer(&host);
    panel->Initialize(1, question, student);
    using Change = std::pair<QString, QString>;
    // Loading a stored answer counts as a change from empty, so a resumed test tells the word bank
    // which word is already used.
    EXPECT_EQ(host.wordBank, (QList<Change> { { QString(), QStringLiteral("gold") } }));
    EXPECT_EQ(panel->prevFldAnswerText, QStringLiteral("gold"));

    // Typed at the end of the loaded answer, which gives "golds".
    QTest::keyClick(panel->fldAnswer(), Qt::Key_S);
    panel->fldAnswer()->setText(QStringLiteral("iron")); // as a word from the word bank
    // The last change comes from setText, for which QLineEdit does not send textEdited; reports
    // tied to that signal alone would miss it.
    EXPECT_EQ(host.wordBank,
        (QList<Change> { { QString(), QStringLiteral("gold") },
            { QStringLiteral("gold"), QStringLiteral("golds") },
            { QStringLiteral("golds"), QStringLiteral("iron") } }));
    EXPECT_EQ(panel->prevFldAnswerText, QStringLiteral("iron"));
}

// A key goes to the host first and reaches the field only if the host did not scroll for it.
TEST_F(QuestionContainerFrameTest, PageKeysScrollInsteadOfReachingTheFields)
{
    RecordingHost host;
    auto* oneLine = new QuestionContainer(&host);
    oneLine->Initialize(1, AddQuestion(questionRecord::kFillInTheBlank), student);
    auto* essay = new QuestionContainer(&host);
    essay->Initialize(2, AddQuestion(questionRecord::kEssay), student);

    oneLine->fldAnswer()->setText(QStringLiteral("ab"));
    // Between the two letters, so that a Home or End getting through would show: the caret would
    // move to 0 or 2.
    oneLine->fldAnswer()->setCursorPosition(1);
    for (Qt::Key key :
        { Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown })
        QTest::keyClick(oneLine->fldAnswer(), key);
    EXPECT_EQ(oneLine->fldAnswer()->text(), QStringLiteral("ab"));
    EXPECT_EQ(oneLine->fldAnswer()->cursorPosition(), 1);
    ASSERT_EQ(host.keys.size(), 6);
    // The host scrolls for the arrows here because the one-line field reports itself as no text
    // area.
    for (const auto& call : host.keys) {
        EXPECT_FALSE(call.inTextArea);
        EXPECT_TRUE(call.scrolled);
    }

    // In the essay the arrows move the caret; Home and End still scroll the page.
    host.keys.clear();
    Named<TextArea>(essay, "fldEssay")->SetText(QStringLiteral("one\ntwo\nthree"));
    QTextCursor caret = Named<TextArea>(essay, "fldEssay")->textCursor();
    // Counting the line breaks, position 5 is after the "t" of "two", in block 1. Down should
    // therefore end in block 2, and away from the start of its line.
    caret.setPosition(5);
    Named<TextArea>(essay, "fldEssay")->setTextCursor(caret);
    QTest::keyClick(Named<TextArea>(essay, "fldEssay"), Qt::Key_Down);
    EXPECT_EQ(Named<TextArea>(essay, "fldEssay")->textCursor().blockNumber(), 2);
    QTest::keyClick(Named<TextArea>(essay, "fldEssay"), Qt::Key_Home);
    // Had Home reached the area, the caret would be at 0 in its line.
    EXPECT_GT(Named<TextArea>(essay, "fldEssay")->textCursor().positionInBlock(), 0);
    // Asserted before the list is indexed; Down and Home must each have been reported once.
    ASSERT_EQ(host.keys.size(), 2);
    EXPECT_TRUE(host.keys[0].inTextArea);
    EXPECT_FALSE(host.keys[0].scrolled);
    EXPECT_TRUE(host.keys[1].scrolled);

    // Typing reaches the fields.
    QTest::keyClicks(oneLine->fldAnswer(), QStringLiteral("c"));
    // The caret is still at 1 after the six page keys, so the letter lands between the other two.
    EXPECT_EQ(oneLine->fldAnswer()->text(), QStringLiteral("acb"));
    EXPECT_FALSE(essay->fldEssay_MouseWheel(1, 1, 0, -1));
}

// A panel without a host must still load answers, track the text and let keys through.
TEST_F(QuestionContainerFrameTest, OutsideATestWindowTheHooksDoNothing)
{
    auto question = AddQuestion(questionRecord::kFillInTheBlank);
    student->SetTAAnswerGiven(question->index, QStringLiteral("gold"));
    auto panel = Build(question);
    EXPECT_EQ(panel->prevFldAnswerText, QStringLiteral("gold"));
    focusIn(panel->fldAnswer());
    // Code 1 is among those RecordingHost scrolls for. With no host the answer is false, which
    // leaves the key to the field.
    EXPECT_FALSE(panel->fldAnswer_KeyDown(QString(QChar(1))));
    // At the end of "gold", so that Home has a distance to move the caret.
    panel->fldAnswer()->setCursorPosition(4);
    QTest::keyClick(panel->fldAnswer(), Qt::Key_Home);
    EXPECT_EQ(panel->fldAnswer()->cursorPosition(), 0); // the key reached the field
}

TEST_F(QuestionContainerFrameTest, APanelBuildsInStepsThatOtherWorkCanInterleave)
{
    auto question = AddChoiceQuestion(
        questionRecord::kMultipleChoice, { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") });
    QuestionContainer panel;
    // The call just prepares the work; the panel is filled in as Step() is called, and question
    // and student are used from then on.
    CooperativeSteps steps = panel.InitializeSteps(4, question, student);
    EXPECT_EQ(panel.mQuestionNumber, 0); // nothing runs before the first step
    int turns = 0;
    // Three choices give three turns for the order and three for the rows. The call that returns
    // false ends the loop and is not counted.
    while (steps.Step())
        ++turns;
    // One turn after each number of the order and after each row.
    EXPECT_EQ(turns, 6);
    EXPECT_EQ(panel.mQuestionNumber, 4);
    EXPECT_EQ(NamedCount<QuestionContainerElements::radChoice>(&panel, "radChoice"), 3);
    EXPECT_EQ(panel.height(), panel.PagePanel1()->y() + panel.PagePanel1()->height() + 10);

    QuestionContainer orphan;
    // A null question is refused with an exception, which callers of Initialize can catch.
    EXPECT_THROW(orphan.Initialize(1, nullptr, student), NilObjectException);
}

// Stops the building halfway, with two of three rows made, to change a letter at a moment when the
// list is incomplete.
TEST_F(QuestionContainerFrameTest, LetterChangesMarkUsedEntriesOnlyOnceTheRowsAreBuilt)
{
    auto question = AddMatching({ QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") },
        { QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z") });
    QuestionContainer panel;
    CooperativeSteps steps = panel.InitializeSteps(1, question, student);
    // The count is tested first, so no further step runs once the second menu exists. If the steps
    // run out earlier the loop ends too, and the assertion below reports it.
    while (NamedCount<QuestionContainerElements::popMatch>(&panel, "popMatch") < 2 && steps.Step()) { }
    ASSERT_EQ(NamedCount<QuestionContainerElements::popMatch>(&panel, "popMatch"), 2);
    // The first menu must already have an entry at index 1, or choosing it would change nothing
    // and the test would prove nothing.
    ASSERT_GT(Named<QuestionContainerElements::popMatch>(&panel, "popMatch", 0)->count(), 1);
    Named<QuestionContainerElements::popMatch>(&panel, "popMatch", 0)
        ->setCurrentIndex(1); // while loading: no mark
    // This flag holds the marking back while rows are being added; it is true once the steps have
    // run to their end.
    EXPECT_FALSE(panel.DoUpdateMatchUsage);
    EXPECT_TRUE(Named<QuestionContainerElements::lblMatchList>(&panel, "lblMatchList", 0)->isEnabled());
    steps.RunToEnd();
    EXPECT_TRUE(panel.DoUpdateMatchUsage);
    // Menu index 2 marks list entry 1: the menu's indexes run one ahead of the list's.
    Named<QuestionContainerElements::popMatch>(&panel, "popMatch", 1)->setCurrentIndex(2);
    EXPECT_FALSE(Named<QuestionContainerElements::lblMatchList>(&panel, "lblMatchList", 1)->isEnabled());
    EXPECT_TRUE(Named<QuestionContainerElements::lblMatchList>(&panel, "lblMatchList", 1)->font().italic());
}

// A styled choice is drawn as a picture beside its button, so a press on the picture has to act as
// a press on the button would.
TEST_F(QuestionContainerFrameTest, APressOnAChoicePictureOperatesItsButtonWithoutMovingTheFocus)
{
    RecordingHost host;
    auto single
        = AddChoiceQuestion(questionRecord::kMultipleChoice, { QStringLiteral("a"), QStringLiteral("b") });
    single->SetStyledChoice(1, Styled(QStringLiteral("Styled a")));
    single->SetStyledChoice(2, Styled(QStringLiteral("Styled b")));
    auto multiple = AddChoiceQuestion(questionRecord::kMultipleSelect, { QStringLiteral("a") });
    multiple->SetStyledChoice(1, Styled(QStringLiteral("Styled a")));
    auto* mc = new QuestionContainer(&host);
    mc->Initialize(1, single, student);
    auto* ms = new QuestionContainer(&host);
    ms->Initialize(2, multiple, student);
    // Element 0 comes from the design and each styled choice adds one, so two choices make three.
    // Picture n therefore belongs to button n - 1.
    ASSERT_EQ(NamedCount<QuestionContainerElements::canMCChoice>(mc, "canMCChoice"), 3);
    ASSERT_EQ(NamedCount<QuestionContainerElements::canMSChoice>(ms, "canMSChoice"), 2);

    ClickAt(Named<QuestionContainerElements::canMCChoice>(mc, "canMCChoice", 1), { 5, 5 });
    EXPECT_TRUE(Named<QuestionContainerElements::radChoice>(mc, "radChoice", 0)->isChecked());
    ClickAt(Named<QuestionContainerElements::canMCChoice>(mc, "canMCChoice", 2), { 5, 5 });
    EXPECT_FALSE(Named<QuestionContainerElements::radChoice>(mc, "radChoice", 0)->isChecked());
    EXPECT_TRUE(Named<QuestionContainerElements::radChoice>(mc, "radChoice", 1)->isChecked());
    // A second press leaves a radio button on, unlike the check box below, which it turns off.
    ClickAt(Named<QuestionContainerElements::canMCChoice>(mc, "canMCChoice", 2), { 5, 5 });
    EXPECT_TRUE(Named<QuestionContainerElements::radChoice>(mc, "radChoice", 1)->isChecked());

    ClickAt(Named<QuestionContainerElements::canMSChoice>(ms, "canMSChoice", 1), { 5, 5 });
    EXPECT_TRUE(Named<QuestionContainerElements::chkChoice>(ms, "chkChoice", 0)->isChecked());
    ClickAt(Named<QuestionContainerElements::canMSChoice>(ms, "canMSChoice", 1), { 5, 5 });
    EXPECT_FALSE(Named<QuestionContainerElements::chkChoice>(ms, "chkChoice", 0)->isChecked());

    // This button is off at the moment, since the second choice is selected, so a press that got
    // past the disabled state would be seen.
    Named<QuestionContainerElements::radChoice>(mc, "radChoice", 0)->setEnabled(false);
    ClickAt(Named<QuestionContainerElements::canMCChoice>(mc, "canMCChoice", 1), { 5, 5 });
    EXPECT_FALSE(Named<QuestionContainerElements::radChoice>(mc, "radChoice", 0)->isChecked());
    Named<QuestionContainerElements::chkChoice>(ms, "chkChoice", 0)->setEnabled(false);
    ClickAt(Named<QuestionContainerElements::canMSChoice>(ms, "canMSChoice", 1), { 5, 5 });
    EXPECT_FALSE(Named<QuestionContainerElements::chkChoice>(ms, "chkChoice", 0)->isChecked());
    // Any focus change would have added an entry, even a null one, so an empty list shows that the
    // presses left the focus alone.
    EXPECT_TRUE(host.lastSelected.isEmpty());

    // The design element has no control: the press is not taken and goes on to the page.
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
        Qt::NoModifier);
    // Starts as accepted, so the false found afterwards comes from the delivery and not from the
    // event's initial state.
    down.setAccepted(true);
    QApplication::sendEvent(Named<QuestionContainerElements::canMCChoice>(mc, "canMCChoice", 0), &down);
    EXPECT_FALSE(down.isAccepted());
    EXPECT_TRUE(Named<QuestionContainerElements::radChoice>(mc, "radChoice", 1)->isChecked());
}

// Guards against a new element copying whatever element 0 looks like by then, which may have been
// moved or resized for its own choice.
TEST_F(QuestionContainerFrameTest, ANewElementStartsFromItsArraysDesignNotFromElementZero)
{
    auto question = AddChoiceQuestion(questionRecord::kMultipleChoice,
        { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d") });
    auto panel = Build(question, 700);
    ASSERT_EQ(NamedCount<QuestionContainerElements::radChoice>(panel.get(), "radChoice"), 4);
    // Gives element 0 a place unlike the design's, so that a copy of it would be noticed.
    Named<QuestionContainerElements::radChoice>(panel.get(), "radChoice", 0)->setGeometry(30, 40, 50, 60);
    // The constructor enters the element in the panel's array under the next free index, 4 after
    // the four choices, and puts it on the array's page, which then owns it.
    auto* added = new QuestionContainerElements::radChoice(*panel);
    EXPECT_EQ(NamedCount<QuestionContainerElements::radChoice>(panel.get(), "radChoice"), 5);
    EXPECT_EQ(Named<QuestionContainerElements::radChoice>(panel.get(), "radChoice", 4), added);
    EXPECT_EQ(added->objectName(), QStringLiteral("radChoice_4"));
    EXPECT_EQ(added->parentWidget(), panel->PagePanel1()->Page(0));
    // The design's (60, 94) less the page's (56, 90) gives (4, 4). The width is the design's 560
    // even on this panel of 700: the 60 pixels gained are not added to a new element.
    EXPECT_EQ(added->geometry(), QRect(4, 4, 560, 20));
    EXPECT_FALSE(added->isChecked());
    EXPECT_TRUE(added->Caption().isEmpty());

    auto matching = Build(AddMatching({ QStringLiteral("a") }, { QStringLiteral("x") }), 700);
    // The single pair has already made element 0, so this one becomes element 1. It starts hidden,
    // as the array's design does.
    auto* box = new QuestionContainerElements::canMatchCorrect(*matching);
    EXPECT_TRUE(box->isHidden());
    EXPECT_EQ(box->objectName(), QStringLiteral("canMatchCorrect_1"));
    EXPECT_EQ(box->geometry(), QRect(3, 4, 48, 18));
}

} // namespace
