#include "signin/winSendProgress.h"

#include "signin/ProgressBarSink.h"
#include "ui/CPPushButton.h"
#include "ui/CPStaticText.h"
#include "ui/ControlAccessibility.h"
#include "ui/ControlText.h"
#include "util/LangConstants.h"
#include "util/LocalizedText.h"
#include "util/Val.h"

#include <QProgressBar>

// Key and English default of each of winSendProgress's texts.
const LocalizedText::Text winSendProgress::kProgress_Sending(
    u"winSendProgress.kProgress_Sending", u"Sending Results...");

winSendProgress::winSendProgress()
    : SignInWindowBase(MovableModalDialog, MainScreenPlacement, 284, 110)
    , myLblCaption(new CPStaticTextBig(this))
    , myProgressBar1(new QProgressBar(this))
    , myBtnCancel(new CPPushButton(this))
{
    setObjectName(QStringLiteral("winSendProgress"));
    setWindowTitle(QString());

    myLblCaption->setObjectName(QStringLiteral("lblCaption"));
    myLblCaption->setGeometry(19, 11, 245, 20);
    myLblCaption->setText(kProgress_Sending());
    // The window has no title: a screen reader announces it by its caption.
    ControlAccessibility::NameByLabel(this, myLblCaption);
    ControlText::SetBold(myLblCaption, true);
    myLblCaption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    myProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    myProgressBar1->setGeometry(19, 38, 245, 20);
    myProgressBar1->setTextVisible(false);
    myProgressBar1->setRange(0, 0);
    myProgressBar1->setValue(0);

    myBtnCancel->setObjectName(QStringLiteral("btnCancel"));
    myBtnCancel->setGeometry(184, 70, 80, 20);
    myBtnCancel->setText(LangConstants::kGeneral_Cancel());
    myBtnCancel->SetCancelButton(true);
    myBtnCancel->setAutoDefault(false);

    connect(myBtnCancel, &CPPushButton::Action, this, &winSendProgress::btnCancel_Action);
    show();
}

void winSendProgress::SetProgressMax(int32_t total)
{
    myProgressBar1->setMaximum(100);
    myMaxProg = total;
}

void winSendProgress::SetProgress(int32_t bytesLeft)
{
    // No total yet (or none at all) shows nothing sent rather than dividing by zero; the sum is
    // taken in 64 bits so that no count can overflow it.
    int value = 0;
    if (myMaxProg > 0) {
        const int64_t sent = static_cast<int64_t>(myMaxProg) - bytesLeft;
        value = ToInt32(static_cast<double>(sent) / static_cast<double>(myMaxProg) * 100.0);
    }
    ProgressBarSink::SetClamped(myProgressBar1, value);
}

void winSendProgress::btnCancel_Action()
{
    IsCancel = true;
    myBtnCancel->setEnabled(false);
}
