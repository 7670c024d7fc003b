#include "util/gui/GeneralDialogs.h"

#include "util/General.h"
#include "util/LangConstants.h"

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

// What a screen reader says of the box: its name is the message and its description the
// explanation (Qt names a box without a title by all of its text). A reader reads the box's name
// and then the labels in it that do not repeat the name: the one label of a box without a window,
// which shows the message and the explanation together, is read by the explanation alone, so the
// message is not heard twice.
void nameForReaders(QMessageBox& box, const QString& message, const QString& explanation)
{
    if (message.isEmpty()) {
        box.setAccessibleName(explanation);
        return;
    }
    box.setAccessibleName(message);
    box.setAccessibleDescription(explanation);
    if (explanation.isEmpty())
        return;
    const QString both = General::PlainMessageText(message, explanation);
    for (QLabel* label : box.findChildren<QLabel*>()) {
        if (label->text() == both)
            label->setAccessibleName(explanation);
    }
}

// Shows the box modally and deletes it; the box may already be gone with its window.
// Answers whether the action button closed it.
bool runAndDelete(const QPointer<QMessageBox>& box, const QPointer<QAbstractButton>& actionButton)
{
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
    nameForReaders(*box, message, explanation);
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
    nameForReaders(*box, message, explanation);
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
