#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <ctime>

// Small file helpers for tests that work inside a QTemporaryDir.
namespace FileTestHelpers {

// Writes the bytes to path (replacing it) and sets its permission bits.
void WriteFile(const QString& path, const QByteArray& contents, unsigned mode = 0644);
QByteArray ReadFile(const QString& path);
// The permission bits (07777) of the entry; -1 when it does not exist.
int Mode(const QString& path);
// Access and modification times, in whole seconds.
void SetTimes(const QString& path, time_t accessed, time_t modified);
time_t AccessTime(const QString& path);
time_t ModificationTime(const QString& path);
// The names in a folder, sorted, without "." and "..".
QStringList EntryNames(const QString& folder);

} // namespace FileTestHelpers
