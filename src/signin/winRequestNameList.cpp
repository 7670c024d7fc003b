/*
 * Lets the student choose a name on a modal sheet and returns it as one string, with the typed
 * password appended where there is one. FillList marks the names that need a password in an
 * invisible column, and lstName_Change reads that mark when the choice changes, to show or hide
 * the password row. The list's height doubles as the record of that state, so height and
 * visibility have to change together. GetName runs the whole course: fill, wait until a button
 * slot ends the sheet, read, empty, close. On opening, the sheet also adjusts its size and Cancel
 * button to the current language.
 */
#include "signin/winRequestNameList.h"

#include "session/LoginInformation.h"
#include "signin/NameChoiceToPassword.h"
#include "signin/SignInText.h"
#include "ui/CPEditFieldBig.h"
#include "ui/CPListbox.h"
#include "ui/CPPushButton.h"
#include "ui/CPStaticText.h"
#include "ui/ControlAccessibility.h"
#include "ui/ControlText.h"
#include "ui/EdgeLocks.h"
#include "ui/LabelFit.h"
#include "util/General.h"
#include "util/LangConstants.h"
#include "util/LocalizedText.h"
#include "util/gui/GeneralWindows.h"

#include <QPointer>

namespace {

// The list's two heights: the whole height, and the height that leaves room for the password row.
constexpr int kListFullHeight = 194;
// The list starts at y 60: at 160 high it ends at 220, above the password field at 232; at 194 it
// ends at 254, level with the field's lower edge.
constexpr int kListWithPasswordHeight = 160;
// The column that marks the names that need a password.
constexpr int kPasswordColumn = 4;

} // namespace

// Key and English default of each of winRequestNameList's texts.
const LocalizedText::Text winRequestNameList::kChooseName_ListTItle(
    u"winRequestNameList.kChooseName_ListTItle", u"Choose Name");

winRequestNameList::winRequestNameList()
    : SignInWindowBase(SheetWindow, MainScreenPlacement, 300, 306)
    , myLblWelcome(new CPStaticTextBig(this))
    , myElaChooseName(new CPStaticTextSmall(this))
    , myLstName(new CPListbox(this))
    , myLblPassword(new CPStaticTextBig(this))
    , myFldPassword(new CPEditFieldBig(this))
    , myBtnBegin(new CPPushButton(this))
    , myBtnCancel(new CPPushButton(this))
{
    setObjectName(QStringLiteral("winRequestNameList"));
    setWindowTitle(kChooseName_ListTItle());

    myLblWelcome->setObjectName(QStringLiteral("lblWelcome"));
    myLblWelcome->setGeometry(20, 14, 98, 20);
    myLblWelcome->setText(LangConstants::kChooseName_Welcome());
    ControlText::SetTextSize(myLblWelcome, 13);
    ControlText::SetBold(myLblWelcome, true);
    EdgeLocks::SetLocks(myLblWelcome, EdgeLocks::StretchWidth);

    myElaChooseName->setObjectName(QStringLiteral("elaChooseName"));
    myElaChooseName->setGeometry(20, 40, 259, 16);
    myElaChooseName->setText(LangConstants::kChooseName_PleaseSelect());
    myElaChooseName->setWordWrap(true);
    myElaChooseName->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ControlText::SetTextSize(myElaChooseName, 11);
    EdgeLocks::SetLocks(myElaChooseName, EdgeLocks::StretchWidth);

    myLstName->setObjectName(QStringLiteral("lstName"));
    myLstName->setGeometry(20, 60, 260, kListFullHeight);
    myLstName->SetColumnCount(5);
    // Only the first column shows; the zero-width ones can hold data for the code to read back
    // with Cell, such as the password mark.
    myLstName->SetColumnWidths(QStringLiteral("100%,0,0,0,0"));
    myLstName->SetHasHeading(false);
    myLstName->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    myLstName->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    myLstName->setSelectionMode(QAbstractItemView::SingleSelection);
    ControlText::SetTextSize(myLstName, 13);
    EdgeLocks::SetLocks(myLstName, EdgeLocks::StretchBoth);

    myLblPassword->setObjectName(QStringLiteral("lblPassword"));
    myLblPassword->setGeometry(19, 232, 68, 20);
    myLblPassword->setText(LangConstants::kChooseName_Password());
    ControlText::SetTextSize(myLblPassword, 13);
    myLblPassword->hide();

    myFldPassword->setObjectName(QStringLiteral("fldPassword"));
    myFldPassword->setGeometry(90, 232, 191, 22);
    ControlText::SetTextSize(myFldPassword, 13);
    SignInText::MakePasswordField(myFldPassword);
    // Hidden at the start to match the full list height, from which lstName_Change infers that the
    // row is not showing.
    myFldPassword->hide();
    ControlAccessibility::NameByLabel(myLstName, myElaChooseName);
    ControlAccessibility::NameByLabel(myFldPassword, myLblPassword);
    new NameChoiceToPassword(myLstName, myFldPassword);

    myBtnBegin->setObjectName(QStringLiteral("btnBegin"));
    myBtnBegin->setGeometry(200, 266, 80, 20);
    myBtnBegin->setText(LangConstants::kChooseName_Begin());
    myBtnBegin->SetDefaultButton(true);

    myBtnCancel->setObjectName(QStringLiteral("btnCancel"));
    myBtnCancel->setGeometry(108, 266, 80, 20);
    myBtnCancel->setText(LangConstants::kGeneral_Cancel());
    myBtnCancel->SetCancelButton(true);

    connect(myLblWelcome, &CPStaticTextBig::Open, this, &winRequestNameList::lblWelcome_Open);
    connect(myLstName, &CPListbox::DoubleClick, this, &winRequestNameList::lstName_DoubleClick);
    connect(myLstName, &CPListbox::Change, this, &winRequestNameList::lstName_Change);
    connect(myLblPassword, &CPStaticTextBig::AcceleratorKey, this,
        &winRequestNameList::lblPassword_AcceleratorKey);
    connect(myBtnBegin, &CPPushButton::Action, this, &winRequestNameList::btnBegin_Action);
    connect(myBtnCancel, &CPPushButton::Action, this, &winRequestNameList::btnCancel_Action);
    connect(myBtnCancel, &CPPushButton::Open, this, &winRequestNameList::btnCancel_Open);
    connect(this, &WindowBase::Open, this, &winRequestNameList::WindowOpened);
    // However the window goes, the password goes first.
    connect(this, &WindowBase::Close, myFldPassword, &QLineEdit::clear);
}

