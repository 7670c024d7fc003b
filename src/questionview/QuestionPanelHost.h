#pragma once

#include <QString>

class CPEditFieldBig;
class QuestionContainer;
class QWidget;

// What a question panel asks of the test window that holds it: page scrolling by keys, keeping a
// control in view and the word bank. The test window implements it; a panel finds it as the
// top-level window that holds the panel. A panel shown anywhere else (the gallery, a test without
// a window) finds none, and its hooks then do nothing: keys reach its fields and the word bank is
// not told.
class QuestionPanelHost
{
public:
    virtual ~QuestionPanelHost();

    // Scrolls the test page for Home, End, Page Up, Page Down and, unless the key was typed in a
    // text area, the Up and Down arrows; true when it scrolled (the key then reaches no field).
    virtual bool HandleKey(const QString& key, bool inTextArea) = 0;
    // The one-line field into which a click on a word of the word bank writes; null for none,
    // which disables the word bank.
    virtual void SetLastSelectedField(CPEditFieldBig* field) = 0;
    // An answer field's text changed from previousText to newText: the word bank redraws the
    // words equal to either.
    virtual void UpdateWordBank(const QString& previousText, const QString& newText) = 0;
    // Scrolls the page so that the control (on a panel of the page) stands whole inside what the
    // student sees, with a margin: a pop-up menu asks before it opens its list.
    virtual void KeepInView(QWidget* control) = 0;
    // The panel's height changed after it was built (a movie of it opened and took its size):
    // the page makes room for it, and what the student sees stays where it is.
    virtual void PanelHeightChanged(QuestionContainer* panel) = 0;

    // The host of the panel: its top-level window when that is a test window, else null.
    static QuestionPanelHost* Of(const QWidget* panel);
};
