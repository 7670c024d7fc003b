/*
 * Keeps two process-wide pointers in function-local statics: the listener, which is owned and
 * deleted here, and the routes, which are only borrowed.
 */
#include "app/PellidorGlobal.h"

#include "app/SessionRoutes.h"
#include "platform/RuntimeException.h"
#include "session/UDPListener.h"

namespace PellidorGlobal {

namespace {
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

UDPListener* TheUDPListener()
{
    return currentListener();
}

void SetTheUDPListener(UDPListener* socket)
{
    // Setting the same listener again must not delete it; a replaced one goes through deleteLater,
    // so it may still be handling an event.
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

void SetRoutes(SessionRoutes* r)
{
    currentRoutes() = r;
}

void Release()
{
    delete currentListener();
    // Nulled so that a second Release() deletes nothing.
    currentListener() = nullptr;
}

} // namespace PellidorGlobal
