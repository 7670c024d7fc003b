#pragma once

#include "signin/ProgressBarSink.h"
#include "signin/SignInWindowBase.h"
#include "util/LocalizedText.h"

#include <cstdint>
#include <memory>

class ConnectingSession;
class CPPushButton;
class CPStaticTextBig;
class QProgressBar;
class QTimer;

// The small window that stands for a local-network session from the moment the session exists
// until the test window opens: it starts the connection 100 ms after it is made, shows in one
// line and a bar how far the session has come (connecting, preparing, downloading, opening), is
// the window over which the quiz chooser and the name windows appear, and offers Cancel, which
// drops the connection and brings back the start window. The session calls its methods as it
// advances and closes it; the window holds no protocol logic.
class winConnecting : public SignInWindowBase
{
    Q_OBJECT

public:
    // A new connecting window, shown at once, its timer counting: it connects the session it is
    // handed (SetSession) 100 ms later.
    winConnecting();
    ~winConnecting() override;

    // The session the window stands for: its timer connects it and Cancel drops it. The window
    // holds it until the window is gone; without one the timer and Cancel touch no session.
    void SetSession(std::shared_ptr<ConnectingSession> session);
    // Public so that tests can check which session the window was handed.
    const std::shared_ptr<ConnectingSession>& Session() const { return mySession; }

    // The bar as the quiz decoder reports into it.
    ProgressSink* ProgressBar1Sink() { return &mySink; }

    // The server answered the greeting.
    void Connected();
    // The server announced the quiz block of length bytes.
    void Downloading(int32_t length);
    // received bytes of the block have arrived.
    void DownloadProgress(int32_t received);
    // The whole block arrived and is being decoded.
    void Opening();

    int32_t DataLength() const { return myDataLength; }

    static const LocalizedText::Text kConnecting_Title;
    static const LocalizedText::Text kConnecting_Connecting;
    static const LocalizedText::Text kConnecting_Connected;
    static const LocalizedText::Text kConnecting_Downloading;
    static const LocalizedText::Text kConnecting_Opening;

signals:
    // Cancel closed the window: whoever opened it shows a start window again (the one that
    // handed over has closed).
    void HandedBack();

public slots:
    void btnCancel_Action();
    void Timer1_Action();

private:
    CPStaticTextBig* myStaticText1;
    QProgressBar* myProgressBar1;
    CPPushButton* myBtnCancel;
    QTimer* myTimer1;
    ProgressBarSink mySink;
    std::shared_ptr<ConnectingSession> mySession;
    // The byte count of the announced quiz block, kept by Downloading for DownloadProgress.
    int32_t myDataLength = 0;
};
