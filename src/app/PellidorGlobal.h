#pragma once

#include <QString>
#include <memory>

class ConnectionSocket;
class SessionRoutes;
class UDPListener;

// The application-wide objects every window reaches: the current quiz session and the discovery
// socket, and the routes up to the session's windows and the Internet quiz window.
namespace PellidorGlobal {

// The current local-network quiz session; null until the first one. Each new session replaces the
// previous one, which is deleted (later, on the event loop) once nothing else holds it: its own
// handlers may still be running when a window starts the next session.
std::shared_ptr<ConnectionSocket> TheConnection();
void SetTheConnection(std::shared_ptr<ConnectionSocket> connection);

// A new session made with the routes' session windows, stored as TheConnection: port 3526 (the
// session port setting), the address and the quiz to ask for. It does not connect.
std::shared_ptr<ConnectionSocket> NewConnection(const QString& address, const QString& quizID);

// The discovery socket: set once when the application opens and kept until the program ends
// (owned here); null before.
UDPListener* TheUDPListener();
void SetTheUDPListener(UDPListener* listener);

// The routes to the windows above the shell (see SessionRoutes.h). Not owned; must be set before
// a session is made or the start window hands over.
SessionRoutes& Routes();
bool HasRoutes();
void SetRoutes(SessionRoutes* routes);

// Releases the session and the discovery socket: the program's end, after the event loop; tests
// use it between cases.
void Release();

} // namespace PellidorGlobal
