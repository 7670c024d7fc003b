#include "streams/BackgroundInflater.h"

#include "platform/SteppedWork.h"
#include "streams/GZip.h"

#include <QThreadPool>
#include <algorithm>
#include <chrono>
#include <exception>

namespace {

// Inflated pieces that may wait for the reader: enough to keep both threads busy, few enough
// that a reader slower than the inflating holds little more than its own window.
constexpr size_t kMostReady = 2;
// Spare piece buffers kept for reuse.
constexpr size_t kMostSpare = 1;
// Buffers smaller than this are let go where they are.
constexpr qsizetype kLetGoInBackgroundFrom = 16 * 1024 * 1024;

// The threads that inflate, kept from one block to the next. Each block has a thread to itself
// (a block waiting for a thread while its reader waits for it would never end), and there are
// more than the blocks a program ever inflates at once.
QThreadPool& inflatingThreads()
{
    static QThreadPool* threads = [] {
        auto* pool = new QThreadPool();
        pool->setMaxThreadCount(64);
        pool->setExpiryTimeout(60000);
        return pool;
    }();
    return *threads;
}

} // namespace

void BackgroundInflater::LetGo(QByteArray buffer)
{
    if (buffer.capacity() < kLetGoInBackgroundFrom || !buffer.isDetached())
        return;
    inflatingThreads().start([held = std::move(buffer)] {});
}

BackgroundInflater::BackgroundInflater(qint64 sourceSize, qint64 uncompressedSize)
    : myPieceSize(kHeadroom + std::clamp<qint64>(uncompressedSize / 64, 16 * 1024, kPieceBytes))
{
    GZip::CheckAnnouncedSizes(sourceSize, uncompressedSize);
    inflatingThreads().start([this, sourceSize, uncompressedSize] {
        Run(sourceSize, uncompressedSize);
        // Told under the lock: the destructor, which waits for this, cannot let the object go
        // before the thread is done with it.
        const std::lock_guard lock(myMutex);
        myFinished = true;
        myFinishedChanged.notify_all();
    });
}

BackgroundInflater::~BackgroundInflater()
{
    std::unique_lock lock(myMutex);
    myStopped = true;
    myInputChanged.notify_all();
    myOutputChanged.notify_all();
    myFinishedChanged.wait(lock, [this] { return myFinished; });
}

void BackgroundInflater::Give(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return;
    QByteArray copy = bytes.toByteArray();
    {
        const std::lock_guard lock(myMutex);
        if (myEnded || myDone)
            return;
        myWaiting += copy.size();
        myInput.push_back(std::move(copy));
    }
    myInputChanged.notify_one();
}

void BackgroundInflater::End()
{
    {
        const std::lock_guard lock(myMutex);
        myEnded = true;
    }
    myInputChanged.notify_one();
}

qint64 BackgroundInflater::Waiting() const
{
    const std::lock_guard lock(myMutex);
    return myWaiting;
}

bool BackgroundInflater::Take(QByteArray& piece, QDeadlineTimer until)
{
    std::unique_lock lock(myMutex);
    // Nothing more can come once the thread is done, or while it waits for bytes not given.
    const auto settled = [this] {
        return !myReady.empty() || myDone || myStopped || (myIdle && myInput.empty() && !myEnded);
    };
    if (until.isForever())
        myOutputChanged.wait(lock, settled);
    else if (!until.hasExpired())
        myOutputChanged.wait_until(lock, until.deadline<std::chrono::steady_clock>(), settled);
    if (myReady.empty())
        return false;
    piece = std::move(myReady.front());
    myReady.pop_front();
    lock.unlock();
    myOutputChanged.notify_all();
    return true;
}

void BackgroundInflater::Recycle(QByteArray buffer)
{
    // Only a piece's own buffer: a reader's window that grew to hold a long record is let go.
    if (buffer.capacity() < myPieceSize || buffer.capacity() > myPieceSize + myPieceSize / 2
        || !buffer.isDetached())
        return;
    const std::lock_guard lock(myMutex);
    if (mySpare.size() < kMostSpare)
        mySpare.push_back(std::move(buffer));
}

