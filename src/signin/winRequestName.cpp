/*
 * Collects a name and an optional e-mail address in a modal sheet and hands both back cleaned.
 * GetName stores the quiz, blocks in the base class's modal run, then reads the fields and closes
 * the window. Begin ends that run unless the quiz already knows the name; Cancel marks it as
 * cancelled first. The e-mail hint is real text in the field, recognised by its wording when the
 * field is read and by its italic font when it is coloured, so ShowHint sets both together. Widths
 * that depend on language or font are settled when the window and the Cancel button open.
 */
#include "signin/winRequestName.h"

#include "quiz/Quiz.h"
#include "signin/SignInText.h"
#include "ui/CPEditFieldBig.h"
#include "ui/CPPushButton.h"
#include "ui/CPStaticText.h"
#include "ui/ControlAccessibility.h"
#include "ui/ControlText.h"
#include "ui/EdgeLocks.h"
#include "ui/LabelFit.h"
#include "ui/ReadableColors.h"
#include "util/General.h"
#include "util/LangConstants.h"
#include "util/LocalizedText.h"
#include "util/gui/GeneralWindows.h"

#include <QPointer>

// Key and English default of each of winRequestName's texts.
const LocalizedText::Text winRequestName::kChooseName_PleaseEnter(
    u"winRequestName.kChooseName_PleaseEnter", u"Enter your name to begin your assessment.");
const LocalizedText::Text winRequestName::kChooseName_NamePrompt(
    u"winRequestName.kChooseName_NamePrompt", u"Name:");
const LocalizedText::Text winRequestName::kChooseName_EmailPrompt(
    u"winRequestName.kChooseName_EmailPrompt", u"Email:");
const LocalizedText::Text winRequestName::kChooseName_Optional(
    u"winRequestName.kChooseName_Optional", u"(optional)");

winRequestName::winRequestName()
    : SignInWindowBase(SheetWindow, MainScreenPlacement, 326, 170)
    , myStaticText1(new CPStaticTextBig(this))
    , myStaticText2(new CPStaticTextSmall(this))
    , myLblName(new CPStaticTextBig(this))
    , myFldName(new CPEditFieldBig(this))
    , myLblEmail(new CPStaticTextBig(this))
    , myFldEmail(new CPEditFieldBig(this))
    , myBtnBegin(new CPPushButton(this))
    , myBtnStop(new CPPushButton(this))
{
    setObjectName(QStringLiteral("winRequestName"));
    setWindowTitle(LangConstants::kChooseName_TypeTitle());

    myStaticText1->setObjectName(QStringLiteral("StaticText1"));
    myStaticText1->setGeometry(20, 14, 286, 20);
    myStaticText1->setText(LangConstants::kChooseName_Welcome());
    ControlText::SetTextSize(myStaticText1, 13);
    EdgeLocks::SetLocks(myStaticText1, EdgeLocks::StretchWidth);

    myStaticText2->setObjectName(QStringLiteral("StaticText2"));
    myStaticText2->setGeometry(20, 36, 286, 16);
    myStaticText2->setText(kChooseName_PleaseEnter());
    myStaticText2->setWordWrap(true);
    myStaticText2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ControlText::SetTextSize(myStaticText2, 11);
    EdgeLocks::SetLocks(myStaticText2, EdgeLocks::StretchBoth);

    myLblName->setObjectName(QStringLiteral("lblName"));
    myLblName->setGeometry(20, 64, 43, 20);
    myLblName->setText(kChooseName_NamePrompt());
    EdgeLocks::SetLocks(myLblName, EdgeLocks::LockBottom);

    // Both fields get the same size, locks and cleaning rule; only the object name and the top
    // edge differ.
    const auto placeField = [](CPEditFieldBig* field, const char* name, int top) {
        field->setObjectName(QLatin1String(name));
        field->setGeometry(68, top, 238, 22);
        ControlText::SetTextSize(field, 13);
        field->setInputMethodHints(Qt::ImhNoPredictiveText);
        EdgeLocks::SetLocks(field, EdgeLocks::LockLeft | EdgeLocks::LockRight | EdgeLocks::LockBottom);
        SignInText::KeepFieldClean(field, &SignInText::CleanName);
    };
    placeField(myFldName, "fldName", 62);

    myLblEmail->setObjectName(QStringLiteral("lblEmail"));
    myLblEmail->setGeometry(20, 96, 43, 20);
    myLblEmail->setText(kChooseName_EmailPrompt());
    EdgeLocks::SetLocks(myLblEmail, EdgeLocks::LockBottom);

    placeField(myFldEmail, "fldEmail", 96);
    ControlAccessibility::NameByLabel(myFldName, myLblName);
    ControlAccessibility::NameByLabel(myFldEmail, myLblEmail);
    // The field starts empty, so it starts with the hint. ShowHint uses setText, which raises no
    // textEdited, so the cleaning rule does not touch the hint.
    ShowHint(true);

    myBtnBegin->setObjectName(QStringLiteral("btnBegin"));
    myBtnBegin->setGeometry(226, 130, 80, 20);
    myBtnBegin->setText(LangConstants::kChooseName_Begin());
    ControlText::SetTextSize(myBtnBegin, 13);
    myBtnBegin->SetDefaultButton(true);
    // There is no name yet; fldName_TextChange enables Begin once there is one.
    myBtnBegin->setEnabled(false);
    EdgeLocks::SetLocks(myBtnBegin, EdgeLocks::LockRight | EdgeLocks::LockBottom);

    myBtnStop->setObjectName(QStringLiteral("btnStop"));
    myBtnStop->setGeometry(134, 130, 80, 20);
    myBtnStop->setText(LangConstants::kGeneral_Cancel());
    ControlText::SetTextSize(myBtnStop, 13);
    myBtnStop->SetCancelButton(true);
    EdgeLocks::SetLocks(myBtnStop, EdgeLocks::LockRight | EdgeLocks::LockBottom);

    setTabOrder(myFldName, myFldEmail);
    setTabOrder(myFldEmail, myBtnBegin);
    setTabOrder(myBtnBegin, myBtnStop);

    connect(myStaticText1, &CPStaticTextBig::Open, this, &winRequestName::StaticText1_Open);
    connect(myFldName, &CPEditFieldBig::TextChange, this, &winRequestName::fldName_TextChange);
    connect(myFldName, &CPEditFieldBig::KeyDown, this, &winRequestName::fldName_KeyDown);
    connect(myFldEmail, &CPEditFieldBig::KeyDown, this, &winRequestName::fldEmail_KeyDown);
    connect(myFldEmail, &CPEditFieldBig::GotFocus, this, &winRequestName::fldEmail_GotFocus);
    connect(myFldEmail, &CPEditFieldBig::LostFocus, this, &winRequestName::fldEmail_LostFocus);
    connect(myBtnBegin, &CPPushButton::Action, this, &winRequestName::btnBegin_Action);
    connect(myBtnStop, &CPPushButton::Action, this, &winRequestName::btnStop_Action);
    connect(myBtnStop, &CPPushButton::Open, this, &winRequestName::btnStop_Open);
    connect(this, &WindowBase::Open, this, &winRequestName::WindowOpened);
}

