#pragma once

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

// Stands in for the desktop's opener (xdg-open and the programs it starts) for the schemes it is
// given: every address handed to QDesktopServices::openUrl with one of them is recorded here
// instead of leaving the program. The schemes go back to the desktop when it is destroyed.
class RecordingUrlHandler : public QObject
{
    Q_OBJECT

public:
    explicit RecordingUrlHandler(const QStringList& schemes)
        : mySchemes(schemes)
    {
        for (const QString& scheme : mySchemes)
            QDesktopServices::setUrlHandler(scheme, this, "Open");
    }
    ~RecordingUrlHandler() override
    {
        for (const QString& scheme : mySchemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }

    QList<QUrl> opened;

public slots:
    void Open(const QUrl& address) { opened.append(address); }

private:
    QStringList mySchemes;
};
