#pragma once

#include <QByteArray>
#include <QList>
#include <cstdint>

// Stand-in for the operating system's system-information query by four-character selector.
// The program runs as its Mac OS X self here, so the system version ("sysv") is answered as a
// Mac OS X release; other selectors are unknown. Each query is recorded so tests can check it.
namespace SystemInformation {

// The system version answered for "sysv", in packed decimal form (10.4.9).
inline constexpr int32_t kStandInSystemVersion = 0x1049;

// True and the value for a known selector; false with value untouched otherwise.
bool Query(const QByteArray& selector, int32_t& value);

// Selectors asked so far, in order.
QList<QByteArray> QueriesAsked();
// Forgets the selectors asked.
void ResetForTesting();

} // namespace SystemInformation