void winRequestNameList::WindowOpened()
{
    // For language 1 the window grows from 306 to 322.
    if (General::CurrentLanguage() == 1)
        SetFixedWindowSize(width(), height() + 16);
    // The prompt shows its whole text in the font it opened with; the field makes room.
    LabelFit::WidenBesideFields({ myLblPassword }, { myFldPassword });
}

void winRequestNameList::lblWelcome_Open()
{
    // This replaces the bold set in the constructor, which lasts only where IsMacOSX holds.
    ControlText::SetBold(myLblWelcome, General::IsMacOSX);
}

void winRequestNameList::btnCancel_Open()
{
    if (General::CurrentLanguage() == 0)
        return;
    // The right edge stays put and the button grows to the left, away from Begin: with w = 100, x
    // becomes 108 + 80 - 100 = 88 and the edge remains at 188, 12 short of Begin at 200.
    const int w = General::IdealWidth(myBtnCancel, QString());
    myBtnCancel->setGeometry(
        myBtnCancel->x() + myBtnCancel->width() - w, myBtnCancel->y(), w, myBtnCancel->height());
}

void winRequestNameList::lstName_Change()
{
    try {
        const int32_t row = myLstName->ListIndex();
        // No chosen row counts as no password needed; for a chosen one, any text in the cell is a
        // mark.
        const bool needsPassword = row >= 0 && !myLstName->Cell(row, kPasswordColumn).isEmpty();
        if (!needsPassword) {
            if (myLstName->height() < kListFullHeight) {
                myLstName->resize(myLstName->width(), kListFullHeight);
                myFldPassword->hide();
                myLblPassword->hide();
            }
            return;
        }
        // Only the step from hidden to shown empties the field, so a password typed for an earlier
        // name does not come back. Between two names that both need one, the text stays but is
        // selected below, so that typing replaces it.
        if (myLstName->height() > kListWithPasswordHeight) {
            myLstName->resize(myLstName->width(), kListWithPasswordHeight);
            myFldPassword->clear();
            myFldPassword->show();
            myLblPassword->show();
        }
        // The keyboard stays where the choice was made: an arrow leaves it in the list, a click or
        // Return takes it on to the password (NameChoiceToPassword).
        myFldPassword->selectAll();
    } catch (...) {
        // A failure here leaves the window as it stands.
    }
}

void winRequestNameList::lstName_DoubleClick()
{
    // Going through the button lets a double-click end the sheet by the same path as Begin.
    if (myLstName->ListIndex() >= 0)
        myBtnBegin->Push();
}

void winRequestNameList::lblPassword_AcceleratorKey()
{
    myFldPassword->setFocus();
}

void winRequestNameList::btnBegin_Action()
{
    // No row is asked for: Begin without a choice ends the sheet, and GetName then returns the
    // empty text, as for Cancel.
    EndModal();
}

void winRequestNameList::btnCancel_Action()
{
    WasCancel = true;
    EndModal();
}

void winRequestNameList::FillList(const LoginInformation& info)
{
    // Old rows go first, so filling the list again does not double the names.
    myLstName->DeleteAllRows();
    for (qsizetype i = 0; i < info.ListOfStudentNames.size(); ++i) {
        myLstName->AddRow(info.ListOfStudentNames.at(i));
        // When the flags run out before the names do, the remaining names count as needing no
        // password.
        if (info.ListHasPassword.value(i, false))
            myLstName->SetCell(myLstName->ListCount() - 1, kPasswordColumn, QStringLiteral("1"));
    }
    myLstName->SetListIndex(-1);
}

QString winRequestNameList::GetName(const LoginInformation& info, QWidget* parent)
{
    FillList(info);
    // The modal call can outlast the window; this pointer turns null if the window is deleted
    // meanwhile.
    QPointer<winRequestNameList> self(this);
    const bool answered = RunModalOver(parent);
    if (!self)
        return QString();
    const int32_t row = myLstName->ListIndex();
    const QString name = row >= 0 ? myLstName->Cell(row, 0) : QString();
    // isHidden() reflects the field's own hide(), whereas isVisible() would also be false once the
    // window itself is off the screen. Text left in a hidden field was typed for another name and
    // is dropped.
    const QString password
        = myFldPassword->isHidden() ? QString() : SignInText::CleanPassword(myFldPassword->text());
    const bool cancelled = WasCancel || !answered;
    // Name and password are copied by now, and a cancelled sheet has to lose its password as well.
    myFldPassword->clear();
    close();
    if (cancelled)
        return QString();
    // "Ann" with the password "x1" gives "Ann;x1"; without a password it gives "Ann", with no
    // semicolon at the end.
    return password.isEmpty() ? name : name + QLatin1Char(';') + password;
}
