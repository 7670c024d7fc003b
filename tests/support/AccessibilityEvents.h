#pragma once

#include <QAccessible>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

// What the program hands to the platform's accessibility bridge, event by event: a handler beneath
// the program's own (ControlAccessibility), installed by the test programs' main before any window
// is made, so that what a test records is what a screen reader would be sent. It hands every event
// on to the bridge, as Qt would without it.
namespace AccessibilityEvents {

// One event as the bridge was handed it.
struct Told
{
    QAccessible::Event type = QAccessible::InvalidEvent;
    QPointer<QObject> object;
    // The class and object name of the object, kept in case it has gone since.
    QString objectName;
    int child = -1;
    // The texts the event carries: the inserted and the removed text of a text change, a changed
    // value.
    QStringList texts;

    // "TextInserted QLineEdit 'fldPassword' 'p'", as a failure reports it.
    QString Line() const;
};

// Installs the handler; the test programs' main does, once.
void InstallBeneathTheProgram();

// Records every event the bridge is handed while it lives. Qt's controls tell events only while
// its bridge is on: on a display with an accessibility bus (scripts/run-on-accessibility-bus.sh),
// never on the offscreen platform.
class Recording
{
public:
    Recording();
    ~Recording();
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    const QList<Told>& Events() const;
    // Every event's line, for a failure's message.
    QString Transcript() const;
};

} // namespace AccessibilityEvents
