#pragma once

#include <QObject>
#include <QPointer>

class CellEventsListbox;
class QEvent;
class QLineEdit;

// How the keyboard goes from a sign-in sheet's list of names to the password field beside it. The
// arrow keys only move the list's selection: the keyboard stays in the list, where a screen reader
// says each name it comes to (a keyboard taken to the field at every arrow would leave a student
// a round of Shift+Tab for each name passed, and a reader saying "password" instead of the name).
// A name chosen with the pointer, and Return or Enter on a chosen name, pass the keyboard on to the
// field while it shows, its text selected; Tab goes on to it as to any next control.
class NameChoiceToPassword : public QObject
{
    Q_OBJECT

public:
    // Watches list for field; owned by the list.
    NameChoiceToPassword(CellEventsListbox* list, QLineEdit* field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A name is chosen and its password field shows.
    bool PassesOn() const;
    void PassOn();

    CellEventsListbox* myList;
    QPointer<QLineEdit> myField;
};
