#pragma once

#include <QList>
#include <QtGlobal>
#include <cstdint>
#include <functional>
#include <optional>

// The kernel's side of a connected TCP socket's outgoing bytes. Qt can tell when it has handed
// bytes to the kernel; only the kernel knows whether the peer's machine has acknowledged them. On
// Linux the count of bytes written but not yet acknowledged is ioctl(SIOCOUTQ).
namespace SocketSendQueue {

// The bytes written to the connected socket that the peer has not acknowledged yet; nothing when
// the system cannot tell (no such socket, not a TCP socket).
std::optional<int64_t> UnacknowledgedBytes(qintptr descriptor);

// Makes the socket's close drop what it still has to send and reset the connection (a linger time
// of zero), so that none of those bytes reaches the peer afterwards, however long it took to read
// again. False when the system refused. Recorded for tests.
bool DropQueuedBytesOnClose(qintptr descriptor);

// Tests stand in for the kernel's count: the query answers every UnacknowledgedBytes until it is
// taken away (null) or ResetForTesting runs.
using UnacknowledgedQuery = std::function<std::optional<int64_t>(qintptr descriptor)>;
void SetUnacknowledgedQueryForTesting(UnacknowledgedQuery query);
// The descriptors DropQueuedBytesOnClose was asked for, in order.
QList<qintptr> DropsAsked();
// Takes the tests' query away and forgets the drops asked.
void ResetForTesting();

} // namespace SocketSendQueue
