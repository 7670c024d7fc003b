/*
 * Supplies screen readers with roles, values and spoken names for question panels, letter menus
 * and the zoomed picture. Install registers interfaceFor, which picks an accessible interface by
 * class name and returns null for classes it does not handle. The naming functions are separate
 * from that path: they fill the %x and %y markers of localized texts and return strings for the
 * caller to set on its widgets. ReachableByTab then lets the keyboard reach a widget named this
 * way. The interfaces keep no copy of the widget's data, so they report its state at the moment
 * they are asked.
 */
#include "questionview/QuestionAccessibility.h"

#include "questionview/PictureZoomWindow.h"
#include "questionview/QuestionContainer.h"
#include "questionview/QuestionContainerElements.h"
#include "ui/ControlAccessibility.h"
#include "ui/FocusMark.h"
#include "util/PlaceholderText.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <algorithm>

namespace QuestionAccessibility {

namespace {

// A question panel: a group, so that a reader announces its name as the focus enters it.
class PanelAccessible : public QAccessibleWidget
{
public:
    explicit PanelAccessible(QWidget* panel)
        : QAccessibleWidget(panel, QAccessible::Grouping)
    { }
};

// A letter menu: named by the program, valued by its letter, with its list as its one child. Its
// value is its text too, read only: a reader on the desktop's bus reads a combo box's value from
// its text, or from the selection of its list, which Qt does not carry there; without either it
// read the menu's name alone.
class LetterMenuAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit LetterMenuAccessible(QuestionContainerElements::popMatch* menu)
        : QAccessibleWidget(menu, QAccessible::ComboBox)
    { }

    QString text(QAccessible::Text t) const override
    {
        // The value is replaced here; the name and the other texts still come from the base class,
        // which uses the accessible name set on the widget.
        if (t == QAccessible::Value)
            return Letter();
        return QAccessibleWidget::text(t);
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast to the second base must come before the conversion to void*: that base can lie
        // at a different address from this object, and the receiver treats the pointer as a
        // QAccessibleTextInterface.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // --- The text: the letter, read only ---
    QString text(int startOffset, int endOffset) const override
    {
        // Offsets outside the text are clamped and a negative end means the end of the text. For
        // "A, Nest", 0 to 1 gives "A", 3 to 99 gives "Nest", and 5 to 2 gives nothing. Start is
        // clamped first because it is the lower bound for end.
        const QString letter = Letter();
        const qsizetype start = std::clamp<qsizetype>(startOffset, 0, letter.size());
        const qsizetype end
            = endOffset < 0 ? letter.size() : std::clamp<qsizetype>(endOffset, start, letter.size());
        return letter.mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(Letter().size()); }
    // The text has no selection and no movable caret: the queries answer with zeros and the
    // setters do nothing.
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override { }
    void removeSelection(int) override { }
    void setSelection(int, int, int) override { }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override { }
    // Character positions on screen are not offered, so the rectangle is empty and no point maps
    // to an offset.
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override { }
    // The whole text is reported as a single run without attributes.
    QString attributes(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return QString();
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        // Expanded follows the list's visibility, so it is right however the list was opened or
        // closed.
        s.expanded = menu()->view() != nullptr && menu()->view()->isVisible();
        return s;
    }

    int childCount() const override { return menu()->view() != nullptr ? 1 : 0; }

    QAccessibleInterface* child(int index) const override
    {
        return index == 0 && menu()->view() != nullptr ? QAccessible::queryAccessibleInterface(menu()->view())
                                                       : nullptr;
    }

    // Must agree with child(): the list is index 0, and anything else is -1. The underlying
    // objects are compared, not the interface pointers.
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child != nullptr && child->object() == menu()->view() ? 0 : -1;
    }

    QStringList actionNames() const override
    {
        // The menu action is added in front of the inherited ones; doAction handles it and passes
        // other names to the base class.
        return QStringList { showMenuAction() } + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& actionName) override
    {
        if (actionName == showMenuAction())
            menu()->showPopup();
        else
            QAccessibleWidget::doAction(actionName);
    }

private:
    QuestionContainerElements::popMatch* menu() const
    {
        // The cast needs no check because the constructor accepts nothing but a popMatch.
        return static_cast<QuestionContainerElements::popMatch*>(widget());
    }

