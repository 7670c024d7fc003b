/*
 * Offers a list of directory names and an optional password field on a modal sheet, and hands the
 * choice back through two output strings. ShowFor drives it: FillList sets up rows and layout,
 * RunModalOver keeps the sheet up until a button slot calls EndModal, and the answer is then read
 * from the controls. Each row carries its distinguished name as a cell tag, so the text on screen
 * never serves as the key. Cancel leaves its mark in wasCancel, which nothing here sets back, so a
 * window serves one ShowFor.
 */
#include "signin/winRequestNameLDAPList.h"

#include "session/LoginInformation.h"
#include "signin/NameChoiceToPassword.h"
#include "signin/SignInText.h"
#include "signin/winRequestNameList.h"
#include "ui/CPEditFieldBig.h"
#include "ui/CPListbox.h"
#include "ui/CPPushButton.h"
#include "ui/CPStaticText.h"
#include "ui/ControlAccessibility.h"
#include "ui/ControlText.h"
#include "ui/LabelFit.h"
#include "util/LangConstants.h"

#include <QPointer>

winRequestNameLDAPList::winRequestNameLDAPList()
    : SignInWindowBase(SheetWindow, MainScreenPlacement, 340, 314)
    , myFldPassword(new CPEditFieldBig(this))
    , myElaWelcome1(new CPStaticTextBig(this))
    , myElaExplain1(new CPStaticTextSmall(this))
    , myLstStudents(new CPListbox(this))
    , myLblPassword(new CPStaticTextBig(this))
    , myBtnOK(new CPPushButton(this))
    , myBtnCancel(new CPPushButton(this))
{
    setObjectName(QStringLiteral("winRequestNameLDAPList"));
    setWindowTitle(QStringLiteral("Untitled"));
    // A sheet shows no title: a screen reader announces the window as the class list's is titled.
    setAccessibleName(winRequestNameList::kChooseName_ListTItle());

    myFldPassword->setObjectName(QStringLiteral("fldPassword"));
    myFldPassword->setGeometry(95, 239, 225, 22);
    SignInText::MakePasswordField(myFldPassword);

    myElaWelcome1->setObjectName(QStringLiteral("elaWelcome1"));
    myElaWelcome1->setGeometry(20, 14, 300, 20);
    myElaWelcome1->setText(LangConstants::kChooseName_Welcome());
    ControlText::SetBold(myElaWelcome1, true);

    myElaExplain1->setObjectName(QStringLiteral("elaExplain1"));
    myElaExplain1->setGeometry(20, 38, 300, 18);
    myElaExplain1->setText(LangConstants::kChooseName_PleaseSelect());
    ControlText::SetTextSize(myElaExplain1, 11);

    myLstStudents->setObjectName(QStringLiteral("lstStudents"));
    myLstStudents->setGeometry(20, 60, 300, 167);
    myLstStudents->SetColumnCount(1);
    myLstStudents->SetHasHeading(false);
    myLstStudents->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    myLstStudents->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    myLstStudents->setSelectionMode(QAbstractItemView::SingleSelection);
    myLstStudents->setDragEnabled(false);

    myLblPassword->setObjectName(QStringLiteral("lblPassword"));
    myLblPassword->setGeometry(20, 240, 72, 20);
    myLblPassword->setText(LangConstants::kChooseName_Password());
    ControlAccessibility::NameByLabel(myLstStudents, myElaExplain1);
    ControlAccessibility::NameByLabel(myFldPassword, myLblPassword);
    // The arrows move through the names, the keyboard staying on them; a click or Return on a
    // name goes on to the password.
    new NameChoiceToPassword(myLstStudents, myFldPassword);

    myBtnOK->setObjectName(QStringLiteral("btnOK"));
    myBtnOK->setGeometry(240, 274, 80, 20);
    myBtnOK->setText(LangConstants::kGeneral_OK());
    myBtnOK->SetDefaultButton(true);

    myBtnCancel->setObjectName(QStringLiteral("btnCancel"));
    myBtnCancel->setGeometry(148, 274, 80, 20);
    myBtnCancel->setText(LangConstants::kGeneral_Cancel());
    myBtnCancel->SetCancelButton(true);

    // The keyboard starts on the names: the password follows the name it belongs to.
    setTabOrder(myLstStudents, myFldPassword);
    // Each call puts its second widget behind its first, so the chain is built from front to back.
    setTabOrder(myFldPassword, myBtnOK);
    setTabOrder(myBtnOK, myBtnCancel);

    connect(myLblPassword, &CPStaticTextBig::AcceleratorKey, this,
        &winRequestNameLDAPList::lblPassword_AcceleratorKey);
    connect(myBtnOK, &CPPushButton::Action, this, &winRequestNameLDAPList::btnOK_Action);
    connect(myBtnCancel, &CPPushButton::Action, this, &winRequestNameLDAPList::btnCancel_Action);
    // ShowFor empties the field itself; this also covers a Close that comes from elsewhere.
    connect(this, &WindowBase::Close, myFldPassword, &QLineEdit::clear);
    // The prompt shows its whole text in the font it opened with; the field makes room.
    connect(this, &WindowBase::Open, this,
        [this] { LabelFit::WidenBesideFields({ myLblPassword }, { myFldPassword }); });
}

