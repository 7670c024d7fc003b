#pragma once

#include <QDir>
#include <QString>

// Where display tests save what the screen showed, for a reviewer to look at:
// build/test-screenshots/<fileName>, the folder made when missing.
inline QString TestScreenshotPath(const QString& fileName)
{
    const QString folder = QStringLiteral(PELLIDOR_BINARY_DIR "/test-screenshots");
    QDir().mkpath(folder);
    return QDir(folder).filePath(fileName);
}
