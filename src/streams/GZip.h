#pragma once

#include "platform/RuntimeException.h"
#include "streams/BlockLimits.h"

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>
#include <memory>

// A compressed block that cannot be what its sender announced: damaged data, or an announced size
// that is not positive, too large, or not what the data holds.
class GZipException : public RuntimeException
{
public:
    using RuntimeException::RuntimeException;
};

// Compression of line-form buffers for the wire: a zlib stream, as the peers write and read it.
// The receiver learns the uncompressed size from the sender, so that size is checked against the
// block limits before any memory is set aside for it.
namespace GZip {

// The bytes compressed at the given level (0 to 9, or -1 for zlib's default).
QByteArray Compress(QByteArrayView source, int32_t level);

// The bytes of a zlib stream that holds exactly uncompressedSize bytes; raises GZipException for
// anything else. Bytes after the end of the stream are ignored.
QByteArray Uncompress(QByteArrayView source, qint64 uncompressedSize);

// Raises GZipException when a block of sourceSize compressed bytes cannot inflate to the
// announced uncompressedSize: not positive, above the block limit, or beyond what zlib can expand
// so many bytes to. Checked before anything is allocated for the block.
void CheckAnnouncedSizes(qint64 sourceSize, qint64 uncompressedSize);

// Inflates a zlib stream piece by piece as its bytes arrive, holding it to its announced size as
// Uncompress does: the same GZipException, met as soon as the bytes show it (damaged data, more
// than announced) or at Finish (fewer than announced, the stream cut short). Bytes after the end
// of the stream are ignored, as Uncompress ignores them.
class Inflater
{
public:
    // Raises GZipException for announced sizes CheckAnnouncedSizes refuses.
    Inflater(qint64 sourceSize, qint64 uncompressedSize);
    ~Inflater();
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // Inflates from the front of `input` into out (room bytes at most); `input` is left with
    // what did not fit. Returns the bytes written.
    qsizetype Inflate(QByteArrayView& input, char* out, qsizetype room);
    // Every byte of the stream has been given: raises GZipException unless the stream ended with
    // exactly the announced size.
    void Finish();

private:
    struct Stream;
    std::unique_ptr<Stream> myStream;
    qint64 myAnnounced;
    qint64 myProduced = 0;
    bool myEnded = false;
};

} // namespace GZip
