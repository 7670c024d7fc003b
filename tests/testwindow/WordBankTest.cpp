// The word bank: when it can be used, how a press, a drag and a release on a word put the word
// into the answer field that last had the focus, and the colours that show a pressed word, a word
// already given as an answer and an unavailable list.
#include "TestWindowSupport.h"
#include "questionview/QuestionContainer.h"
#include "questionview/QuestionContainerElements.h"
#include "support/MarkInk.h"
#include "support/Named.h"
#include "support/QtPrinters.h"
#include "support/ScriptedReporter.h"
#include "ui/CPEditFieldBig.h"
#include "ui/CPListboxSmall.h"
#include "ui/PagePanel.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <optional>

namespace {

const QColor kGrey(178, 178, 178);
const QColor kGreen(0, 126, 0);
const QColor kPurple(126, 0, 112);
const QColor kBlue(0, 0, 255);

class WordBankTest : public TestWindowTest
{
protected:
    winTest* Open()
    {
        quiz->useWordBank = true;
        for (const char* answer : { "Paris", "Loire", "Rome" }) {
            auto q = AddQuestion(questionRecord::kFillInTheBlank, QStringLiteral("Fill in"));
            q->TACorrectAnswer = QString::fromLatin1(answer);
        }
        AddQuestion(questionRecord::kMultipleChoice, QStringLiteral("Pick"))
            ->SetChoice(1, QStringLiteral("Yes"));
        auto* window = new winTest;
        window->ShowFor(quiz, student, false, nullptr);
        RunLoader(window);
        list = Named<CPListboxSmall>(window, "lstWordBank");
        return window;
    }

    int32_t Row(const QString& word) const
    {
        for (int32_t r = 0; r < list->ListCount(); ++r) {
            if (list->Cell(r, 0) == word)
                return r;
        }
        ADD_FAILURE() << "no row " << word.toStdString();
        return -1;
    }

    int32_t Width(const QString& word) const { return QFontMetrics(list->font()).horizontalAdvance(word); }

    // The colour the row is painted in, or nothing when the list paints it itself.
    std::optional<QColor> Colour(winTest* window, int32_t row) const
    {
        QImage cell(150, 18, QImage::Format_ARGB32);
        QPainter g(&cell);
        if (!window->lstWordBank_CellTextPaint(&g, row, 0, 2, 14))
            return std::nullopt;
        EXPECT_TRUE(g.font().underline());
        return g.pen().color();
    }

    CPEditFieldBig* Field(winTest* window, int32_t question) const
    {
        return window->QuestionPanel(question - 1)->fldAnswer();
    }

