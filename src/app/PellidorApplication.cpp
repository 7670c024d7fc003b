/*
 * Wraps Qt's own delivery in a callback for the guard, which returns false if an exception escapes
 * it.
 */
#include "app/PellidorApplication.h"

#include "app/PellidorApp.h"

PellidorApplication::PellidorApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{ }

bool PellidorApplication::notify(QObject* receiver, QEvent* event)
{
    return PellidorApp::DeliverGuarded(
        receiver, event, [&] { return QApplication::notify(receiver, event); });
}
