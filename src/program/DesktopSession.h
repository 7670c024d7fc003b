#pragma once

#include "session/ConnectionSocket.h"
#include "signin/ConnectingSession.h"
#include "testwindow/TestSession.h"

#include <QPointer>
#include <QString>
#include <memory>

class SessionWindows;

// One local-network quiz session on the desktop, as the windows that hold it see it: the
// connecting window (ConnectingSession) from the moment the session is made until the quiz opens,
// then the test window that shows the quiz (TestSession). Whoever holds it last ends it: when the
// last holder lets it go the connection is disposed of (ConnectionSocket::Dispose), never in the
// middle of one of its handlers.
class DesktopSession final : public ConnectingSession, public TestSession
{
public:
    // A session with the server at address, on the session port of the settings, for the quiz
    // (empty: the student chooses from the server's list), with windows of its own on the desktop
    // (DesktopSessionWindows): its connecting window opens at once, holds the session and connects
    // it 100 ms later; a new download opens a new test window, handed this session.
    static std::shared_ptr<DesktopSession> Make(const QString& address, const QString& quizID);
    // The same with the caller's windows (tests script them), which must outlive the session.
    static std::shared_ptr<DesktopSession> Make(
        const QString& address, const QString& quizID, SessionWindows& windows);

    ~DesktopSession() override;
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    // The connection, while it lives (null once disposed of and deleted). Public for the tests,
    // which point it at their teacher server and shorten its waits.
    ConnectionSocket* Connection() const { return myConnection; }

    // --- ConnectingSession ---
    void Connect() override;
    void Cancel() override;

    // --- TestSession ---
    bool SendResults() override;
    bool ResendResults() override;
    void Stop() override;
    void Closed() override;
    bool ResultsShown() const override;

private:
    explicit DesktopSession(ConnectionSocket* connection);

    QPointer<ConnectionSocket> myConnection;
};
