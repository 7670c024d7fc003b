#include "ui/SelectAllField.h"

#include "ui/ControlText.h"
#include "ui/KeyText.h"
#include "util/General.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QValidator>

namespace {

// Accepts every text, and first fits its field's font to it (ControlText::FitFontToText): a line
// edit asks its validator about each new text (typed, pasted, dropped, undone or set) before it
// lays the text out, so a character Qt finds no font for never reaches a font that would make Qt
// look for one through every installed font.
class FittingValidator : public QValidator
{
public:
    explicit FittingValidator(QLineEdit* field)
        : QValidator(field)
        , myField(field)
    { }

    State validate(QString& input, int& /*pos*/) const override
    {
        ControlText::FitFontToText(myField, input);
        return Acceptable;
    }

private:
    QLineEdit* myField;
};

} // namespace

SelectAllField::SelectAllField(QWidget* parent)
    : QLineEdit(parent)
    , myClock(SystemTicks)
{
    setValidator(new FittingValidator(this));
    connect(this, &QLineEdit::textChanged, this, &SelectAllField::Event_TextChange);
    connect(this, &QLineEdit::selectionChanged, this, &SelectAllField::Event_SelChange);
    connect(this, &QLineEdit::cursorPositionChanged, this, &SelectAllField::Event_SelChange);
}

int32_t SelectAllField::SelStart() const
{
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

int32_t SelectAllField::SelLength() const
{
    return hasSelectedText() ? selectionLength() : 0;
}

void SelectAllField::SetClock(TickClock clock)
{
    myClock = clock ? std::move(clock) : TickClock(SystemTicks);
}

void SelectAllField::Event_TextChange()
{
    if (SmartSelChange) {
        LastLen = SelLength();
        LastStart = SelStart();
    }
    emit TextChange();
}

void SelectAllField::Event_Open()
{
    emit Open();
}

bool SelectAllField::Event_MouseDown(int32_t x, int32_t y)
{
    const int32_t now = myClock();
    if (LastClickNum == 0) {
        LastClickNum = 1;
        LastClickTime = now;
    } else if (now - LastClickTime < General::GetDoubleClickTime()) {
        // Each click is measured against the one before it.
        LastClickTime = now;
        ++LastClickNum;
        if (LastClickNum == 3) {
            selectAll();
            LastClickNum = 0;
            LastClickTime = 0;
            return true;
        }
    } else {
        LastClickNum = 1;
        LastClickTime = now;
    }
    bool handled = false;
    emit MouseDown(x, y, handled);
    return handled;
}

void SelectAllField::Event_SelChange()
{
    if (!SmartSelChange) {
        emit SelChange();
        return;
    }
    const int32_t length = SelLength();
    const int32_t start = SelStart();
    if (length == LastLen && start == LastStart)
        return;
    LastLen = length;
    LastStart = start;
    emit SelChange();
}

bool SelectAllField::Event_KeyDown(const QString& key)
{
    const int code = KeyCode(key);
    if ((code == 10 || code == 13) && BlockReturns)
        return true;
    bool handled = false;
    emit KeyDown(key, handled);
    return handled;
}

void SelectAllField::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    myPressTaken = Event_MouseDown(at.x(), at.y());
    if (myPressTaken)
        event->accept();
    else
        QLineEdit::mousePressEvent(event);
}

void SelectAllField::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt reports the second click of a double click as a double click; the rule counts it as
    // the click it is, and the framework selects a word unless the click was taken.
    const QPoint at = event->position().toPoint();
    myPressTaken = Event_MouseDown(at.x(), at.y());
    if (myPressTaken)
        event->accept();
    else
        QLineEdit::mouseDoubleClickEvent(event);
}

void SelectAllField::mouseMoveEvent(QMouseEvent* event)
{
    if (myPressTaken && event->buttons() != Qt::NoButton)
        event->accept();
    else
        QLineEdit::mouseMoveEvent(event);
}

void SelectAllField::mouseReleaseEvent(QMouseEvent* event)
{
    if (myPressTaken) {
        myPressTaken = false;
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void SelectAllField::keyPressEvent(QKeyEvent* event)
{
    if (!IsModifierKey(event) && Event_KeyDown(KeyText(event)))
        event->accept();
    else
        QLineEdit::keyPressEvent(event);
}

void SelectAllField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    emit GotFocus();
}

void SelectAllField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    emit LostFocus();
}

void SelectAllField::showEvent(QShowEvent* event)
{
    OpenControl();
    QLineEdit::showEvent(event);
}
