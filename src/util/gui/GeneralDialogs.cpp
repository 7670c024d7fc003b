#include "util/gui/GeneralDialogs.h"

#include "util/General.h"
#include "util/LangConstants.h"
#include "util/gui/HeldKeyGuard.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace {

QWidget* windowOf(QObject* window)
{
    auto* widget = qobject_cast<QWidget*>(window);
    return widget != nullptr ? widget->window() : nullptr;
}

// Message and explanation: the explanation is the smaller text below the message.
void setTexts(QMessageBox& box, const QString& message, const QString& explanation)
{
    box.setTextFormat(Qt::PlainText);
    box.setText(message);
    box.setInformativeText(explanation);
    // The explanation's label does not follow the box's text format in every Qt release.
    for (QLabel* label : box.findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
}

// A label of a box whose words the box's name and description already carry.
const char* const kReadThroughItsBox = "pellidorReadThroughItsBox";

// Such a label is left out of what a reader reads of the box: a reader reads a box's name, then the
// labels in it that do not repeat the name, then its description, and would say the explanation
// twice (or, where one label shows the message and the explanation together, all of it again).
class LabelReadThroughItsBox : public QAccessibleWidget
{
public:
    explicit LabelReadThroughItsBox(QWidget* label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    { }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? static_cast<const QLabel*>(widget())->text() : QString();
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = true;
        return s;
    }
};

QAccessibleInterface* interfaceFor(const QString& className, QObject* object)
{
    if (className != QLatin1String(QLabel::staticMetaObject.className())
        || !object->property(kReadThroughItsBox).toBool())
        return nullptr;
    return new LabelReadThroughItsBox(static_cast<QWidget*>(object));
}

} // namespace

void DialogReporter::NameForReaders(QMessageBox& box, const QString& message, const QString& explanation)
{
    static const bool installed = [] {
        QAccessible::installFactory(&interfaceFor);
        return true;
    }();
    (void)installed;
    // Qt names a box without a title by all of its text, which its labels say again. A message that
    // only repeats the title of the window the box stands over (what the program is, over the
    // start window named after it) tells a reader nothing: a reader that meets the box with the
    // keyboard already on its button says the box's name alone (Orca said "alert Brelvox
    // Pellidor. OK push button."), so such a box is named by its explanation, its words.
    const QWidget* over = box.parentWidget() != nullptr ? box.parentWidget()->window() : nullptr;
    const bool namedByExplanation
        = message.isEmpty() || (over != nullptr && !explanation.isEmpty() && message == over->windowTitle());
    box.setAccessibleName(namedByExplanation ? explanation : message);
    box.setAccessibleDescription(namedByExplanation ? QString() : explanation);
    for (QLabel* label : box.findChildren<QLabel*>()) {
        if (label->text().isEmpty())
            continue;
        label->setProperty(kReadThroughItsBox, true);
        // An interface Qt made already (as the text was set) is made again, as the label's.
        if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(label);
            made != nullptr && dynamic_cast<LabelReadThroughItsBox*>(made) == nullptr)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
}

namespace {

// Shows the box modally and deletes it; the box may already be gone with its window.
// Answers whether the action button closed it. The box is answered by a key the student presses
// while it shows, never by a key held down as it came up.
bool runAndDelete(const QPointer<QMessageBox>& box, const QPointer<QAbstractButton>& actionButton)
{
    HeldKeyGuard::Install(box);
    box->exec();
    if (box.isNull())
        return false;
    QAbstractButton* clicked = box->clickedButton();
    const bool chosenAction = clicked != nullptr && clicked == actionButton.data();
    delete box.data();
    return chosenAction;
}

// The question box: the action button and the cancel button (Escape); Return chooses the action,
// or the cancel button when the action loses something.
bool askWithDefault(const QString& message, const QString& explanation, const QString& actionCaption,
    const QString& cancelCaption, QObject* window, bool cancelIsDefault)
{
    QWidget* parent = windowOf(window);
    QPointer<QMessageBox> box = new QMessageBox(parent);
    setTexts(*box, message, explanation);
    DialogReporter::NameForReaders(*box, message, explanation);
    box->setIcon(cancelIsDefault ? QMessageBox::Warning : QMessageBox::Question);
    QPointer<QAbstractButton> action = box->addButton(
        actionCaption, cancelIsDefault ? QMessageBox::DestructiveRole : QMessageBox::AcceptRole);
    QPushButton* cancel = box->addButton(cancelCaption, QMessageBox::RejectRole);
    box->setDefaultButton(cancelIsDefault ? cancel : qobject_cast<QPushButton*>(action.data()));
    box->setEscapeButton(cancel);
    box->setWindowModality(parent != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
    return runAndDelete(box, action);
}

} // namespace

void DialogReporter::MessageBox(const QString& message, const QString& explanation, QObject* window)
{
    QWidget* parent = windowOf(window);
    QPointer<QMessageBox> box = new QMessageBox(parent);
    if (parent != nullptr) {
        setTexts(*box, message, explanation);
        QPushButton* ok = box->addButton(LangConstants::kGeneral_OK(QString()), QMessageBox::AcceptRole);
        box->setDefaultButton(ok);
        box->setEscapeButton(ok);
        box->setWindowModality(Qt::WindowModal);
    } else {
        setTexts(*box, General::PlainMessageText(message, explanation), QString());
        box->setStandardButtons(QMessageBox::Ok);
        box->setWindowModality(Qt::ApplicationModal);
    }
    DialogReporter::NameForReaders(*box, message, explanation);
    runAndDelete(box, nullptr);
}

bool DialogReporter::AskQuestion(const QString& message, const QString& explanation,
    const QString& actionCaption, const QString& cancelCaption, QObject* window)
{
    return askWithDefault(message, explanation, actionCaption, cancelCaption, window, false);
}

bool DialogReporter::AskDestructiveQuestion(const QString& message, const QString& explanation,
    const QString& actionCaption, const QString& cancelCaption, QObject* window)
{
    return askWithDefault(message, explanation, actionCaption, cancelCaption, window, true);
}

void DialogReporter::Install()
{
    static DialogReporter theReporter;
    General::SetReporter(&theReporter);
}
