#pragma once

#include <QAccessible>
#include <QList>
#include <QString>
#include <QStringList>

class QAccessibleInterface;
class QObject;
class QWidget;

// A window as a screen reader finds it, through Qt's accessibility interfaces (what the desktop's
// accessibility bus carries): the tests' one judge of whether a student who cannot see the screen
// can name every control and read every text.
namespace ScreenReading {

// The role in the words a screen reader speaks (AT-SPI's): "push button", "text", "filler".
QString RoleName(QAccessible::Role role);

// What is wrong with the window for a screen reader, one line a fault, empty when nothing is:
// - the window itself is no frame, dialog or alert, or has no title to announce;
// - a control a student can give the keyboard to (Tab, a click) and that shows has no name, or a
//   role that is not its kind's (a text field must read as text, a button as a push button; a
//   focusable widget of no kind a reader knows is a fault);
// - a row of a list that shows has no name.
// Each line names the window, the control's object name and class, and the fault.
QStringList Faults(QWidget* window);

// The names and roles of what a reader meets in the window, in the tree's order (which is the
// order in which a reader reads the window aloud), one line each: "<role> '<name>'" indented two
// blanks a level, the things that do not show and the nameless fillers left out.
QStringList Reading(QWidget* window);

// What a reader says as the focus comes to the object: the names of the groups it enters that
// hold it ("Question 2: ... grouping"), then the control's name, role, state and value.
QString Announcement(QObject* focused);

// Every object in the window's tree that says it has the keyboard's focus, in the tree's order:
// where a reader lands. (Only the focused control should say so.)
QList<QObject*> FocusedObjects(QWidget* window);

// The name of the nearest group (a question's panel) that holds the object; empty for none.
QString EnclosingGroupName(QObject* object);

} // namespace ScreenReading
