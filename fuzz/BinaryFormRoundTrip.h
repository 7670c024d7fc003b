#pragma once

// For the fuzz targets of the records with a binary form of their own (rosters, roster entries,
// evaluation bands, directory settings): what is read from arbitrary bytes must survive its own
// form, written, read back and written again to the same bytes. Included by one fuzz target per
// program.
#include "InvariantCount.h"
#include "PlantedFaultFromEnvironment.h"
#include "platform/RuntimeException.h"

#include <QBuffer>
#include <QByteArray>
#include <cstdlib>
#include <optional>

namespace BinaryFormRoundTrip {

inline void check(bool condition)
{
    if (!condition)
        std::abort();
}

template <typename Record> void readFrom(Record& record, const QByteArray& bytes)
{
    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    record.ReadFrom(&device);
}

// The record's bytes; none when a text read does not fit its string once written (a password
// enciphered anew, characters that UTF-8 could not carry as they came).
template <typename Record> std::optional<QByteArray> writtenForm(Record& record)
{
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    try {
        record.WriteTo(&device);
    } catch (const RuntimeException&) {
        return std::nullopt;
    }
    return bytes;
}

// Reads the bytes into a new record and checks the round trip.
template <typename Record> void Check(const QByteArray& bytes)
{
    Record first;
    try {
        readFrom(first, bytes);
    } catch (const RuntimeException&) {
        return; // a record the reader refuses
    }
    const std::optional<QByteArray> written = writtenForm(first);
    if (!written)
        return;
    InvariantCount::Reached();
    Record second;
    readFrom(second, *written);
    check(writtenForm(second) == written);
}

} // namespace BinaryFormRoundTrip
