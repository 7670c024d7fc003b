#pragma once

#include "signin/SignInWindowBase.h"

class CPEditFieldBig;
class CPListbox;
class CPPushButton;
class CPStaticTextBig;
class CPStaticTextSmall;
class LoginInformation;

// The sheet in which the student picks his or her name from the school directory's list of
// display names and, when the directory requires it, types the directory password. ShowFor hands
// back the chosen row's distinguished name (never its display name) and the password.
class winRequestNameLDAPList : public SignInWindowBase
{
    Q_OBJECT

public:
    // A new window, not shown yet (ShowFor shows it).
    winRequestNameLDAPList();

    // Lists the directory names of info, shows the window as a sheet on parent and returns once
    // OK (with a row chosen) or Cancel ended it: true with user and password set for OK; false
    // for Cancel (and when the program closed the window meanwhile), user and password left as
    // they were. The password field is emptied and the window closed when this returns.
    bool ShowFor(const LoginInformation& info, QWidget* parent, QString& user, QString& password);
    // ShowFor's first steps: the password row hidden when the directory needs none, and one row
    // per directory name, none selected.
    void FillList(const LoginInformation& info);

    bool WasCancel() const { return wasCancel; }

public slots:
    void lblPassword_AcceleratorKey();
    void btnOK_Action();
    void btnCancel_Action();

protected:
    bool wasCancel = false;

private:
    CPEditFieldBig* myFldPassword;
    CPStaticTextBig* myElaWelcome1;
    CPStaticTextSmall* myElaExplain1;
    CPListbox* myLstStudents;
    CPStaticTextBig* myLblPassword;
    CPPushButton* myBtnOK;
    CPPushButton* myBtnCancel;
};
