#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// The tests of a check of scripts/ that reads a tree laid out as the repository (`--root <tree>`):
// a small tree in a temporary folder, files written into it, and the check run on it, whose exit
// status and error output the cases look at.
class RepositoryTreeCheck : public ::testing::Test
{
public:
    struct Outcome
    {
        int exitCode = -1;
        QString errors;
    };

    // script: the check, from the top of the repository ("scripts/check-....sh").
    explicit RepositoryTreeCheck(const char* script)
        : myScript(QStringLiteral(PELLIDOR_SOURCE_DIR "/") + QLatin1String(script))
    { }

    // An empty tree in place of the last one.
    void NewTree()
    {
        tree = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(tree->isValid());
    }

    void Write(const QString& path, const QByteArray& text)
    {
        const QString full = tree->filePath(path);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(full).path()));
        QFile file(full);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    // Runs the check on the tree.
    Outcome Check()
    {
        QProcess check;
        check.start(myScript, { QStringLiteral("--root"), tree->path() });
        EXPECT_TRUE(check.waitForFinished(60000));
        return { check.exitCode(), QString::fromUtf8(check.readAllStandardError()) };
    }

    std::unique_ptr<QTemporaryDir> tree;

private:
    QString myScript;
};
