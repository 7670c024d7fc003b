#pragma once

#include <QList>
#include <QString>
#include <functional>

class QUrl;

// The framework's operation that hands an address to the system's web browser or mail program.
// Only http and https addresses with a host and mailto addresses are handed over: an address
// can come from a quiz, and no other scheme (file, javascript, a program's own) may be opened
// from one. Every request is recorded; tests put an opener of their own in the system's place.
namespace SystemBrowser {

// True when the address was handed to the system; false when it was refused or the system
// could not open it.
bool ShowURL(const QString& address);

// Whether ShowURL hands the address over: http or https with a host, or mailto with an address.
bool IsOpenableAddress(const QString& address);

struct Request
{
    QString address;
    bool opened = false;
};

// Every request so far, in order.
QList<Request> Requests();

// --- Test controls ---
// Opens through this function instead of the system; null returns to the system's opener.
void SetOpenerForTesting(std::function<bool(const QUrl&)> opener);
// Forgets the requests and the test opener.
void ResetForTesting();

} // namespace SystemBrowser
