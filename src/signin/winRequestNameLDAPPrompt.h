#pragma once

#include "signin/SignInWindowBase.h"
#include "util/LocalizedText.h"

class CPEditFieldBig;
class CPPushButton;
class CPStaticTextBig;
class CPStaticTextSmall;

// The sheet in which the student types a directory user name and, when the directory requires
// it, the directory password. The user name keeps the protocol's separators and control
// characters out, as the typed name does; the password keeps what was typed but line ends.
class winRequestNameLDAPPrompt : public SignInWindowBase
{
    Q_OBJECT

public:
    // A new window, not shown yet (ShowFor shows it).
    winRequestNameLDAPPrompt();

    // Shows the window as a sheet on parent, without the password row unless requiresPassword,
    // and returns once OK or Cancel ended it: true with user and password set for OK; false for
    // Cancel (and when the program closed the window meanwhile), user and password left as they
    // were. The password field is emptied and the window closed when this returns.
    bool ShowFor(bool requiresPassword, QWidget* parent, QString& user, QString& password);
    // ShowFor's first step: without a password the row goes and the window gets shorter.
    void LayoutFor(bool requiresPassword);

    bool WasCancel() const { return wasCancel; }

    static const LocalizedText::Text kChooseName_LDAPPromptExplain;
    static const LocalizedText::Text kChooseName_LDAPPromptExplainNoAuth;
    static const LocalizedText::Text kChooseName_UserName;

public slots:
    void fldUsername_KeyDown(const QString& key, bool& handled);
    void elaPassword_AcceleratorKey();
    void btnOK_Action();
    void btnCancel_Action();

protected:
    bool wasCancel = false;

private:
    CPStaticTextBig* myElaWelcome;
    CPStaticTextSmall* myElaExplain;
    CPStaticTextBig* myElaUsername;
    CPEditFieldBig* myFldUsername;
    CPStaticTextBig* myElaPassword;
    CPEditFieldBig* myFldPassword;
    CPPushButton* myBtnOK;
    CPPushButton* myBtnCancel;
};
