#include "streams/GZip.h"

#include <algorithm>
#include <libdeflate.h>
#include <limits>
#include <zlib.h>

namespace GZip {

QByteArray Compress(QByteArrayView source, int32_t level)
{
    uLongf length = compressBound(static_cast<uLong>(source.size()));
    QByteArray out(static_cast<qsizetype>(length), Qt::Uninitialized);
    const int result = compress2(reinterpret_cast<Bytef*>(out.data()), &length,
        reinterpret_cast<const Bytef*>(source.data()), static_cast<uLong>(source.size()), level);
    if (result == Z_STREAM_ERROR)
        throw GZipException(
            QStringLiteral("GZip.Compress: %1 is not a compression level (0 to 9, or -1).").arg(level));
    if (result != Z_OK)
        throw GZipException(
            QStringLiteral("GZip.Compress: the data could not be compressed (zlib error %1).").arg(result));
    out.truncate(static_cast<qsizetype>(length));
    return out;
}

void CheckAnnouncedSizes(qint64 sourceSize, qint64 uncompressedSize)
{
    if (uncompressedSize <= 0)
        throw GZipException(
            QStringLiteral("GZip.Uncompress: the announced size %1 is not positive.").arg(uncompressedSize));
    if (uncompressedSize > BlockLimits::kMaxBlockSize)
        throw GZipException(
            QStringLiteral("GZip.Uncompress: the announced size of %1 bytes is above the limit of %2 bytes.")
                .arg(uncompressedSize)
                .arg(BlockLimits::kMaxBlockSize));
    if (uncompressedSize > BlockLimits::kMaxExpansion * sourceSize)
        throw GZipException(QStringLiteral("GZip.Uncompress: %1 compressed bytes cannot hold the announced "
                                           "%2 bytes; the block is damaged.")
                                .arg(sourceSize)
                                .arg(uncompressedSize));
}

namespace {

[[noreturn]] void throwMoreThanAnnounced(qint64 uncompressedSize)
{
    throw GZipException(QStringLiteral("GZip.Uncompress: the block holds more than the announced %1 bytes.")
                            .arg(uncompressedSize));
}

[[noreturn]] void throwDamaged()
{
    throw GZipException(QStringLiteral("GZip.Uncompress: the compressed block is damaged."));
}

[[noreturn]] void throwNotAnnounced(qint64 held, qint64 uncompressedSize)
{
    throw GZipException(QStringLiteral("GZip.Uncompress: the block holds %1 bytes, not the announced %2.")
                            .arg(held)
                            .arg(uncompressedSize));
}

// One decompressor for the thread, made on first use: making one costs more than a small block.
libdeflate_decompressor* decompressor()
{
    thread_local std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> made(
        libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    if (!made)
        throw GZipException(QStringLiteral("GZip.Uncompress: not enough memory for the decompressor."));
    return made.get();
}

} // namespace

QByteArray Uncompress(QByteArrayView source, qint64 uncompressedSize)
{
    CheckAnnouncedSizes(source.size(), uncompressedSize);

    // The whole block and its size are known: libdeflate inflates it in one call, about twice as
    // fast as zlib. It stops at the end of the stream and checks the stream's checksum, as zlib's
    // uncompress does.
    QByteArray out(static_cast<qsizetype>(uncompressedSize), Qt::Uninitialized);
    size_t length = 0;
    const libdeflate_result result = libdeflate_zlib_decompress(decompressor(), source.data(),
        static_cast<size_t>(source.size()), out.data(), static_cast<size_t>(uncompressedSize), &length);
    switch (result) {
    case LIBDEFLATE_SUCCESS:
        if (static_cast<qint64>(length) != uncompressedSize)
            throwNotAnnounced(static_cast<qint64>(length), uncompressedSize);
        return out;
    case LIBDEFLATE_INSUFFICIENT_SPACE:
        throwMoreThanAnnounced(uncompressedSize);
    default:
        throwDamaged();
    }
}

struct Inflater::Stream
{
    z_stream z {};
};

Inflater::Inflater(qint64 sourceSize, qint64 uncompressedSize)
    : myAnnounced(uncompressedSize)
{
    CheckAnnouncedSizes(sourceSize, uncompressedSize);
    myStream = std::make_unique<Stream>();
    if (inflateInit(&myStream->z) != Z_OK)
        throw GZipException(
            QStringLiteral("GZip.Uncompress: not enough memory for %1 bytes.").arg(uncompressedSize));
}

Inflater::~Inflater()
{
    inflateEnd(&myStream->z);
}

qsizetype Inflater::Inflate(QByteArrayView& input, char* out, qsizetype room)
{
    if (myEnded) {
        input = QByteArrayView();
        return 0;
    }
    z_stream& z = myStream->z;
    qsizetype written = 0;
    for (;;) {
        const qint64 left = myAnnounced - myProduced;
        // With the announced size reached, a byte of room more tells whether the stream goes on.
        char probe = 0;
        const bool probing = left == 0;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
        z.avail_in = static_cast<uInt>(std::min<qsizetype>(input.size(), std::numeric_limits<uInt>::max()));
        z.next_out = reinterpret_cast<Bytef*>(probing ? &probe : out + written);
        z.avail_out = probing ? 1u
                              : static_cast<uInt>(std::min<qint64>(
                                  { room - written, left, qint64(std::numeric_limits<uInt>::max()) }));
        if (!probing && z.avail_out == 0)
            return written;
        const uInt inBefore = z.avail_in;
        const uInt outBefore = z.avail_out;
        const int result = inflate(&z, Z_NO_FLUSH);
        const uInt produced = outBefore - z.avail_out;
        input = input.sliced(inBefore - z.avail_in);
        if (probing && produced > 0)
            throwMoreThanAnnounced(myAnnounced);
        if (!probing) {
            written += produced;
            myProduced += produced;
        }
        switch (result) {
        case Z_STREAM_END:
            myEnded = true;
            input = QByteArrayView();
            return written;
        case Z_OK:
            break;
        case Z_BUF_ERROR:
            // No progress was possible: the stream waits for more bytes.
            return written;
        case Z_MEM_ERROR:
            throw GZipException(
                QStringLiteral("GZip.Uncompress: not enough memory for %1 bytes.").arg(myAnnounced));
        default: // Z_DATA_ERROR, Z_NEED_DICT, Z_STREAM_ERROR
            throwDamaged();
        }
        if (input.isEmpty() && produced == 0)
            return written;
    }
}

void Inflater::Finish()
{
    // A stream cut short is judged as Uncompress judges it: once its bytes fill the announced
    // size, there is more to come than announced; before that, the data are damaged.
    if (!myEnded) {
        if (myProduced == myAnnounced)
            throwMoreThanAnnounced(myAnnounced);
        throwDamaged();
    }
    if (myProduced != myAnnounced)
        throwNotAnnounced(myProduced, myAnnounced);
}

} // namespace GZip