    // The letter as its list reads it: with the entry it stands for ("No letter" for none).
    QString Letter() const
    {
        // An entry without an accessible text falls back to the text the menu displays.
        const QString spoken = menu()->currentData(Qt::AccessibleTextRole).toString();
        return spoken.isEmpty() ? menu()->currentText() : spoken;
    }
};

// A matching class name means the object is of that class or derived from it, which is what makes
// the static casts valid. Null leaves the class to Qt's usual lookup.
QAccessibleInterface* interfaceFor(const QString& className, QObject* object)
{
    // Asked for each class of the object, from the most derived one up.
    if (className == QLatin1String(QuestionContainerElements::popMatch::staticMetaObject.className()))
        return new LetterMenuAccessible(static_cast<QuestionContainerElements::popMatch*>(object));
    if (className == QLatin1String(QuestionContainer::staticMetaObject.className()))
        return new PanelAccessible(static_cast<QWidget*>(object));
    // The zoomed picture's window, a scroll area to Qt, is announced as a window by its title.
    if (className == QLatin1String(PictureZoomWindow::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}

} // namespace

// The functions below fill %x and %y by name, so a changed wording must keep the markers its
// function supplies.
const LocalizedText::Text kQuestion_AnswerField(
    u"QuestionAccessibility.kQuestion_AnswerField", u"Answer to question %x");
const LocalizedText::Text kQuestion_Letter(u"QuestionAccessibility.kQuestion_Letter", u"%x, %y");
const LocalizedText::Text kQuestion_NoLetter(u"QuestionAccessibility.kQuestion_NoLetter", u"No letter");
const LocalizedText::Text kQuestion_ChosenWrong(
    u"QuestionAccessibility.kQuestion_ChosenWrong", u"%x: your answer, incorrect");
const LocalizedText::Text kQuestion_RightNotChosen(
    u"QuestionAccessibility.kQuestion_RightNotChosen", u"%x: the correct answer");
const LocalizedText::Text kQuestion_ChosenRight(
    u"QuestionAccessibility.kQuestion_ChosenRight", u"%x: your answer, correct");
const LocalizedText::Text kQuestion_Chosen(u"QuestionAccessibility.kQuestion_Chosen", u"%x: your answer");
const LocalizedText::Text kQuestion_AnswerRight(
    u"QuestionAccessibility.kQuestion_AnswerRight", u"your answer %x, correct");
const LocalizedText::Text kQuestion_AnswerAccepted(
    u"QuestionAccessibility.kQuestion_AnswerAccepted", u"your answer %x, correct as %y");
const LocalizedText::Text kQuestion_AnswerWrong(
    u"QuestionAccessibility.kQuestion_AnswerWrong", u"your answer %x, incorrect; the correct answer %y");
// The correct answer is %y here although there is no %x, matching its marker in the other answer
// texts.
const LocalizedText::Text kQuestion_NoAnswer(
    u"QuestionAccessibility.kQuestion_NoAnswer", u"no answer; the correct answer %y");
const LocalizedText::Text kQuestion_Part(u"QuestionAccessibility.kQuestion_Part", u"%x: %y");

QString AnswerFieldName(int32_t questionNumber)
{
    return PlaceholderText::Fill(kQuestion_AnswerField(), { { u"%x", QString::number(questionNumber) } });
}

QString LetterName(const QString& letter, const QString& entry)
{
    return PlaceholderText::Fill(kQuestion_Letter(), { { u"%x", letter }, { u"%y", entry } });
}

QString NoLetterName()
{
    return kQuestion_NoLetter();
}

QString ReviewedChoiceName(const QString& choice, ChoiceMark mark)
{
    switch (mark) {
    case ChoiceMark::Plain:
        return choice;
    case ChoiceMark::ChosenWrong:
        return PlaceholderText::Fill(kQuestion_ChosenWrong(), { { u"%x", choice } });
    case ChoiceMark::RightNotChosen:
        return PlaceholderText::Fill(kQuestion_RightNotChosen(), { { u"%x", choice } });
    case ChoiceMark::ChosenRight:
        return PlaceholderText::Fill(kQuestion_ChosenRight(), { { u"%x", choice } });
    case ChoiceMark::Chosen:
        return PlaceholderText::Fill(kQuestion_Chosen(), { { u"%x", choice } });
    }
    // Reached only for a value outside the enumeration; the choice is then read without a verdict.
    return choice;
}

// The caller decides whether the answer is right; the comparison here only selects the wording.
QString ReviewedAnswerName(const QString& answer, const QString& correct, bool right)
{
    if (right) {
        // A difference in case alone does not count, nor does a missing correct answer: "paris"
        // for "Paris" reads "your answer paris, correct", while "colour" accepted for "color"
        // reads "your answer colour, correct as color".
        const bool asTyped = answer.compare(correct, Qt::CaseInsensitive) == 0 || correct.isEmpty();
        return PlaceholderText::Fill(asTyped ? kQuestion_AnswerRight() : kQuestion_AnswerAccepted(),
            { { u"%x", answer }, { u"%y", correct } });
    }
    // Trimming serves this test alone: an answer of blanks is read as no answer, while other
    // answers are spoken as typed.
    if (answer.trimmed().isEmpty())
        return PlaceholderText::Fill(kQuestion_NoAnswer(), { { u"%y", correct } });
    return PlaceholderText::Fill(kQuestion_AnswerWrong(), { { u"%x", answer }, { u"%y", correct } });
}

// Joins names already built: AnswerFieldName(2) with a reviewed answer gives "Answer to question
// 2: your answer 144, correct".
QString PartName(const QString& part, const QString& words)
{
    return PlaceholderText::Fill(kQuestion_Part(), { { u"%x", part }, { u"%y", words } });
}

void ReachableByTab(QWidget* reviewed)
{
    // This policy accepts focus from the Tab key but not from a mouse click.
    reviewed->setFocusPolicy(Qt::TabFocus);
    FocusMark::Apply(reviewed);
}

void Install()
{
    // The constructors of the panels and of the zoom window both call this, so it runs many times
    // with the same function pointer.
    ControlAccessibility::InstallFactory(&interfaceFor);
}

} // namespace QuestionAccessibility
