#pragma once

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

// The exit status of a test program whose font set is not on the machine: CTest counts its entry
// as skipped (cmake/PellidorFontSets.cmake).
constexpr int kFontSetMissingStatus = 77;

// Has fontconfig read the tests' font configuration for the font set PELLIDOR_TEST_FONT_SET names
// ("setup" unless given; cmake/PellidorFontSets.cmake makes them from tests/support/fonts.conf):
// the set's folders of fonts and no others, neither the user's nor the machine's other fonts,
// with DejaVu Sans standing in for every family that is not found by name, so the default font,
// the stand-ins and which family has a character are the same on every machine, whichever fonts
// it and its user have installed. Called before the application object is made; programs the
// process starts inherit it. Ends the process, saying why, where the set or one of its folders is
// not there: with kFontSetMissingStatus for a set other than the setup's.
inline void UseTestFontConfiguration()
{
    QString set = qEnvironmentVariable("PELLIDOR_TEST_FONT_SET");
    if (set.isEmpty())
        set = QStringLiteral("setup");
    const QString path = QStringLiteral(PELLIDOR_TEST_FONT_SETS_DIR "/") + set + QStringLiteral(".conf");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fprintf(stderr, "No font set \"%s\" (%s)\n", qPrintable(set), qPrintable(path));
        std::exit(2);
    }
    static const QRegularExpression folderElement(QStringLiteral("<dir>([^<]*)</dir>"));
    const QString configuration = QString::fromUtf8(file.readAll());
    for (auto folders = folderElement.globalMatch(configuration); folders.hasNext();) {
        const QString folder = folders.next().captured(1);
        if (QFileInfo(folder).isDir())
            continue;
        fprintf(stderr,
            "The font set \"%s\" reads the folder %s, which is not there: scripts/setup-debian.sh installs "
            "the "
            "fonts the sets read, and scripts/test.sh unpacks the Noto set "
            "(scripts/make-noto-font-set.sh).\n",
            qPrintable(set), qPrintable(folder));
        std::exit(set == QLatin1String("setup") ? 1 : kFontSetMissingStatus);
    }
    qputenv("FONTCONFIG_FILE", QFile::encodeName(path));
}
