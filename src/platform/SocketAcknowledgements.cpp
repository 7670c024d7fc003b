#include "platform/SocketAcknowledgements.h"

#include <QMutex>
#include <QMutexLocker>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace SocketAcknowledgements {

namespace {

struct TestRecord
{
    QMutex mutex;
    QList<qintptr> asked;
};

TestRecord& Record()
{
    static TestRecord record;
    return record;
}

} // namespace

bool AcknowledgeAtOnce(qintptr descriptor)
{
    {
        TestRecord& r = Record();
        QMutexLocker lock(&r.mutex);
        // Asked after every read: a descriptor is recorded once for a run of asks.
        if (r.asked.isEmpty() || r.asked.constLast() != descriptor)
            r.asked.append(descriptor);
    }
    if (descriptor < 0)
        return false;
#ifdef TCP_QUICKACK
    const int on = 1;
    return ::setsockopt(static_cast<int>(descriptor), IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on) == 0;
#else
    return false;
#endif
}

QList<qintptr> Asked()
{
    TestRecord& r = Record();
    QMutexLocker lock(&r.mutex);
    return r.asked;
}

void ResetForTesting()
{
    TestRecord& r = Record();
    QMutexLocker lock(&r.mutex);
    r.asked.clear();
}

} // namespace SocketAcknowledgements
