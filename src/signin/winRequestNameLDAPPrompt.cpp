/*
 * Asks for a typed user name, with or without a password, on a modal sheet and returns both
 * through output parameters. ShowFor first lets LayoutFor cut the sheet down to what is needed,
 * then waits in RunModalOver until a button slot calls EndModal, and last reads the fields. The
 * user name is guarded at three points: per key in fldUsername_KeyDown, on the field through
 * KeepFieldClean, and by CleanName on the final text. The caller's strings are written only when
 * the answer was not cancelled.
 */
#include "signin/winRequestNameLDAPPrompt.h"

#include "signin/SignInText.h"
#include "ui/CPEditFieldBig.h"
#include "ui/CPPushButton.h"
#include "ui/CPStaticText.h"
#include "ui/ControlAccessibility.h"
#include "ui/ControlText.h"
#include "ui/EdgeLocks.h"
#include "ui/LabelFit.h"
#include "util/LangConstants.h"
#include "util/LocalizedText.h"

#include <QPointer>

// Key and English default of each of winRequestNameLDAPPrompt's texts.
const LocalizedText::Text winRequestNameLDAPPrompt::kChooseName_LDAPPromptExplain(
    u"winRequestNameLDAPPrompt.kChooseName_LDAPPromptExplain",
    u"Enter your username and password to log in.");
const LocalizedText::Text winRequestNameLDAPPrompt::kChooseName_LDAPPromptExplainNoAuth(
    u"winRequestNameLDAPPrompt.kChooseName_LDAPPromptExplainNoAuth", u"Enter your username to log in.");
const LocalizedText::Text winRequestNameLDAPPrompt::kChooseName_UserName(
    u"winRequestNameLDAPPrompt.kChooseName_UserName", u"User Name:");

winRequestNameLDAPPrompt::winRequestNameLDAPPrompt()
    : SignInWindowBase(SheetWindow, MainScreenPlacement, 340, 169)
    , myElaWelcome(new CPStaticTextBig(this))
    , myElaExplain(new CPStaticTextSmall(this))
    , myElaUsername(new CPStaticTextBig(this))
    , myFldUsername(new CPEditFieldBig(this))
    , myElaPassword(new CPStaticTextBig(this))
    , myFldPassword(new CPEditFieldBig(this))
    , myBtnOK(new CPPushButton(this))
    , myBtnCancel(new CPPushButton(this))
{
    setObjectName(QStringLiteral("winRequestNameLDAPPrompt"));
    setWindowTitle(QStringLiteral("Untitled"));
    // A sheet shows no title: a screen reader announces the window as the typed name's is titled.
    setAccessibleName(LangConstants::kChooseName_TypeTitle());

    myElaWelcome->setObjectName(QStringLiteral("elaWelcome"));
    myElaWelcome->setGeometry(20, 14, 300, 20);
    myElaWelcome->setText(LangConstants::kChooseName_Welcome());
    ControlText::SetBold(myElaWelcome, true);

    myElaExplain->setObjectName(QStringLiteral("elaExplain"));
    myElaExplain->setGeometry(20, 36, 300, 18);
    myElaExplain->setText(kChooseName_LDAPPromptExplain());
    ControlText::SetTextSize(myElaExplain, 11);

    myElaUsername->setObjectName(QStringLiteral("elaUsername"));
    myElaUsername->setGeometry(20, 66, 80, 20);
    myElaUsername->setText(kChooseName_UserName());

    myFldUsername->setObjectName(QStringLiteral("fldUsername"));
    myFldUsername->setGeometry(104, 65, 216, 22);
    // A user name need not be a dictionary word: completing it or starting it with a capital could
    // change what the student means to type.
    myFldUsername->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    SignInText::KeepFieldClean(myFldUsername, &SignInText::CleanName);

    myElaPassword->setObjectName(QStringLiteral("elaPassword"));
    myElaPassword->setGeometry(20, 96, 80, 20);
    myElaPassword->setText(LangConstants::kChooseName_Password());

    myFldPassword->setObjectName(QStringLiteral("fldPassword"));
    myFldPassword->setGeometry(104, 95, 216, 22);
    SignInText::MakePasswordField(myFldPassword);
    ControlAccessibility::NameByLabel(myFldUsername, myElaUsername);
    ControlAccessibility::NameByLabel(myFldPassword, myElaPassword);

    myBtnOK->setObjectName(QStringLiteral("btnOK"));
    myBtnOK->setGeometry(240, 130, 80, 20);
    myBtnOK->setText(LangConstants::kGeneral_OK());
    myBtnOK->SetDefaultButton(true);
    // LayoutFor relies on the bottom lock: when it shortens the window, the edge carries the
    // buttons up. Left at their old place they would be cut off.
    EdgeLocks::SetLocks(myBtnOK, EdgeLocks::LockLeft | EdgeLocks::LockBottom);

    myBtnCancel->setObjectName(QStringLiteral("btnCancel"));
    myBtnCancel->setGeometry(148, 130, 80, 20);
    myBtnCancel->setText(LangConstants::kGeneral_Cancel());
    myBtnCancel->SetCancelButton(true);
    EdgeLocks::SetLocks(myBtnCancel, EdgeLocks::LockLeft | EdgeLocks::LockBottom);

    connect(myFldUsername, &CPEditFieldBig::KeyDown, this, &winRequestNameLDAPPrompt::fldUsername_KeyDown);
    connect(myElaPassword, &CPStaticTextBig::AcceleratorKey, this,
        &winRequestNameLDAPPrompt::elaPassword_AcceleratorKey);
    connect(myBtnOK, &CPPushButton::Action, this, &winRequestNameLDAPPrompt::btnOK_Action);
    connect(myBtnCancel, &CPPushButton::Action, this, &winRequestNameLDAPPrompt::btnCancel_Action);
    // Tied to Close, the clearing also happens when something other than ShowFor closes the
    // window.
    connect(this, &WindowBase::Close, myFldPassword, &QLineEdit::clear);
    // The prompts show their whole texts in the font they opened with; the fields make room.
    connect(this, &WindowBase::Open, this, [this] {
        LabelFit::WidenBesideFields({ myElaUsername, myElaPassword }, { myFldUsername, myFldPassword });
    });
}