void winRequestName::ShowHint(bool hint)
{
    QFont font = myFldEmail->font();
    font.setItalic(hint);
    myFldEmail->setFont(font);
    // The colour is chosen by the font's italic flag, so the font has to be set before this call.
    ColorEmailField();
    if (hint)
        myFldEmail->setText(kChooseName_Optional());
    else
        myFldEmail->clear();
}

void winRequestName::ColorEmailField()
{
    // An empty palette drops the colour set by an earlier call, so the field is back on its
    // inherited colours before the hint colour is worked out from it.
    myFldEmail->setPalette(QPalette());
    if (myFldEmail->font().italic())
        ControlText::SetTextColor(myFldEmail, ReadableColors::Hint(myFldEmail));
}

void winRequestName::changeEvent(QEvent* event)
{
    SignInWindowBase::changeEvent(event);
    // Only the field's own palette is replaced, so recolouring it does not bring another palette
    // change to this window.
    if (event->type() == QEvent::PaletteChange && myFldEmail != nullptr)
        ColorEmailField();
}

QString winRequestName::Strip(const QString& text)
{
    return SignInText::CleanName(text);
}

void winRequestName::StaticText1_Open()
{
    // Bold on macOS only, decided when the text opens.
    ControlText::SetBold(myStaticText1, General::IsMacOSX);
}

void winRequestName::fldName_TextChange()
{
    // Only the name decides; the e-mail address may stay empty.
    myBtnBegin->setEnabled(!myFldName->text().isEmpty());
}

void winRequestName::fldName_KeyDown(const QString& key, bool& handled)
{
    // A typed separator is reported as handled here; a pasted one is taken out by KeepFieldClean.
    handled = SignInText::IsNameSeparator(key);
}

void winRequestName::fldEmail_KeyDown(const QString& key, bool& handled)
{
    handled = SignInText::IsNameSeparator(key);
}

