/*
 * Routes messages and questions to one reporter for the whole process, set through SetReporter.
 * With none set, a message goes to the log as plain text and a question counts as declined, so
 * code that asks can also run without windows.
 */
#include "util/General.h"
#include "util/Reporter.h"

#include <QDebug>

namespace General {

namespace {
// Held but not owned: nothing here deletes it, so set it to null before the reporter goes away.
Reporter* theReporter = nullptr;
} // namespace

void SetReporter(Reporter* reporter)
{
    theReporter = reporter;
}

Reporter* CurrentReporter()
{
    return theReporter;
}

void MessageBox(const QString& message, const QString& explanation, bool /*flag*/, QObject* window)
{
    if (theReporter) {
        theReporter->MessageBox(message, explanation, window);
        return;
    }
    qWarning().noquote() << PlainMessageText(message, explanation);
}

bool AskQuestion(const QString& message, const QString& explanation, const QString& actionCaption,
    const QString& cancelCaption, bool /*flag*/, QObject* window)
{
    if (theReporter)
        return theReporter->AskQuestion(message, explanation, actionCaption, cancelCaption, window);
    return false;
}

bool AskDestructiveQuestion(const QString& message, const QString& explanation, const QString& actionCaption,
    const QString& cancelCaption, QObject* window)
{
    if (theReporter)
        return theReporter->AskDestructiveQuestion(
            message, explanation, actionCaption, cancelCaption, window);
    return false;
}

// The blank line appears only between two parts that both have text: "A" with an empty explanation
// stays "A".
QString PlainMessageText(const QString& message, const QString& explanation)
{
    if (explanation.isEmpty())
        return message;
    if (message.isEmpty())
        return explanation;
    return message + QStringLiteral("\n\n") + explanation;
}

} // namespace General