void winRequestNameLDAPPrompt::fldUsername_KeyDown(const QString& key, bool& handled)
{
    // Pasted text does not arrive as single separator keys, so this test alone cannot keep the
    // name clean.
    handled = SignInText::IsNameSeparator(key);
}

void winRequestNameLDAPPrompt::elaPassword_AcceleratorKey()
{
    myFldPassword->setFocus();
}

void winRequestNameLDAPPrompt::btnOK_Action()
{
    // Nothing is tested here: OK with an empty user name ends the sheet too, and the caller has to
    // deal with it.
    EndModal();
}

void winRequestNameLDAPPrompt::btnCancel_Action()
{
    wasCancel = true;
    EndModal();
}

// This only takes away: true leaves the sheet as it is and does not bring a removed row back.
// Without the password the height becomes 169 - (130 - 96) = 135 and the buttons move from y 130
// to 96, still 19 above the bottom edge.
void winRequestNameLDAPPrompt::LayoutFor(bool requiresPassword)
{
    if (!requiresPassword) {
        myElaPassword->hide();
        myFldPassword->hide();
        // The text set in the constructor asks for a password as well.
        myElaExplain->setText(kChooseName_LDAPPromptExplainNoAuth());
        // The buttons, locked to the bottom edge, move up into the password's row.
        SetFixedWindowSize(width(), height() - (myBtnOK->y() - myElaPassword->y()));
    }
}

bool winRequestNameLDAPPrompt::ShowFor(
    bool requiresPassword, QWidget* parent, QString& user, QString& password)
{
    // The layout has to be settled first, as RunModalOver returns only when the sheet is over.
    LayoutFor(requiresPassword);
    QPointer<winRequestNameLDAPPrompt> self(this);
    const bool answered = RunModalOver(parent);
    // Null means the window was deleted during the modal call; reading the fields below would then
    // touch freed memory.
    if (!self)
        return false;
    const bool cancelled = wasCancel || !answered;
    const QString typedUser = SignInText::CleanName(myFldUsername->text());
    const QString typedPassword = SignInText::CleanPassword(myFldPassword->text());
    // Both outcomes empty the field and close the sheet; the copies above hold the answer until
    // the cancel test.
    myFldPassword->clear();
    close();
    if (cancelled)
        return false;
    user = typedUser;
    password = typedPassword;
    return true;
}
