#pragma once

#include <QString>

class QObject;

// How the program reports to and asks the user, seen from code without widgets. The GUI
// implements it with window-modal message boxes; tests implement it with a scripted double.
// window is the window the dialog belongs to, or null for an application-modal dialog.
class Reporter
{
public:
    virtual ~Reporter() = default;

    // Returns when the user has closed the message.
    virtual void MessageBox(const QString& message, const QString& explanation, QObject* window) = 0;

    // True only when the user chose the action button.
    virtual bool AskQuestion(const QString& message, const QString& explanation, const QString& actionCaption,
        const QString& cancelCaption, QObject* window)
        = 0;

    // The same for an action that loses what the user cannot get back: Return, like Escape,
    // chooses the cancel button.
    virtual bool AskDestructiveQuestion(const QString& message, const QString& explanation,
        const QString& actionCaption, const QString& cancelCaption, QObject* window)
        = 0;
};
