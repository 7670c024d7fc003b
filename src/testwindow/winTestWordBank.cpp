// The word bank beside the page: the words drawn as links, a click puts the word into the answer
// field that last had the focus; by keyboard the arrows choose a word and Return, Enter or Space
// put it there. A teacher may send a million words: the list is filled in steps
// while the student has the page, and a word's row is found by halving the sorted rows, never by
// a walk through all of them.
#include "fonts/TextFonts.h"
#include "platform/SteppedWork.h"
#include "questionview/QuestionContainer.h"
#include "quiz/Quiz.h"
#include "testwindow/TestPageLoader.h"
#include "testwindow/winTest.h"
#include "ui/CPEditFieldBig.h"
#include "ui/CPListboxSmall.h"
#include "ui/KeyText.h"
#include "ui/PagePalette.h"
#include "ui/TextDirection.h"

#include <QAction>
#include <QGuiApplication>
#include <QPainter>

namespace {

// The words stand on the page's white, in the page's link colours; the list is grey while it is
// disabled.
const QColor kWordUnavailable(0xB2, 0xB2, 0xB2);

} // namespace

void winTest::ConnectWordBank()
{
    CPListboxSmall* list = myLstWordBank;
    connect(list, &CellEventsListbox::CellTextPaint, this,
        [this](QPainter* g, int32_t row, int32_t column, int32_t x, int32_t y, bool& handled) {
            handled = lstWordBank_CellTextPaint(g, row, column, x, y);
        });
    connect(list, &CellEventsListbox::CellBackgroundPaint, this,
        [this](QPainter* g, int32_t row, int32_t column, bool& handled) {
            handled = lstWordBank_CellBackgroundPaint(g, row, column);
        });
    connect(list, &CellEventsListbox::CellMouseMove, this, &winTest::lstWordBank_CellMouseMove);
    connect(list, &CellEventsListbox::CellMouseDrag, this, &winTest::lstWordBank_CellMouseDrag);
    connect(list, &CellEventsListbox::CellMouseUp, this, &winTest::lstWordBank_CellMouseUp);
    connect(list, &CellEventsListbox::CellMouseDown, this,
        [this](int32_t row, int32_t column, int32_t x, int32_t y, bool& follow) {
            follow = lstWordBank_CellMouseDown(row, column, x, y);
        });
    connect(list, &CellEventsListbox::Change, this, &winTest::lstWordBank_Change);
    connect(list, &CellEventsListbox::KeyDown, this,
        [this](const QString& key, bool& handled) { handled = lstWordBank_KeyDown(key); });
}

void winTest::StartWordBank()
{
    myLstWordBank->RowsInTypeSelectOrder = true;
    myWordBankLoader = std::make_unique<TestPageLoader>();
    myWordBankLoader->setObjectName(QStringLiteral("WordBankLoader"));
    QPointer<winTest> self(this);
    myWordBankLoader->Start(FillWordBank(myTheQuiz), [self](const QString& reason) {
        if (self)
            self->LoaderFailed(reason);
    });
}

CooperativeSteps winTest::FillWordBank(std::shared_ptr<const Quiz> quiz)
{
    constexpr qsizetype kRowsPerTurn = 256;
    QStringList words;
    co_await quiz->ReturnWordBankSteps(words);
    for (qsizetype i = 0; i < words.size(); ++i) {
        myLstWordBank->AddRow(words.at(i));
        if ((i + 1) % kRowsPerTurn == 0) {
            SteppedWork::Count(SteppedWork::Kind::kWordBank, kRowsPerTurn);
            co_yield CooperativeSteps::Turn {};
        }
    }
    SteppedWork::Count(SteppedWork::Kind::kWordBank, words.size() % kRowsPerTurn);
}