void winRequestName::fldEmail_GotFocus()
{
    // Only the hint is cleared when the student enters the field; an address typed earlier stays.
    // Case is ignored, so a typed "(Optional)" counts as the English hint too.
    if (myFldEmail->text().compare(kChooseName_Optional(), Qt::CaseInsensitive) == 0)
        ShowHint(false);
}

void winRequestName::fldEmail_LostFocus()
{
    // Leaving the field empty brings the hint back, in italics and in its own colour.
    if (myFldEmail->text().isEmpty())
        ShowHint(true);
}

void winRequestName::btnBegin_Action()
{
    // Without a quiz no name is refused. A name already listed leaves the sheet open for another
    // try, because EndModal is not reached.
    if (forQuiz && forQuiz->nameExists(myFldName->text())) {
        AlertAlready();
        return;
    }
    EndModal();
}

void winRequestName::btnStop_Action()
{
    // Nothing sets this back to false, so GetName reports a cancel from here on.
    wasCancel = true;
    EndModal();
}

void winRequestName::btnStop_Open()
{
    // In language 0 the button keeps the width the constructor gave it.
    if (General::CurrentLanguage() == 0)
        return;
    // Fitted to its caption, its right edge kept.
    const int d = General::IdealWidth(myBtnStop, QString()) - myBtnStop->width();
    // From x 134 and width 80, an ideal width of 100 gives d = 20: x becomes 114 and the width
    // 100, with the right edge still at 214. A negative d narrows the button in the same way.
    myBtnStop->setGeometry(myBtnStop->x() - d, myBtnStop->y(), myBtnStop->width() + d, myBtnStop->height());
}

void winRequestName::WindowOpened()
{
    // Language 1 takes the window from 326 to 374 wide. This comes first because it moves the
    // locked controls, and the fitting below starts from their new places.
    if (General::CurrentLanguage() == 1)
        SetFixedWindowSize(width() + 48, height());
    // The prompts show their whole texts in the font they opened with; the fields make room.
    LabelFit::WidenBesideFields({ myLblName, myLblEmail }, { myFldName, myFldEmail });
    // A Begin caption its button cannot hold with the design's room beside it (a translation's, in
    // a desktop's larger font) widens it to the left to its ideal width, its right edge kept, and
    // Cancel moves along.
    const int d = General::IdealWidth(myBtnBegin, QString()) - myBtnBegin->width();
    // Begin is only ever widened. With d = 15, a Begin at x 226 moves to 211 and a Cancel at 134
    // to 119, so the gap of 12 between them stays.
    if (d > 0) {
        myBtnBegin->setGeometry(
            myBtnBegin->x() - d, myBtnBegin->y(), myBtnBegin->width() + d, myBtnBegin->height());
        myBtnStop->move(myBtnStop->x() - d, myBtnStop->y());
    }
}

void winRequestName::AlertAlready()
{
    QString title = LangConstants::kChooseName_AlreadyTook();
    const qsizetype at = title.indexOf(QStringLiteral("%x"));
    // A text without "%x" is shown as it is. Only the first "%x" is replaced, so one inside the
    // typed name is not expanded again.
    if (at >= 0)
        title.replace(at, 2, myFldName->text());
    General::MessageBox(title, LangConstants::kChooseName_AlreadyTookExplain(), false, nullptr);
    // The name is emptied only now, after the message has used it, and the focus returns to its
    // field for the next try.
    myFldName->clear();
    myFldName->setFocus();
}

QString winRequestName::GetName(const std::shared_ptr<Quiz>& quiz, QWidget* parent, QString& email)
{
    forQuiz = quiz;
    QPointer<winRequestName> self(this);
    const bool answered = RunModalOver(parent);
    // The window may be gone after the run, and then neither field can be read.
    if (!self)
        return QString();
    const QString name = myFldName->text();
    QString typedEmail = myFldEmail->text();
    // An untouched field still holds the hint, which would otherwise be returned as an address.
    if (typedEmail.compare(kChooseName_Optional(), Qt::CaseInsensitive) == 0)
        typedEmail.clear();
    // A run ended by something other than a button leaves wasCancel false but answered false too,
    // and counts as a cancel.
    const bool cancelled = wasCancel || !answered;
    // Both texts were copied out beforehand, since closing leads to the window's deletion.
    close();
    if (cancelled)
        return QString();
    // Edits are cleaned as they happen; cleaning again here makes the result independent of how
    // the text got into the field.
    email = Strip(typedEmail);
    return Strip(name);
}
