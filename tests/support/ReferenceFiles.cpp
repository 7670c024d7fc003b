/*
 * Compares a writer's output with a stored file, or overwrites that file when the process-wide
 * regenerating flag is set. The flag has to be set before the first comparison, since each call
 * looks at it afresh. Failures are reported to GoogleTest without ending the test.
 */
#include "support/ReferenceFiles.h"

#include <QFile>
#include <QSaveFile>
#include <gtest/gtest.h>

namespace ReferenceFiles {

namespace {

bool& regeneratingFlag()
{
    static bool regenerating = false;
    return regenerating;
}

// The line and byte position of the first difference, for a message a reviewer can act on.
QString firstDifference(const QByteArray& expected, const QByteArray& actual)
{
    const qsizetype common = std::min(expected.size(), actual.size());
    qsizetype at = 0;
    // Where one is a prefix of the other, this stops at the shorter length, and the sizes in the
    // message tell them apart.
    while (at < common && expected.at(at) == actual.at(at))
        ++at;
    const qsizetype line = expected.left(at).count('\n') + 1;
    return QStringLiteral("first difference at byte %1 (line %2); the reference has %3 bytes, the output %4")
        .arg(at)
        .arg(line)
        .arg(expected.size())
        .arg(actual.size());
}

} // namespace

QString Path(const QString& name)
{
    return QStringLiteral(PELLIDOR_TEST_DATA_DIR "/") + name;
}

QByteArray Read(const QString& name)
{
    QFile file(Path(name));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "reference file " << qPrintable(file.fileName())
                      << " cannot be read: " << qPrintable(file.errorString());
        // The comparison still runs on these empty bytes, so non-empty output adds a second
        // failure.
        return QByteArray();
    }
    return file.readAll();
}

void ExpectMatches(const QString& name, const QByteArray& actual)
{
    if (regeneratingFlag()) {
        // QSaveFile replaces the target only on commit, so a failed write leaves the old reference
        // whole.
        QSaveFile file(Path(name));
        const bool saved
            = file.open(QIODevice::WriteOnly) && file.write(actual) == actual.size() && file.commit();
        EXPECT_TRUE(saved) << "reference file " << qPrintable(Path(name))
                           << " cannot be written: " << qPrintable(file.errorString());
        return;
    }
    const QByteArray expected = Read(name);
    if (expected != actual) {
        ADD_FAILURE() << "the output differs from the reference file " << qPrintable(Path(name)) << ": "
                      << qPrintable(firstDifference(expected, actual))
                      << ". If the change is meant, run scripts/regenerate-reference-files.sh and review the "
                         "difference.";
    }
}

void SetRegenerating(bool regenerating)
{
    regeneratingFlag() = regenerating;
}

bool Regenerating()
{
    return regeneratingFlag();
}

} // namespace ReferenceFiles