    CPListboxSmall* list = nullptr;
};

TEST_F(WordBankTest, ListIsUnavailableUntilAnAnswerFieldHasTheFocus)
{
    winTest* window = Open();
    ASSERT_FALSE(list->isHidden());
    const int32_t paris = Row(QStringLiteral("Paris"));
    // The page opens with the keyboard on the first question's field: the list is available.
    EXPECT_EQ(window->focusWidget(), Field(window, 1));
    // The field hears that it has the keyboard once the window is active, which the platform
    // tells a moment after the window shows.
    QTRY_VERIFY(list->isEnabled());
    // A choice taking the keyboard makes it unavailable.
    window->SetLastSelectedField(nullptr);
    EXPECT_FALSE(list->isEnabled());
    EXPECT_EQ(Colour(window, paris), kGrey);
    // A press does nothing and is not taken.
    EXPECT_FALSE(window->lstWordBank_CellMouseDown(paris, 0, 2, 5));
    window->lstWordBank_CellMouseUp(paris, 0, 2, 5);
    EXPECT_EQ(Field(window, 1)->text(), QString());

    // The panels report the focus: a one-line answer field makes it available, a choice not.
    window->SetLastSelectedField(Field(window, 1));
    EXPECT_TRUE(list->isEnabled());
    EXPECT_EQ(Colour(window, paris), kBlue);
    window->SetLastSelectedField(nullptr);
    EXPECT_FALSE(list->isEnabled());
    EXPECT_EQ(Colour(window, paris), kGrey);
}

TEST_F(WordBankTest, ClickingAWordReplacesTheLastFieldsAnswer)
{
    winTest* window = Open();
    window->show();
    CPEditFieldBig* field = Field(window, 2);
    field->setText(QStringLiteral("Par"));
    window->SetLastSelectedField(field);
    const int32_t paris = Row(QStringLiteral("Paris"));

    EXPECT_TRUE(window->lstWordBank_CellMouseDown(paris, 0, 3, 5));
    EXPECT_EQ(window->WordBankDownRow(), paris);
    EXPECT_EQ(Colour(window, paris), kGreen);
    window->lstWordBank_CellMouseUp(paris, 0, 3, 5);
    EXPECT_EQ(window->WordBankDownRow(), -1);
    EXPECT_EQ(field->text(), QStringLiteral("Paris"));
    EXPECT_EQ(field->selectedText(), QStringLiteral("Paris"));
    // The word is now an answer on the page.
    EXPECT_EQ(Colour(window, paris), kPurple);
    // Letter case aside, but nothing else.
    field->setText(QStringLiteral("paris"));
    EXPECT_EQ(Colour(window, paris), kPurple);
    field->setText(QStringLiteral("Paris "));
    EXPECT_EQ(Colour(window, paris), kBlue);
}

// A word stays marked as an answer while the question that has it lies far from the view (its
// panel let go, the answer in the record), and no longer once it is changed there; an answer the
// record held from the start counts too.
TEST_F(WordBankTest, AnswersOfQuestionsFarFromTheViewStillMarkTheirWords)
{
    quiz->useWordBank = true;
    auto first = AddQuestion(questionRecord::kFillInTheBlank, QStringLiteral("Fill in"));
    first->TACorrectAnswer = QStringLiteral("Paris");
    for (int i = 0; i < 60; ++i)
        AddQuestion(questionRecord::kEssay, QStringLiteral("Essay %1").arg(i + 1));
    auto last = AddQuestion(questionRecord::kNumeric, QStringLiteral("How many?"));
    last->NumericCorrectAnswer = 12;
    quiz->wbAdditional = QStringList { QStringLiteral("12") };
    student->SetNumericAnswerGiven(last->index, QStringLiteral("12"));
    auto* window = new winTest;
    window->ShowFor(quiz, student, false, nullptr);
    list = Named<CPListboxSmall>(window, "lstWordBank");
    // The list is painted while the rest of the page is still placed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->QuestionPanel(0) != nullptr; }));
    window->SetLastSelectedField(Field(window, 1));
    Colour(window, Row(QStringLiteral("12")));
    RunLoader(window);
    ASSERT_EQ(window->QuestionPanel(61), nullptr);
    EXPECT_EQ(Colour(window, Row(QStringLiteral("12"))), kPurple) << "stored from the start";
    EXPECT_EQ(Colour(window, Row(QStringLiteral("Paris"))), kBlue);

    Field(window, 1)->setText(QStringLiteral("paris"));
    EXPECT_EQ(Colour(window, Row(QStringLiteral("Paris"))), kPurple);
    // Far away: the answer lives in the record (the keyboard, which the page opened with on the
    // first question's field, on the page: a panel holding it stays made).
    window->SetLastSelectedField(nullptr);
    window->setFocus();
    QScrollBar* bar = Named<QScrollBar>(window, "ScrollBar1");
    bar->setValue(bar->maximum());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(window->QuestionPanel(0), nullptr);
    window->SetLastSelectedField(window->ShowQuestion(61)->fldAnswer());
    EXPECT_EQ(Colour(window, Row(QStringLiteral("Paris"))), kPurple);
    // The far answer changed: its word no longer is one.
    window->QuestionPanel(61)->fldAnswer()->setText(QStringLiteral("13"));
    EXPECT_EQ(Colour(window, Row(QStringLiteral("12"))), kBlue);
    window->SetLastSelectedField(nullptr);
    bar->setValue(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(window->QuestionPanel(61), nullptr);
    window->SetLastSelectedField(Field(window, 1));
    EXPECT_EQ(Colour(window, Row(QStringLiteral("12"))), kBlue);
    EXPECT_EQ(Colour(window, Row(QStringLiteral("Paris"))), kPurple);
}

// The field a word goes into keeps its panel however far the page goes: a word clicked with its
// question far from the view is its answer, and stays so in the record once another field takes
// the words and the panel is let go.
TEST_F(WordBankTest, AWordReachesTheLastFieldFarFromTheView)
{
    quiz->useWordBank = true;
    auto first = AddQuestion(questionRecord::kFillInTheBlank, QStringLiteral("Fill in"));
    first->TACorrectAnswer = QStringLiteral("Paris");
    for (int i = 0; i < 60; ++i)
        AddQuestion(questionRecord::kEssay, QStringLiteral("Essay %1").arg(i + 1));
    auto last = AddQuestion(questionRecord::kFillInTheBlank, QStringLiteral("Fill in again"));
    last->TACorrectAnswer = QStringLiteral("Rome");
    auto* window = new winTest;
    window->ShowFor(quiz, student, false, nullptr);
    RunLoader(window);
    list = Named<CPListboxSmall>(window, "lstWordBank");
    QPointer<CPEditFieldBig> field = Field(window, 1);
    window->SetLastSelectedField(field);
    QScrollBar* bar = Named<QScrollBar>(window, "ScrollBar1");
    bar->setValue(bar->maximum());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(field) << "the word bank's field keeps its panel";
    ASSERT_EQ(window->QuestionPanel(1), nullptr) << "its neighbours go";

    const int32_t paris = Row(QStringLiteral("Paris"));
    EXPECT_TRUE(window->lstWordBank_CellMouseDown(paris, 0, 3, 5));
    window->lstWordBank_CellMouseUp(paris, 0, 3, 5);
    EXPECT_EQ(field->text(), QStringLiteral("Paris"));

    // The student goes on in another field: the first one's panel goes at the next move.
    CPEditFieldBig* other = window->ShowQuestion(61)->fldAnswer();
    other->setFocus();
    window->SetLastSelectedField(other);
    bar->setValue(bar->value() - 10);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(field);
    EXPECT_EQ(student->TAAnswerGiven(first->index), QStringLiteral("Paris"));
    EXPECT_EQ(Colour(window, paris), kPurple);
    EXPECT_EQ(window->ShowQuestion(0)->fldAnswer()->text(), QStringLiteral("Paris"));
}

TEST_F(WordBankTest, PressDragAndReleaseDecideTogether)
{
    winTest* window = Open();
    CPEditFieldBig* field = Field(window, 1);
    window->SetLastSelectedField(field);
    const QString word = QStringLiteral("Loire");
    const int32_t row = Row(word);
    const int32_t w = Width(word);

    // Press, drag off and release off: green, then blue again, nothing inserted.
    ASSERT_TRUE(window->lstWordBank_CellMouseDown(row, 0, 1, 5));
    window->lstWordBank_CellMouseDrag(row, 0, w + 1, 5);
    EXPECT_EQ(window->WordBankDownRow(), -1);
    EXPECT_EQ(Colour(window, row), kBlue);
    window->lstWordBank_CellMouseUp(row, 0, w + 1, 5);
    EXPECT_EQ(field->text(), QString());

    // Dragged back on and released there: inserted.
    ASSERT_TRUE(window->lstWordBank_CellMouseDown(row, 0, 1, 5));
    window->lstWordBank_CellMouseDrag(row, 0, w + 1, 5);
    window->lstWordBank_CellMouseDrag(row, 0, 1, 5);
    EXPECT_EQ(window->WordBankDownRow(), row);
    window->lstWordBank_CellMouseUp(row, 0, 1, 5);
    EXPECT_EQ(field->text(), word);

    // A press right of the word arms nothing but is taken; a drag onto the word arms it.
    field->clear();
    EXPECT_TRUE(window->lstWordBank_CellMouseDown(row, 0, w + 5, 5));
    EXPECT_EQ(window->WordBankDownRow(), -1);
    window->lstWordBank_CellMouseDrag(row, 0, w, 18);
    EXPECT_EQ(window->WordBankDownRow(), row);
    window->lstWordBank_CellMouseUp(row, 0, w, 18);
    EXPECT_EQ(field->text(), word);

    // The release's bounds: y = 18 and x = the word's width count, y = 19 and y = -1 do not.
    const struct
    {
        int32_t x;
        int32_t y;
        bool inserts;
    } releases[] = { { w, 18, true }, { 0, 0, true }, { 1, 19, false }, { 1, -1, false }, { -1, 5, false } };
    for (const auto& r : releases) {
        SCOPED_TRACE(testing::Message() << "release at " << r.x << "," << r.y);
        field->clear();
        window->lstWordBank_CellMouseDown(row, 0, 1, 5);
        window->lstWordBank_CellMouseUp(row, 0, r.x, r.y);
        EXPECT_EQ(field->text() == word, r.inserts);
        EXPECT_EQ(window->WordBankDownRow(), -1);
    }
}

TEST_F(WordBankTest, PlainListWhenWordsAreNotClickable)
{
    quiz->wbClicking = false;
    winTest* window = Open();
    window->SetLastSelectedField(Field(window, 1));
    const int32_t row = Row(QStringLiteral("Rome"));
    EXPECT_EQ(Colour(window, row), std::nullopt);
    EXPECT_FALSE(window->lstWordBank_CellMouseDown(row, 0, 1, 5));
    window->lstWordBank_CellMouseUp(row, 0, 1, 5);
    EXPECT_EQ(Field(window, 1)->text(), QString());
    // A selection made by the list itself is cleared at once.
    list->SetListIndex(row);
    EXPECT_EQ(list->ListIndex(), -1);
}

// A word runs in its own direction, as Qt's label shows it: its closing mark stands on the side
// of its letters a label shows it on, among links and in a plain list alike. The word still starts
// at the row's left, where a press takes it.
TEST_F(WordBankTest, AWordShowsItsMarkWhereALabelDoes)
{
    for (const bool clicking : { true, false }) {
        SCOPED_TRACE(clicking ? "links" : "a plain list");
        CloseEverything();
        MakeQuiz();
        quiz->wbClicking = clicking;
        for (const MarkInk::MarkedText& text : MarkInk::MarkedTexts())
            quiz->wbAdditional << text.Marked() << text.words;
        winTest* window = Open();
        window->SetLastSelectedField(Field(window, 1));
        for (const MarkInk::MarkedText& text : MarkInk::MarkedTexts()) {
            SCOPED_TRACE(text.label);
            QImage pictures[2];
            for (const int i : { 0, 1 }) {
                const QModelIndex row = list->model()->index(Row(i == 0 ? text.Marked() : text.words), 0);
                list->scrollTo(row);
                pictures[i] = list->viewport()->grab(list->visualRect(row)).toImage();
            }
            ASSERT_EQ(MarkInk::LabelMarkSide(text, list->font(), pictures[0].size()), text.labelSide);
            EXPECT_EQ(MarkInk::MarkSide(pictures[0], pictures[1]), text.labelSide);
            EXPECT_LE(MarkInk::InkColumns(pictures[0]).first, 4);
        }
    }
}

TEST_F(WordBankTest, KeysScrollThePageAndTheEndLeavesTheListGrey)
{
    winTest* window = Open();
    Named<QScrollBar>(window, "ScrollBar1")->setMaximum(400);
    EXPECT_TRUE(window->lstWordBank_KeyDown(QString(QChar(4))));
    EXPECT_EQ(Named<QScrollBar>(window, "ScrollBar1")->value(), 400);
    EXPECT_FALSE(window->lstWordBank_KeyDown(QStringLiteral("a")));

    ScriptedReporter dialogs;
    dialogs.answers = { true };
    window->SetLastSelectedField(Field(window, 1));
    window->EndPreview();
    // Ended without a session: the answers stay with the window, which offers to send them again
    // (declined here); the list stays unavailable, also when a field takes the focus.
    EXPECT_TRUE(window->HasEnded());
    EXPECT_FALSE(list->isEnabled());
    window->SetLastSelectedField(Field(window, 1));
    EXPECT_FALSE(list->isEnabled());
    EXPECT_EQ(Colour(window, 0), kGrey);
}

// The word bank by keyboard: the arrows move through its words, each a choice of its own; Return,
// Enter or Space enters the chosen word into the answer field that last had the keyboard, as a
// click on the word does, and the keyboard goes back to that field. Coming back to the list, the
// arrows go on from the word chosen last.
TEST_F(WordBankTest, ArrowsChooseAWordAndReturnOrSpaceEntersIt)
{
    winTest* window = Open();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    ASSERT_EQ(list->ListCount(), 3);
    struct Step
    {
        int question;
        QList<Qt::Key> keys;
        int row;
    };
    const Step steps[] = {
        { 2, { Qt::Key_Down, Qt::Key_Down }, 1 },
        { 2, { Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Return }, 1 },
        { 2, { Qt::Key_Down, Qt::Key_Space }, 2 },
        { 1, { Qt::Key_Up, Qt::Key_Up, Qt::Key_Enter }, 0 },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(
            testing::Message() << "question " << step.question << ", " << step.keys.size() << " keys");
        CPEditFieldBig* field = Field(window, step.question);
        const QString before = field->text();
        field->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->isEnabled(); }));
        list->setFocus();
        for (const Qt::Key key : step.keys)
            QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_EQ(list->ListIndex(), step.row);
        EXPECT_EQ(list->currentIndex().row(), step.row);
        const Qt::Key last = step.keys.last();
        if (last == Qt::Key_Up || last == Qt::Key_Down) {
            EXPECT_EQ(field->text(), before) << "a move enters nothing";
            EXPECT_EQ(QApplication::focusWidget(), list) << "the arrows keep the keyboard in the list";
            continue;
        }
        EXPECT_EQ(field->text(), list->Cell(step.row, 0));
        EXPECT_EQ(field->selectedText(), field->text()) << "as a click enters it";
        EXPECT_EQ(QApplication::focusWidget(), field) << "the keyboard is back in the field";
    }
}

