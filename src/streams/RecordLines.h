#pragma once

#include "streams/BSpacket.h"

#include <QByteArray>
#include <QByteArrayView>

// Reading records of the line form straight out of a buffer of received bytes: one scan per line,
// numbers parsed where they lie, and string values that refer to the buffer's bytes instead of
// copies of them whenever a line holds no escape token. SmartReadBuffer reads through these, and
// so does the decoder of a quiz download, which reads records while the block still arrives.
namespace RecordLines {

// Whether the values of a read record may refer to the buffer (`kViews`; valid only while the
// buffer's bytes stay as they are) or are copies the record owns (`kCopies`).
enum class Values
{
    kCopies,
    kViews
};

// Reads the record that starts at `position` in `data` into `packet` and moves `position` past
// it. With `atEnd` the data are all there is: a last line without its CR LF ends at the end of
// the data, and every line read past the end is empty, as the line form's readers expect. Without
// `atEnd` more bytes may follow: a record whose lines are not all complete yet (its last CR LF, or
// the byte after a CR, still to come) is not read, and false is returned with `position` and
// `packet` unchanged.
bool ReadPacket(QByteArrayView data, qsizetype& position, bool atEnd, Values values, BSpacket& packet);

// The next line at `position` as ReadPacket reads it (line ends and escape tokens as there),
// always a copy; `position` moves past it. At or past the end of the data: empty bytes.
QByteArray ReadLine(QByteArrayView data, qsizetype& position);

} // namespace RecordLines
