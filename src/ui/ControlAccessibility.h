#pragma once

#include <QAccessible>
#include <QPointer>

class QLabel;
class QWidget;

// What a screen reader is told of the program's windows and controls where Qt's own accessibility
// interfaces say too little: the interfaces are installed with Qt's accessibility once, by the
// first window, canvas or text area made.
// - A window of the program (FrameworkWindow) is a frame, or a dialog when it is modal or a sheet,
//   named by its title: Qt sees a plain widget and says "filler", so a reader announced no window
//   as it opened. (A window class may be read otherwise through a factory of its own, installed
//   with InstallFactory: Qt asks the most derived class first.)
// - A canvas that shows a text as a picture (a question, the instructions, a graded answer) and
//   carries that text as its accessible name is a label; a nameless one stays a filler.
// - A part that passes the focus on (a text area's viewport) is not where the focus is: Qt reports
//   it focused with the control it passes the focus to, and a reader then landed on a nameless
//   filler inside the essay's area instead of the area itself.
// - A password field (any line edit that does not show what is typed) tells its text changes as
//   the screen shows them, a password character for each character typed, and its value changes
//   not at all: no reader speaks a password aloud, and no program on the accessibility bus reads
//   it. Qt's own interface of the field gives no reader its text. (The update handler, installed
//   with the interfaces, is the one place for every password field.)
// - A text field the keyboard moves to (Tab, Shift+Tab, a mnemonic, a window given the keyboard
//   back) tells its focus as the keyboard arrives, before anything it does on arriving: a line
//   edit selects its text and moves its caret, and the e-mail field's hint goes, before Qt tells
//   the focus, and a reader (Orca) landed on the field with the first of those, silently, and then
//   took the focus for one it already had. Qt's own focus event that follows is not told again.
//   (A watch of the application's events, installed with the interfaces, serves every field.)
// - A web view's page is told as its document where the view takes the keyboard, but as the
//   view's window becomes active again (the student comes back to it by Alt+Tab), where the page's
//   element that kept the keyboard is told: the engine tells nothing of it then, and a reader said
//   the document's name, not the field the student was typing in.
namespace ControlAccessibility {

void Install();

// Installs factory with Qt's accessibility, once for the process however often it is asked: every
// factory of the program's own interfaces goes in through here, so that each is installed by the
// first control that needs it and none twice.
void InstallFactory(QAccessible::InterfaceFactory factory);

// Names the control by the label that stands beside it for it, as a reader reads the label: its
// text without the accelerator's "&" and a closing colon. (The label is not made the field's
// buddy: a label's buddy is how StaticText shows and handles its own accelerator.)
void NameByLabel(QWidget* control, const QLabel* label);

// While it lives, nothing the part and what it holds tell of themselves reaches a reader: a part
// of a window being made, which a reader meets as it stands once it is made, or being let go, which
// no reader meets again, or a part whose changes a reader hears otherwise (a web page's loading
// progress: the page is heard as it stands). A long test page makes and lets go of its question panels as the
// view moves: their names, texts and showing, hundreds at a Shift+Tab to Stop, buried the one event a reader
// needed, the focus's, for as long as twenty seconds. Scopes nest.
class Untold
{
public:
    explicit Untold(QWidget* part);
    ~Untold();
    Untold(const Untold&) = delete;
    Untold& operator=(const Untold&) = delete;

private:
    QPointer<QWidget> myPart;
};

// While it lives, no focus event is told on the part or on anything inside it, a web view's page
// and its elements included: a web view whose page is leaving or not named yet, where a reader
// landed on the departing or a nameless document, said nothing and waited for a key. The view
// tells the focus itself once its page stands named (HTMLViewer). Every other event is told.
class FocusWithheld
{
public:
    explicit FocusWithheld(QWidget* part);
    ~FocusWithheld();
    FocusWithheld(const FocusWithheld&) = delete;
    FocusWithheld& operator=(const FocusWithheld&) = delete;

private:
    QPointer<QWidget> myPart;
};

// Tells a reader the focus on the element of the page a web view shows that has the keyboard, as
// the page's tree says; nothing where the page's document itself or nothing has it.
void TellFocusInPage(QWidget* view);

// The name a reader meets on the page a web view shows (its document, the view's first child as
// Qt WebEngine tells it); empty while the engine has given it none, or the view shows no document.
QString PageName(QWidget* view);

} // namespace ControlAccessibility
