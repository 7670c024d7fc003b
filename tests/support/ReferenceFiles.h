#pragma once

#include <QByteArray>
#include <QString>

// Checked-in reference files (tests/data/ in the source tree) for output a reviewer would rather
// read as a file than as bytes in a test: what a writer produces is compared with its reference
// byte for byte. A change to a writer that is meant to change its output regenerates the files on
// purpose (scripts/regenerate-reference-files.sh, which passes --regenerate-reference-files to
// the test programs); review the difference before committing it.
namespace ReferenceFiles {

// The path of a reference file.
QString Path(const QString& name);

// The bytes of a reference file; a test failure when it cannot be read.
QByteArray Read(const QString& name);

// Expects the bytes to be the reference file's; while regenerating, writes them to it instead.
void ExpectMatches(const QString& name, const QByteArray& actual);

// Set by the test main for --regenerate-reference-files.
void SetRegenerating(bool regenerating);

// Whether this run regenerates reference files: for tests that keep theirs elsewhere and write
// them on their own (the RTF golden files beside the RTF tests).
bool Regenerating();

} // namespace ReferenceFiles
