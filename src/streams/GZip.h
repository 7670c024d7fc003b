#pragma once

#include "platform/RuntimeException.h"
#include "streams/BlockLimits.h"

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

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
// anything else.
QByteArray Uncompress(QByteArrayView source, qint64 uncompressedSize);

} // namespace GZip
