/*
 * Offers quizzes in a list and hands back the identifier kept behind the selected row. ShowFor
 * fills the list, blocks in the base class's modal run, then reads the selection and closes the
 * window. The button slots only record wasCancel and end that run. Closing deletes the window, so
 * each object serves a single ShowFor call.
 */
#include "signin/winNetSelectQuiz.h"

#include "ui/CPListbox.h"
#include "ui/CPPushButton.h"
#include "ui/CPStaticText.h"
#include "ui/ControlAccessibility.h"
#include "ui/ControlText.h"
#include "ui/EdgeLocks.h"
#include "util/General.h"
#include "util/LangConstants.h"

#include <QPointer>

winNetSelectQuiz::winNetSelectQuiz()
    : SignInWindowBase(SheetWindow, DefaultPlacement, 300, 254)
    , myStaticText1(new CPStaticTextBig(this))
    , myLstQuizzes(new CPListbox(this))
    , myBtnOK(new CPPushButton(this))
    , myBtnCancel(new CPPushButton(this))
{
    setObjectName(QStringLiteral("winNetSelectQuiz"));
    setWindowTitle(LangConstants::kChooseQuiz_Title());

    myStaticText1->setObjectName(QStringLiteral("StaticText1"));
    myStaticText1->setGeometry(20, 14, 260, 20);
    myStaticText1->setText(LangConstants::kChooseQuiz_Main());
    ControlText::SetTextSize(myStaticText1, 13);
    ControlText::SetBold(myStaticText1, true);
    EdgeLocks::SetLocks(myStaticText1, EdgeLocks::StretchWidth);

    myLstQuizzes->setObjectName(QStringLiteral("lstQuizzes"));
    myLstQuizzes->setGeometry(20, 40, 260, 162);
    myLstQuizzes->SetColumnCount(1);
    myLstQuizzes->SetHasHeading(false);
    myLstQuizzes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    myLstQuizzes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    myLstQuizzes->setSelectionMode(QAbstractItemView::SingleSelection);
    ControlText::SetTextSize(myLstQuizzes, 13);
    EdgeLocks::SetLocks(myLstQuizzes, EdgeLocks::StretchWidth);
    ControlAccessibility::NameByLabel(myLstQuizzes, myStaticText1);

    myBtnOK->setObjectName(QStringLiteral("btnOK"));
    myBtnOK->setGeometry(204, 214, 76, 20);
    myBtnOK->setText(LangConstants::kChooseQuiz_Begin());
    ControlText::SetTextSize(myBtnOK, 13);
    myBtnOK->SetDefaultButton(true);
    // No row is selected yet; lstQuizzes_Change enables the button once one is.
    myBtnOK->setEnabled(false);
    EdgeLocks::SetLocks(myBtnOK, EdgeLocks::LockRight | EdgeLocks::LockTop);

    myBtnCancel->setObjectName(QStringLiteral("btnCancel"));
    myBtnCancel->setGeometry(84, 214, 108, 20);
    myBtnCancel->setText(LangConstants::kGeneral_StopQuizSession());
    ControlText::SetTextSize(myBtnCancel, 13);
    EdgeLocks::SetLocks(myBtnCancel, EdgeLocks::StretchWidth);

    connect(myStaticText1, &CPStaticTextBig::Open, this, &winNetSelectQuiz::StaticText1_Open);
    connect(myLstQuizzes, &CPListbox::DoubleClick, this, &winNetSelectQuiz::lstQuizzes_DoubleClick);
    connect(myLstQuizzes, &CPListbox::Change, this, &winNetSelectQuiz::lstQuizzes_Change);
    connect(myBtnOK, &CPPushButton::Action, this, &winNetSelectQuiz::btnOK_Action);
    connect(myBtnCancel, &CPPushButton::Action, this, &winNetSelectQuiz::btnCancel_Action);
}

void winNetSelectQuiz::StaticText1_Open()
{
    // The bold set in the constructor stays on macOS only; elsewhere the heading turns plain when
    // it opens.
    ControlText::SetBold(myStaticText1, General::IsMacOSX);
}

void winNetSelectQuiz::lstQuizzes_Change()
{
    myBtnOK->setEnabled(myLstQuizzes->ListIndex() >= 0);
}

void winNetSelectQuiz::lstQuizzes_DoubleClick()
{
    // Without a selected row there is no identifier to answer with, so the double click does
    // nothing.
    if (myLstQuizzes->ListIndex() >= 0)
        myBtnOK->Push();
}

void winNetSelectQuiz::btnOK_Action()
{
    wasCancel = false;
    EndModal();
}

void winNetSelectQuiz::btnCancel_Action()
{
    wasCancel = true;
    EndModal();
}

// Rows are added after those already in the list, which is not cleared first.
void winNetSelectQuiz::FillList(const QStringList& entries)
{
    for (const QString& entry : entries) {
        // An entry "Algebra;42" becomes a row reading "Algebra" with the tag "42". An entry
        // without a semicolon gets an empty tag, and whatever follows a second semicolon is
        // dropped.
        myLstQuizzes->AddRow(entry.section(QLatin1Char(';'), 0, 0));
        myLstQuizzes->SetCellTag(myLstQuizzes->ListCount() - 1, 0, entry.section(QLatin1Char(';'), 1, 1));
    }
    if (myLstQuizzes->ListCount() > 0)
        myLstQuizzes->SetListIndex(0);
}

QString winNetSelectQuiz::ShowFor(const QStringList& entries, QWidget* parent)
{
    FillList(entries);
    QPointer<winNetSelectQuiz> self(this);
    const bool answered = RunModalOver(parent);
    // The window may have been deleted during the run, and its list with it.
    if (!self)
        return QString();
    QString identifier;
    if (myLstQuizzes->ListIndex() >= 0)
        identifier = myLstQuizzes->CellTag(myLstQuizzes->ListIndex(), 0).toString();
    // A run that ended without a button leaves wasCancel false, so answered has to be checked as
    // well.
    const bool cancelled = wasCancel || !answered;
    // The identifier and the outcome are already in local variables, since closing the window
    // leads to its deletion.
    close();
    return cancelled ? QString() : identifier;
}
