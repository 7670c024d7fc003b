/*
 * Asks the kernel about a socket's unsent bytes and sets how its close treats them. The tests'
 * query and the list of drops live in one object behind a mutex, which is held only while they are
 * read or changed.
 */
#include "platform/SocketSendQueue.h"

#include <QMutex>
#include <QMutexLocker>
#include <sys/ioctl.h>
#include <sys/socket.h>

#ifdef __linux__
#include <linux/sockios.h>
#endif

namespace SocketSendQueue {

namespace {

struct TestControls
{
    QMutex mutex;
    UnacknowledgedQuery query;
    QList<qintptr> drops;
};

TestControls& Controls()
{
    static TestControls controls;
    return controls;
}

} // namespace

std::optional<int64_t> UnacknowledgedBytes(qintptr descriptor)
{
    // The query is copied under the lock and called after it is released, so it may call back into
    // these functions without locking the mutex twice.
    UnacknowledgedQuery query;
    {
        TestControls& c = Controls();
        QMutexLocker lock(&c.mutex);
        query = c.query;
    }
    if (query)
        return query(descriptor);
    if (descriptor < 0)
        return std::nullopt;
#ifdef SIOCOUTQ
    int queued = 0;
    if (::ioctl(static_cast<int>(descriptor), SIOCOUTQ, &queued) != 0 || queued < 0)
        return std::nullopt;
    return queued;
#else
    return std::nullopt;
#endif
}

bool DropQueuedBytesOnClose(qintptr descriptor)
{
    {
        // Recorded before the descriptor is checked, so DropsAsked also lists asks that end in
        // false.
        TestControls& c = Controls();
        QMutexLocker lock(&c.mutex);
        c.drops.append(descriptor);
    }
    if (descriptor < 0)
        return false;
    linger drop {};
    // Linger must be on for the zero time to count; with it off, close would go on sending in the
    // background.
    drop.l_onoff = 1;
    drop.l_linger = 0;
    return ::setsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_LINGER, &drop, sizeof drop) == 0;
}

void SetUnacknowledgedQueryForTesting(UnacknowledgedQuery query)
{
    TestControls& c = Controls();
    QMutexLocker lock(&c.mutex);
    c.query = std::move(query);
}

QList<qintptr> DropsAsked()
{
    TestControls& c = Controls();
    QMutexLocker lock(&c.mutex);
    return c.drops;
}

void ResetForTesting()
{
    TestControls& c = Controls();
    QMutexLocker lock(&c.mutex);
    c.query = nullptr;
    c.drops.clear();
}

} // namespace SocketSendQueue
