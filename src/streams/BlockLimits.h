#pragma once

#include <QtGlobal>

// The sane limits of a block that a peer announces (a quiz download, a results upload), checked
// before any memory is set aside for it: by the session when the block is announced, and by the
// decompression when it is inflated.
namespace BlockLimits {

// The largest block accepted, compressed or not.
inline constexpr qint64 kMaxBlockSize = qint64(256) * 1024 * 1024;
// zlib never expands data by more than this factor on inflating, so a larger announced size
// cannot be true.
inline constexpr qint64 kMaxExpansion = 1032;

} // namespace BlockLimits
