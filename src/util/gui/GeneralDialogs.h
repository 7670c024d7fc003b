#pragma once

#include "util/Reporter.h"

class QMessageBox;

// The program's dialogs behind the reporter interface. With a window, a message or question is
// a window-modal sheet of that window; without one, an application-modal box. Texts are always
// shown as plain text: they may come from a peer or a quiz. A screen reader names a box by its
// message and describes it by its explanation; a sheet whose message only repeats its window's
// title is named by its explanation.
class DialogReporter : public Reporter
{
public:
    // A message with its explanation below it and one OK button (kGeneral_OK) as a sheet of
    // window; without a window, one plain box with the message, a blank line and the
    // explanation, and the platform's OK button.
    void MessageBox(const QString& message, const QString& explanation, QObject* window) override;

    // The question icon, the action button (default) and the cancel button (escape). True only
    // for the action button; closing the dialog any other way, or losing its window, is false.
    bool AskQuestion(const QString& message, const QString& explanation, const QString& actionCaption,
        const QString& cancelCaption, QObject* window) override;
    // The same, with the cancel button as the default too.
    bool AskDestructiveQuestion(const QString& message, const QString& explanation,
        const QString& actionCaption, const QString& cancelCaption, QObject* window) override;

    // Makes one DialogReporter, kept for the rest of the run, the program's reporter.
    static void Install();

    // What a screen reader says of a box with this message and explanation (its texts set): the
    // box is named by the message and described by the explanation (named by the explanation alone
    // where the message only repeats the title of the window the box is a sheet of), and its
    // labels, whose words those carry, are not read again.
    static void NameForReaders(QMessageBox& box, const QString& message, const QString& explanation);
};
