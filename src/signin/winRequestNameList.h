#pragma once

#include "signin/SignInWindowBase.h"
#include "util/LocalizedText.h"

class CPEditFieldBig;
class CPListbox;
class CPPushButton;
class CPStaticTextBig;
class CPStaticTextSmall;
class LoginInformation;

// The sheet in which the student picks his or her name from the teacher's class list, with a
// password for the names that need one. GetName hands back the name, or the name, ";" and the
// typed password; the empty text for Cancel.
class winRequestNameList : public SignInWindowBase
{
    Q_OBJECT

public:
    // A new window, not shown yet (GetName shows it).
    winRequestNameList();

    // Lists the class list of info, shows the window as a sheet on parent and returns once Begin
    // or Cancel ended it (see above). The password field is emptied and the window closed when
    // this returns; the program closing the window meanwhile counts as Cancel.
    QString GetName(const LoginInformation& info, QWidget* parent);
    // GetName's first step: one row per class-list name, none selected.
    void FillList(const LoginInformation& info);

    static const LocalizedText::Text kChooseName_ListTItle;

public slots:
    void lblWelcome_Open();
    void lstName_DoubleClick();
    void lstName_Change();
    void lblPassword_AcceleratorKey();
    void btnBegin_Action();
    void btnCancel_Action();
    void btnCancel_Open();

protected:
    bool WasCancel = false;

private:
    void WindowOpened();

    CPStaticTextBig* myLblWelcome;
    CPStaticTextSmall* myElaChooseName;
    CPListbox* myLstName;
    CPStaticTextBig* myLblPassword;
    CPEditFieldBig* myFldPassword;
    CPPushButton* myBtnBegin;
    CPPushButton* myBtnCancel;
};
