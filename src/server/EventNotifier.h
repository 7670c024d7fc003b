#pragma once

#include <QString>
#include <QVariant>
#include <functional>

// How an update from the results server reports to whoever started it and asks it for
// information: the starter attaches handlers, the update raises the events.
class EventNotifier
{
public:
    std::function<void(bool flag, const QString& message)> Notification;
    std::function<void(const QString& message)> ProgressUpdate;
    std::function<QVariant(const QVariant& request)> InfoRequired;

    // Each raises its event; without a handler the first two do nothing and the last answers
    // an empty value.
    void DoNotify(bool flag, const QString& message);
    void DoProgressUpdate(const QString& message);
    QVariant DoInfoRequired(const QVariant& request);
};
