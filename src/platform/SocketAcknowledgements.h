#pragma once

#include <QtGlobal>

// The kernel's acknowledgements of a connected TCP socket's incoming bytes.
//
// A receiver that has sent the peer something lately (a request the peer answers) is taken by the
// kernel for one side of a conversation: it holds back the acknowledgement of what arrives, up to
// 40 ms, to send it with the reply. A sender that waits for that acknowledgement before it sends
// its last few bytes (Nagle's rule, on by default for every TCP socket) then sends them only when
// the timer runs out: a block that arrives at the link's pace has its tail 40 ms late. On Linux
// TCP_QUICKACK makes the kernel acknowledge at once what arrived and leave that mode; it drops back
// into it by itself, so the receiver asks again after every read while a block arrives. (Measured
// with and without: bench/FIGURES.md.)
namespace SocketAcknowledgements {

// Acknowledges at once what the socket has received, and what it receives next. False when the
// system cannot (not a TCP socket, no such option).
bool AcknowledgeAtOnce(qintptr descriptor);

// For tests: a function told the descriptor of every ask, or none (null; the program has none).
using AskWatch = void (*)(qintptr descriptor);
void WatchAsksForTesting(AskWatch watch);

} // namespace SocketAcknowledgements