// Beside a word bank the page is 180 pixels narrower than the design's; the graded review's rows
// narrow with it, and every row's text wraps inside what the row shows, none beyond its edge.
TEST_F(WordBankTest, ReviewRowsOnTheNarrowerPageShowEveryWord)
{
    quiz->useWordBank = true;
    quiz->wbAdditional = QStringList { QStringLiteral("evaporation") };
    const QString longChoice = QStringLiteral(
        "Water evaporates from the oceans into the atmosphere, where it cools and condenses into clouds "
        "that carry it over the land until it falls as rain");
    auto mc = AddQuestion(questionRecord::kMultipleChoice, QStringLiteral("Which describes the cycle?"));
    mc->SetChoice(1, longChoice);
    mc->SetChoice(2, QStringLiteral("Water stays where it falls"));
    mc->MCCorrectAnswer = 1;
    auto survey = AddQuestion(questionRecord::kSurvey, QStringLiteral("How sure are you?"));
    survey->SurveyChoices = QStringList { longChoice, QStringLiteral("Not sure") };
    auto* window = new winTest;
    window->ShowFor(quiz, student, false, nullptr);
    RunLoader(window);
    ASSERT_FALSE(Named<CPListboxSmall>(window, "lstWordBank")->isHidden());
    ASSERT_EQ(window->QuestionPanelCount(), 2);

    const QStringList texts[] = { { longChoice, QStringLiteral("Water stays where it falls") },
        { QStringLiteral("1 - ") + longChoice, QStringLiteral("2 - Not sure") } };
    for (int q = 0; q < 2; ++q) {
        SCOPED_TRACE(q);
        QuestionContainer* panel = window->QuestionPanel(q);
        ASSERT_EQ(panel->width(), Named<Canvas>(window, "Canvas1")->width());
        Named<QuestionContainerElements::radChoice>(panel, "radChoice", 0)->setChecked(true);
        panel->SaveAnswer(*student);
        panel->InitializeAnswer(*student);
        ASSERT_EQ(NamedCount<QuestionContainerElements::canAnsChoice>(panel, "canAnsChoice"), 3);
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            const auto* row = Named<QuestionContainerElements::canAnsChoice>(panel, "canAnsChoice", i + 1);
            const QImage& picture = row->Backdrop();
            EXPECT_EQ(row->width(), panel->PagePanel1()->width() - 12);
            // The row shows its whole picture: nothing is drawn beyond its edge...
            EXPECT_EQ(picture.width(), row->width());
            EXPECT_EQ(row->height(), picture.height());
            // ...and the picture holds the text wrapped at what is left beside the mark.
            EXPECT_EQ(picture.height(),
                std::max(StyledTextDrawing::FormattedTextHeight(
                             FormattedText(texts[q].at(i), FormattedText::kPlainText), row->width() - 20),
                    16));
        }
        EXPECT_GT(Named<QuestionContainerElements::canAnsChoice>(panel, "canAnsChoice", 1)->height(),
            Named<QuestionContainerElements::canAnsChoice>(panel, "canAnsChoice", 2)->height());
    }
}

} // namespace
