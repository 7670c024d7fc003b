/*
 * Sets the socket option for each ask, after telling the tests' watch if one is set.
 */
#include "platform/SocketAcknowledgements.h"

#include <atomic>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace SocketAcknowledgements {

namespace {

std::atomic<AskWatch> askWatch { nullptr };

} // namespace

bool AcknowledgeAtOnce(qintptr descriptor)
{
    // Comes before the descriptor check, so a watch also hears of negative descriptors, for which
    // the answer is false.
    if (const AskWatch watch = askWatch.load(std::memory_order_relaxed))
        watch(descriptor);
    if (descriptor < 0)
        return false;
#ifdef TCP_QUICKACK
    const int on = 1;
    return ::setsockopt(static_cast<int>(descriptor), IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on) == 0;
#else
    return false;
#endif
}

void WatchAsksForTesting(AskWatch watch)
{
    askWatch.store(watch, std::memory_order_relaxed);
}

} // namespace SocketAcknowledgements
