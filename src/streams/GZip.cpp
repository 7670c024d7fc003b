/*
 * Converts whole buffers in memory to and from zlib streams, one call each way and with no state
 * between calls. Compress works in a buffer of the worst-case size and cuts it to the result.
 * Uncompress goes by the announced size: it tests its range and its ratio to the input, only then
 * allocates, and accepts the stream only if it fills the buffer exactly.
 */
#include "streams/GZip.h"

#include <zlib.h>

namespace GZip {

QByteArray Compress(QByteArrayView source, int32_t level)
{
    // length goes in as the room available and comes back as the bytes written, which is why out
    // is truncated to it at the end.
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

QByteArray Uncompress(QByteArrayView source, qint64 uncompressedSize)
{
    if (uncompressedSize <= 0)
        throw GZipException(
            QStringLiteral("GZip.Uncompress: the announced size %1 is not positive.").arg(uncompressedSize));
    if (uncompressedSize > BlockLimits::kMaxBlockSize)
        throw GZipException(
            QStringLiteral("GZip.Uncompress: the announced size of %1 bytes is above the limit of %2 bytes.")
                .arg(uncompressedSize)
                .arg(BlockLimits::kMaxBlockSize));
    // For example, 100 compressed bytes allow at most 103200 announced bytes. An empty source
    // allows none, so it is refused here as well.
    if (uncompressedSize > BlockLimits::kMaxExpansion * source.size())
        throw GZipException(QStringLiteral("GZip.Uncompress: %1 compressed bytes cannot hold the announced "
                                           "%2 bytes; the block is damaged.")
                                .arg(source.size())
                                .arg(uncompressedSize));

    // The buffer may start uninitialized because it is returned only when zlib has written every
    // byte of it.
    QByteArray out(static_cast<qsizetype>(uncompressedSize), Qt::Uninitialized);
    uLongf length = static_cast<uLongf>(uncompressedSize);
    const int result = uncompress(reinterpret_cast<Bytef*>(out.data()), &length,
        reinterpret_cast<const Bytef*>(source.data()), static_cast<uLong>(source.size()));
    switch (result) {
    case Z_OK:
        // A stream that ends early still gives Z_OK, with a smaller length. Without this test the
        // caller would get a tail of unwritten bytes.
        if (static_cast<qint64>(length) != uncompressedSize)
            throw GZipException(
                QStringLiteral("GZip.Uncompress: the block holds %1 bytes, not the announced %2.")
                    .arg(static_cast<qint64>(length))
                    .arg(uncompressedSize));
        return out;
    // zlib ran out of room in the buffer before the stream reached its end.
    case Z_BUF_ERROR:
        throw GZipException(
            QStringLiteral("GZip.Uncompress: the block holds more than the announced %1 bytes.")
                .arg(uncompressedSize));
    case Z_MEM_ERROR:
        throw GZipException(
            QStringLiteral("GZip.Uncompress: not enough memory for %1 bytes.").arg(uncompressedSize));
    default:
        throw GZipException(QStringLiteral("GZip.Uncompress: the compressed block is damaged."));
    }
}

} // namespace GZip
