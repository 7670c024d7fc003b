#pragma once

#include <QString>
#include <memory>

class SessionRoutes;
class UDPListener;

// The application-wide objects of the shell: the discovery socket, and the routes up to the
// windows above it. There is no current quiz session: each session is held by the window that
// stands for it (the connecting window, then the test window of its quiz).
namespace PellidorGlobal {

// The discovery socket: set once when the application opens and kept until the program ends
// (owned here); null before.
UDPListener* TheUDPListener();
void SetTheUDPListener(UDPListener* listener);

// The routes to the windows above the shell (see SessionRoutes.h). Not owned; must be set before
// the start window or the start-up hands over.
SessionRoutes& Routes();
void SetRoutes(SessionRoutes* routes);

// Releases the discovery socket: the program's end, after the event loop; tests use it between
// cases.
void Release();

} // namespace PellidorGlobal
