/*
 * Hands every event to the guard with QApplication::notify as the callback, so handlers run inside
 * its try block.
 */
#include "app/GuardedApplication.h"

#include "app/PellidorApp.h"

GuardedApplication::GuardedApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{ }

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    return PellidorApp::DeliverGuarded(
        receiver, event, [&] { return QApplication::notify(receiver, event); });
}
