/*
 * Forwards each raised event to the handler its starter attached, testing for an empty
 * std::function first because calling one throws std::bad_function_call.
 */
#include "server/EventNotifier.h"

void EventNotifier::DoNotify(bool flag, const QString& message)
{
    if (Notification)
        Notification(flag, message);
}

void EventNotifier::DoProgressUpdate(const QString& message)
{
    if (ProgressUpdate)
        ProgressUpdate(message);
}

QVariant EventNotifier::DoInfoRequired(const QVariant& request)
{
    return InfoRequired ? InfoRequired(request) : QVariant();
}