void winRequestNameLDAPList::lblPassword_AcceleratorKey()
{
    myFldPassword->setFocus();
}

void winRequestNameLDAPList::btnOK_Action()
{
    // Without a chosen row OK does nothing and the sheet stays up.
    if (myLstStudents->ListIndex() < 0)
        return;
    EndModal();
}

void winRequestNameLDAPList::btnCancel_Action()
{
    wasCancel = true;
    EndModal();
}

void winRequestNameLDAPList::FillList(const LoginInformation& info)
{
    if (!info.LDAPRequiresAuthentication) {
        myLblPassword->hide();
        myFldPassword->hide();
        // The list reaches down to where the password field ended.
        const QRect list = myLstStudents->geometry();
        // Hiding a widget leaves its geometry alone, so the field's place can still be read here.
        const int bottom = myFldPassword->y() + myFldPassword->height();
        // With the constructor's numbers the field ends at 239 + 22 = 261 and the list at 60 + 167
        // = 227, so the height grows from 167 to 167 + 261 - 227 = 201.
        myLstStudents->resize(list.width(), list.height() + bottom - (list.y() + list.height()));
    }
    // Index i pairs a name with its distinguished name, and the tag goes on the row just added,
    // ListCount() - 1. Rows are added to those already there, so the list has to be empty
    // beforehand.
    for (qsizetype i = 0; i < info.ListOfStudentNames.size(); ++i) {
        myLstStudents->AddRow(info.ListOfStudentNames.at(i));
        // A name without a distinguished name gives the empty user, which the server refuses.
        myLstStudents->SetCellTag(myLstStudents->ListCount() - 1, 0, info.ListOfLdapDns.value(i));
    }
    // -1 means no choice, the state btnOK_Action turns away.
    myLstStudents->SetListIndex(-1);
}

bool winRequestNameLDAPList::ShowFor(
    const LoginInformation& info, QWidget* parent, QString& user, QString& password)
{
    FillList(info);
    // The window can be deleted while the modal call runs; the QPointer then turns null, and no
    // member may be touched any more.
    QPointer<winRequestNameLDAPList> self(this);
    const bool answered = RunModalOver(parent);
    if (!self)
        return false;
    const bool cancelled = wasCancel || !answered;
    const int32_t row = myLstStudents->ListIndex();
    const QString chosen = row >= 0 ? myLstStudents->CellTag(row, 0).toString() : QString();
    const QString typed = SignInText::CleanPassword(myFldPassword->text());
    // The answers sit in local copies by now. Emptying and closing come before the cancel test, so
    // that a cancelled sheet keeps no password either.
    myFldPassword->clear();
    close();
    if (cancelled)
        return false;
    user = chosen;
    password = typed;
    return true;
}
