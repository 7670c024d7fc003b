/*
 * Passes the windows' calls on to one ConnectionSocket, which has its address and quiz before the
 * session takes it. The socket is held by a QPointer that turns null once it is deleted, so each
 * call tests it first: after that, commands do nothing and questions answer false. The two Make
 * functions differ in who owns the session's windows.
 */
#include "program/DesktopSession.h"

#include "program/DesktopSessionWindows.h"

namespace {

ConnectionSocket* addressed(ConnectionSocket* connection, const QString& address, const QString& quizID)
{
    connection->SetAddress(address);
    connection->SetQuizID(quizID);
    return connection;
}

} // namespace

std::shared_ptr<DesktopSession> DesktopSession::Make(const QString& address, const QString& quizID)
{
    auto windows = std::make_unique<DesktopSessionWindows>();
    // Kept because the socket takes over the unique_ptr, while the windows are still needed below.
    DesktopSessionWindows* own = windows.get();
    std::shared_ptr<DesktopSession> session(
        new DesktopSession(addressed(new ConnectionSocket(std::move(windows)), address, quizID)));
    // The windows hand the session to the connecting window and to the test window they open for
    // its quiz.
    own->SetSession(session);
    // Comes after SetSession, since the connecting window is handed the session as it opens.
    own->OpenConnectingWindow();
    return session;
}

std::shared_ptr<DesktopSession> DesktopSession::Make(
    const QString& address, const QString& quizID, SessionWindows& windows)
{
    // The constructor is private, which rules out std::make_shared.
    return std::shared_ptr<DesktopSession>(
        new DesktopSession(addressed(new ConnectionSocket(windows), address, quizID)));
}

DesktopSession::DesktopSession(ConnectionSocket* connection)
    : myConnection(connection)
{ }

DesktopSession::~DesktopSession()
{
    if (myConnection)
        myConnection->Dispose();
}

void DesktopSession::Connect()
{
    if (myConnection)
        myConnection->Connect();
}

void DesktopSession::Cancel()
{
    if (myConnection)
        myConnection->Close();
}

bool DesktopSession::SendResults()
{
    return myConnection && myConnection->SendResults();
}

bool DesktopSession::ResendResults()
{
    return myConnection && myConnection->ResendResults();
}

void DesktopSession::Stop()
{
    if (myConnection)
        myConnection->SendStop();
}

void DesktopSession::Closed()
{
    if (myConnection)
        myConnection->TestWindowClosed();
}

bool DesktopSession::ResultsShown() const
{
    return myConnection && myConnection->ResultsCurrentlyVisible();
}
