#include "signin/NameChoiceToPassword.h"

#include "ui/CellEventsListbox.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {

bool isReturn(const QEvent* event)
{
    const auto* key = static_cast<const QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier;
}

} // namespace

NameChoiceToPassword::NameChoiceToPassword(CellEventsListbox* list, QLineEdit* field)
    : QObject(list)
    , myList(list)
    , myField(field)
{
    list->installEventFilter(this);
    // A click that chooses a name (or the name already chosen) ends on its row.
    connect(list, &QAbstractItemView::clicked, this, [this] {
        if (PassesOn())
            PassOn();
    });
}

bool NameChoiceToPassword::PassesOn() const
{
    return myField && myList->ListIndex() >= 0 && myField->isVisibleTo(myList->window())
        && myField->isEnabled();
}

void NameChoiceToPassword::PassOn()
{
    myField->setFocus(Qt::OtherFocusReason);
    myField->selectAll();
}

bool NameChoiceToPassword::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != myList)
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Return on a chosen name is the list's, not the sheet's default button's: the password
        // comes first.
        if (isReturn(event) && PassesOn()) {
            event->accept();
            return true;
        }
        return false;
    case QEvent::KeyPress:
        if (isReturn(event) && PassesOn()) {
            PassOn();
            return true;
        }
        return false;
    default:
        return false;
    }
}