int32_t winTest::WordBankRow(const QString& word) const
{
    int32_t low = 0;
    int32_t high = myLstWordBank->ListCount();
    while (low < high) {
        const int32_t middle = low + (high - low) / 2;
        if (myLstWordBank->Cell(middle, 0).compare(word, Qt::CaseInsensitive) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    if (low < myLstWordBank->ListCount()
        && myLstWordBank->Cell(low, 0).compare(word, Qt::CaseInsensitive) == 0)
        return low;
    return -1;
}

bool winTest::WordBankActive(int32_t row, int32_t column) const
{
    return row != -1 && column != -1 && myLstWordBank->isEnabled() && myTheQuiz && myTheQuiz->wbClicking;
}

int32_t winTest::WordWidth(int32_t row, int32_t column) const
{
    // Measured anew each time, in the list's own font.
    QImage picture(1, 1, QImage::Format_ARGB32);
    QPainter g(&picture);
    g.setFont(myLstWordBank->font());
    return g.fontMetrics().horizontalAdvance(myLstWordBank->Cell(row, column));
}

bool winTest::WordInUse(const QString& word)
{
    // The made panels' fields as they stand, the other questions' answers as the record keeps
    // them.
    for (const QuestionContainer* panel : std::as_const(myPanels)) {
        const CPEditFieldBig* field = panel->fldAnswer();
        if (field != nullptr && field->text().compare(word, Qt::CaseInsensitive) == 0)
            return true;
    }
    CountStoredOneLineAnswers();
    return myStoredOneLineAnswers.contains(word.toCaseFolded());
}

bool winTest::lstWordBank_CellTextPaint(QPainter* g, int32_t row, int32_t column, int32_t x, int32_t y)
{
    if (!myTheQuiz || !myTheQuiz->wbClicking)
        return false;
    if (row >= myLstWordBank->ListCount())
        return false;
    const QString word = myLstWordBank->Cell(row, column);
    QColor color = PagePalette::LinkColor();
    if (!myLstWordBank->isEnabled())
        color = kWordUnavailable;
    else if (row == mWordBankDownRow)
        color = PagePalette::PressedLinkColor();
    else if (WordInUse(word))
        color = PagePalette::UsedLinkColor();
    QFont font = g->font();
    font.setUnderline(true);
    g->setFont(TextFonts::For(font, word));
    g->setPen(color);
    // The word runs in its own direction, from the same left edge (the list restores the painter).
    g->setLayoutDirection(TextDirection::Of(word));
    g->drawText(x, y, word);
    return true;
}

bool winTest::lstWordBank_CellBackgroundPaint(QPainter* g, int32_t row, int32_t)
{
    const bool chosen = row >= 0 && row == myLstWordBank->ListIndex();
    // A plain list shows the word the keyboard chose as any list shows its selection.
    if (!myTheQuiz || !myTheQuiz->wbClicking)
        return !chosen;
    // The words are links on the page's white: no background and no selection highlight. The
    // word the keyboard chose is ringed while the keyboard is in the list.
    if (chosen && myLstWordBank->hasFocus()) {
        g->save();
        g->setPen(QPen(myLstWordBank->palette().color(QPalette::Active, QPalette::Highlight), 1));
        g->setBrush(Qt::NoBrush);
        const QSize cell = myLstWordBank->visualRect(myLstWordBank->model()->index(row, 0)).size();
        g->drawRect(QRect(QPoint(0, 0), cell).adjusted(0, 0, -1, -1));
        g->restore();
    }
    return true;
}

void winTest::lstWordBank_CellMouseMove(int32_t row, int32_t column, int32_t x, int32_t)
{
    QWidget* surface = myLstWordBank->viewport();
    if (!WordBankActive(row, column)) {
        surface->setCursor(Qt::ArrowCursor);
        return;
    }
    surface->setCursor(x <= WordWidth(row, column) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

bool winTest::lstWordBank_CellMouseDown(int32_t row, int32_t column, int32_t x, int32_t)
{
    if (!WordBankActive(row, column)) {
        mWordBankDownRow = -1;
        return false;
    }
    if (x <= WordWidth(row, column)) {
        mWordBankDownRow = row;
        myLstWordBank->InvalidateCell(row, column);
    }
    return true;
}

void winTest::lstWordBank_CellMouseDrag(int32_t row, int32_t column, int32_t x, int32_t y)
{
    if (!WordBankActive(row, column))
        return;
    const int32_t before = mWordBankDownRow;
    const bool onWord
        = x >= 0 && x <= WordWidth(row, column) && y >= 0 && y <= myLstWordBank->DefaultRowHeight();
    mWordBankDownRow = onWord ? row : -1;
    if (mWordBankDownRow != before)
        myLstWordBank->InvalidateCell(row, column);
}

void winTest::lstWordBank_CellMouseUp(int32_t row, int32_t column, int32_t x, int32_t y)
{
    if (!WordBankActive(row, column)) {
        mWordBankDownRow = -1;
        return;
    }
    const bool onWord
        = x >= 0 && x <= WordWidth(row, column) && y >= 0 && y <= myLstWordBank->DefaultRowHeight();
    if (onWord)
        EnterWord(row, column);
    mWordBankDownRow = -1;
    myLstWordBank->InvalidateCell(row, column);
}

void winTest::EnterWord(int32_t row, int32_t column)
{
    if (!mLastSelectedField)
        return;
    QPointer<CPEditFieldBig> field = mLastSelectedField;
    const QString old = field->text();
    // The whole answer is replaced by the word.
    field->setText(myLstWordBank->Cell(row, column));
    if (field) {
        field->setFocus();
        field->selectAll();
    }
    const int32_t oldRow = WordBankRow(old);
    if (oldRow != -1)
        myLstWordBank->InvalidateCell(oldRow, 0);
}

void winTest::lstWordBank_Change()
{
    // The list shows no selection of the mouse's. The keyboard's choice stays (the list holds the
    // keyboard, no button is down): it is the word the next arrow moves on from and Return
    // enters. Cleared, every arrow chose the row it stood on again.
    const bool byKeyboard = myLstWordBank->hasFocus() && QGuiApplication::mouseButtons() == Qt::NoButton;
    if (myLstWordBank->ListIndex() != -1 && !byKeyboard)
        myLstWordBank->SetListIndex(-1);
}

bool winTest::lstWordBank_KeyDown(const QString& key)
{
    switch (KeyCode(key)) {
    case 30:
    case 31:
        // Up and Down move through the words (the list's own work), not the page.
        return false;
    case 3:
    case 13:
    case ' ': {
        const int32_t row = myLstWordBank->ListIndex();
        if (!WordBankActive(row, 0))
            return false;
        EnterWord(row, 0);
        return true;
    }
    default:
        return HandleKey(key, false);
    }
}

void winTest::SetLastSelectedField(CPEditFieldBig* field)
{
    mLastSelectedField = field;
    myLstWordBank->setEnabled(field != nullptr && !HasEndedQuiz);
}

void winTest::UpdateWordBank(const QString& oldText, const QString& newText)
{
    if (!myLstWordBank->isEnabled())
        return;
    for (const QString& text : { oldText, newText }) {
        const int32_t row = WordBankRow(text);
        if (row != -1)
            myLstWordBank->InvalidateCell(row, 0);
    }
}