bool BackgroundInflater::Inflating() const
{
    const std::lock_guard lock(myMutex);
    return !myDone && !myStopped && !(myIdle && myInput.empty() && !myEnded);
}

bool BackgroundInflater::Failed() const
{
    const std::lock_guard lock(myMutex);
    return myFailed;
}

bool BackgroundInflater::FailureIsBlock() const
{
    const std::lock_guard lock(myMutex);
    return myFailureIsBlock;
}

QString BackgroundInflater::FailureMessage() const
{
    const std::lock_guard lock(myMutex);
    return myFailure;
}

QByteArray BackgroundInflater::NewPiece()
{
    QByteArray piece;
    {
        const std::lock_guard lock(myMutex);
        if (!mySpare.empty()) {
            piece = std::move(mySpare.back());
            mySpare.pop_back();
        }
    }
    if (piece.isNull())
        piece = QByteArray(myPieceSize, Qt::Uninitialized);
    else
        piece.resize(myPieceSize);
    return piece;
}

bool BackgroundInflater::Publish(QByteArray& piece, qsizetype filled)
{
    SteppedWork::Count(SteppedWork::Kind::kBlockInflating, filled - kHeadroom);
    piece.truncate(filled);
    {
        std::unique_lock lock(myMutex);
        myOutputChanged.wait(lock, [this] { return myStopped || myReady.size() < kMostReady; });
        if (myStopped)
            return false;
        myReady.push_back(std::move(piece));
    }
    piece = QByteArray();
    myOutputChanged.notify_all();
    return true;
}

void BackgroundInflater::Run(qint64 sourceSize, qint64 uncompressedSize)
{
    QByteArray piece;
    qsizetype filled = 0;
    bool failed = false;
    bool blockFailed = false;
    QString failure;
    try {
        GZip::Inflater inflater(sourceSize, uncompressedSize);
        for (;;) {
            QByteArray input;
            {
                std::unique_lock lock(myMutex);
                if (myInput.empty() && !myEnded) {
                    // Everything given is inflated: the reader may stop waiting for more.
                    myIdle = true;
                    myOutputChanged.notify_all();
                    myInputChanged.wait(lock, [this] { return myStopped || !myInput.empty() || myEnded; });
                    myIdle = false;
                }
                if (myStopped)
                    return;
                if (!myInput.empty()) {
                    input = std::move(myInput.front());
                    myInput.pop_front();
                }
            }
            if (input.isNull()) {
                // Every byte is in.
                inflater.Finish();
                break;
            }
            QByteArrayView rest(input);
            while (!rest.isEmpty()) {
                if (piece.isNull()) {
                    piece = NewPiece();
                    filled = kHeadroom;
                }
                const qsizetype before = rest.size();
                const qsizetype written
                    = inflater.Inflate(rest, piece.data() + filled, piece.size() - filled);
                filled += written;
                if (filled == piece.size()) {
                    if (!Publish(piece, filled))
                        return;
                } else if (written == 0 && rest.size() == before) {
                    break;
                }
            }
            bool more = false;
            {
                const std::lock_guard lock(myMutex);
                myWaiting -= input.size();
                more = !myInput.empty();
            }
            // Nothing else to inflate for now: what is inflated goes to the reader at once.
            if (!more && !piece.isNull() && filled > kHeadroom && !Publish(piece, filled))
                return;
        }
        if (!piece.isNull() && filled > kHeadroom && !Publish(piece, filled))
            return;
    } catch (const GZipException& e) {
        failed = blockFailed = true;
        failure = e.Message();
    } catch (const RuntimeException& e) {
        failed = true;
        failure = e.Message();
    } catch (const std::exception& e) {
        failed = true;
        failure = QString::fromLocal8Bit(e.what());
    }
    {
        const std::lock_guard lock(myMutex);
        myFailed = failed;
        myFailureIsBlock = blockFailed;
        myFailure = failure;
        myDone = true;
        myInput.clear();
        myWaiting = 0;
    }
    myOutputChanged.notify_all();
}
