#include "app/PellidorGlobal.h"

#include "app/SessionRoutes.h"
#include "platform/RuntimeException.h"
#include "session/ConnectionSocket.h"
#include "session/UDPListener.h"

namespace PellidorGlobal {

namespace {
std::shared_ptr<ConnectionSocket>& currentSession()
{
    static std::shared_ptr<ConnectionSocket> current;
    return current;
}

UDPListener*& currentListener()
{
    static UDPListener* current = nullptr;
    return current;
}

SessionRoutes*& currentRoutes()
{
    static SessionRoutes* current = nullptr;
    return current;
}
} // namespace

std::shared_ptr<ConnectionSocket> TheConnection()
{
    return currentSession();
}

void SetTheConnection(std::shared_ptr<ConnectionSocket> session)
{
    currentSession() = std::move(session);
}

std::shared_ptr<ConnectionSocket> NewConnection(const QString& address, const QString& quizID)
{
    // The socket's handlers run modal windows: it goes with deleteLater, never in the middle of one.
    std::shared_ptr<ConnectionSocket> session(
        new ConnectionSocket(Routes().Windows()), [](ConnectionSocket* s) { s->deleteLater(); });
    session->Port = ConnectionSocket::DefaultPort();
    session->Address = address;
    session->QuizID = quizID;
    SetTheConnection(session);
    return session;
}

UDPListener* TheUDPListener()
{
    return currentListener();
}

void SetTheUDPListener(UDPListener* socket)
{
    if (currentListener() != nullptr && currentListener() != socket)
        currentListener()->deleteLater();
    currentListener() = socket;
}

SessionRoutes& Routes()
{
    if (currentRoutes() == nullptr)
        throw NilObjectException(QStringLiteral("PellidorGlobal.Routes: no session routes are installed."));
    return *currentRoutes();
}

bool HasRoutes()
{
    return currentRoutes() != nullptr;
}

void SetRoutes(SessionRoutes* r)
{
    currentRoutes() = r;
}

void Release()
{
    currentSession().reset();
    delete currentListener();
    currentListener() = nullptr;
}

} // namespace PellidorGlobal
