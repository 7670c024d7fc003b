#pragma once

#include "signin/SignInWindowBase.h"
#include "util/LocalizedText.h"

#include <memory>

class CPEditFieldBig;
class CPPushButton;
class CPStaticTextBig;
class CPStaticTextSmall;
class Quiz;

// The sheet in which the student types a name and, if he or she wishes, an e-mail address. The
// protocol's separators (":", ";", ",") and control characters are kept out of both texts,
// whether typed or pasted; the e-mail field shows a grey hint while it is empty; and with a quiz
// given, a name that the quiz lists as having taken the assessment is refused.
class winRequestName : public SignInWindowBase
{
    Q_OBJECT

public:
    // A new window, not shown yet (GetName shows it).
    winRequestName();

    // Shows the window as a sheet on parent and returns the typed name once Begin or Cancel
    // ended it; email receives the typed address (empty for none). Cancel (or the program
    // closing the window meanwhile) returns the empty text and leaves email as it was. The
    // window is closed when this returns.
    QString GetName(const std::shared_ptr<Quiz>& quiz, QWidget* parent, QString& email);
    // Tells the student that the typed name already took the assessment and empties the name.
    void AlertAlready();

    bool WasCancel() const { return wasCancel; }

    static const LocalizedText::Text kChooseName_PleaseEnter;
    static const LocalizedText::Text kChooseName_NamePrompt;
    static const LocalizedText::Text kChooseName_EmailPrompt;
    static const LocalizedText::Text kChooseName_Optional;

public slots:
    void StaticText1_Open();
    void fldName_TextChange();
    void fldName_KeyDown(const QString& key, bool& handled);
    void fldEmail_KeyDown(const QString& key, bool& handled);
    void fldEmail_GotFocus();
    void fldEmail_LostFocus();
    void btnBegin_Action();
    void btnStop_Action();
    void btnStop_Open();

protected:
    // The hint's colour follows the desktop's palette when it changes.
    void changeEvent(QEvent* event) override;

    bool wasCancel = false;
    std::shared_ptr<Quiz> forQuiz;

private:
    void WindowOpened();
    void ShowHint(bool hint);
    // A typed address in the field's own text colour, the hint (shown in italics) in a paler one
    // that still reads: both from the desktop's palette.
    void ColorEmailField();
    // The rule of the returned texts: the separators and control characters removed.
    static QString Strip(const QString& text);

    CPStaticTextBig* myStaticText1;
    CPStaticTextSmall* myStaticText2;
    CPStaticTextBig* myLblName;
    CPEditFieldBig* myFldName;
    CPStaticTextBig* myLblEmail;
    CPEditFieldBig* myFldEmail = nullptr;
    CPPushButton* myBtnBegin;
    CPPushButton* myBtnStop;
};
