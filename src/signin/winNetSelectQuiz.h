#pragma once

#include "signin/SignInWindowBase.h"

#include <QStringList>

class CPListbox;
class CPPushButton;
class CPStaticTextBig;

// The sheet in which the student picks one of the quizzes that a teacher's server offers. Each
// entry is a quiz name and its identifier joined by ";"; the rows show the names and keep the
// identifiers, and ShowFor hands back the identifier of the chosen quiz, or the empty text for
// Stop Session.
class winNetSelectQuiz : public SignInWindowBase
{
    Q_OBJECT

public:
    // A new chooser, not shown yet (ShowFor shows it).
    winNetSelectQuiz();

    // Fills the list, shows the window as a sheet on parent and returns once a button has
    // ended it: the chosen quiz's identifier, or the empty text for Stop Session (and when the
    // program closed the window meanwhile). The window is closed when this returns.
    QString ShowFor(const QStringList& entries, QWidget* parent);
    // ShowFor's first step: one row per entry, the first selected.
    void FillList(const QStringList& entries);

    bool WasCancel() const { return wasCancel; }

public slots:
    void StaticText1_Open();
    void lstQuizzes_DoubleClick();
    void lstQuizzes_Change();
    void btnOK_Action();
    void btnCancel_Action();

protected:
    bool wasCancel = false;

private:
    CPStaticTextBig* myStaticText1;
    CPListbox* myLstQuizzes;
    CPPushButton* myBtnOK;
    CPPushButton* myBtnCancel;
};
