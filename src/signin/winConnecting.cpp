#include "signin/winConnecting.h"

#include "signin/ConnectingSession.h"
#include "ui/CPPushButton.h"
#include "ui/CPStaticText.h"
#include "ui/ControlText.h"
#include "util/LangConstants.h"
#include "util/LocalizedText.h"
#include "util/Val.h"

#include <QProgressBar>
#include <QTimer>

// Key and English default of each of winConnecting's texts.
const LocalizedText::Text winConnecting::kConnecting_Title(
    u"winConnecting.kConnecting_Title", u"Connecting...");
const LocalizedText::Text winConnecting::kConnecting_Connecting(
    u"winConnecting.kConnecting_Connecting", u"Connecting to server...");
const LocalizedText::Text winConnecting::kConnecting_Connected(
    u"winConnecting.kConnecting_Connected", u"Preparing for quiz...");
const LocalizedText::Text winConnecting::kConnecting_Downloading(
    u"winConnecting.kConnecting_Downloading", u"Downloading quiz...");
const LocalizedText::Text winConnecting::kConnecting_Opening(
    u"winConnecting.kConnecting_Opening", u"Opening quiz...");

winConnecting::winConnecting()
    : SignInWindowBase(MovableModalDialog, MainScreenPlacement, 322, 112)
    , myStaticText1(new CPStaticTextBig(this))
    , myProgressBar1(new QProgressBar(this))
    , myBtnCancel(new CPPushButton(this))
    , myTimer1(new QTimer(this))
    , mySink(myProgressBar1)
{
    setObjectName(QStringLiteral("winConnecting"));
    setWindowTitle(kConnecting_Title());

    myStaticText1->setObjectName(QStringLiteral("StaticText1"));
    myStaticText1->setGeometry(20, 14, 282, 20);
    myStaticText1->setText(kConnecting_Connecting());
    ControlText::SetTextSize(myStaticText1, 13);
    ControlText::SetBold(myStaticText1, true);
    myStaticText1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    myProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    myProgressBar1->setGeometry(20, 42, 282, 18);
    myProgressBar1->setTextVisible(false);
    // A maximum of 0 draws the bar as busy until an amount is known.
    myProgressBar1->setRange(0, 0);
    myProgressBar1->setValue(0);

    myBtnCancel->setObjectName(QStringLiteral("btnCancel"));
    myBtnCancel->setGeometry(233, 72, 69, 20);
    myBtnCancel->setText(LangConstants::kGeneral_Cancel());
    ControlText::SetTextSize(myBtnCancel, 13);
    myBtnCancel->SetCancelButton(true);
    myBtnCancel->setAutoDefault(false);

    myTimer1->setObjectName(QStringLiteral("Timer1"));
    myTimer1->setSingleShot(true);
    myTimer1->setInterval(100);

    connect(myBtnCancel, &CPPushButton::Action, this, &winConnecting::btnCancel_Action);
    connect(myTimer1, &QTimer::timeout, this, &winConnecting::Timer1_Action);
    myTimer1->start();
    show();
}

winConnecting::~winConnecting() = default;

void winConnecting::SetSession(std::shared_ptr<ConnectingSession> session)
{
    mySession = std::move(session);
}

void winConnecting::Timer1_Action()
{
    // Held for the call: a session that fails at once closes this window on the way.
    if (const std::shared_ptr<ConnectingSession> session = mySession)
        session->Connect();
}

void winConnecting::btnCancel_Action()
{
    // The session's cancel: the connection drops, nothing is sent, and nothing that the socket
    // reports afterwards acts.
    if (const std::shared_ptr<ConnectingSession> session = mySession)
        session->Cancel();
    // The timer goes with the window: a Cancel before it fired attempts no connection.
    myTimer1->stop();
    close();
    // The start window that handed over has closed: whoever opened this window shows a new one.
    emit HandedBack();
}

void winConnecting::Connected()
{
    myStaticText1->setText(kConnecting_Connected());
}

void winConnecting::Downloading(int32_t length)
{
    myStaticText1->setText(kConnecting_Downloading());
    myProgressBar1->setMaximum(1000);
    myDataLength = length;
}

void winConnecting::DownloadProgress(int32_t received)
{
    // A block of no announced length shows nothing yet rather than dividing by zero.
    int value = 0;
    if (myDataLength > 0)
        value = ToInt32(static_cast<double>(received) / static_cast<double>(myDataLength) * 1000.0);
    ProgressBarSink::SetClamped(myProgressBar1, value);
}

void winConnecting::Opening()
{
    myStaticText1->setText(kConnecting_Opening());
    myProgressBar1->setMaximum(100);
    myProgressBar1->setValue(0);
    repaint();
}
