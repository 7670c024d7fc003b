#pragma once

#include <QList>
#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>

// Collects every line the program writes to its log (Qt's debug, info, warning and critical
// messages, from any thread) while it lives. With everything set to true, every logging category
// down to debug is switched on meanwhile, so a line that only a developer's setting would show
// is caught as well.
class LogCapture
{
public:
    explicit LogCapture(bool everything = false)
    {
        Current() = this;
        myPrevious = qInstallMessageHandler(&LogCapture::Handle);
        if (everything)
            QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
        myEverything = everything;
    }
    ~LogCapture()
    {
        if (myEverything)
            QLoggingCategory::setFilterRules(QString());
        qInstallMessageHandler(myPrevious);
        Current() = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList Lines() const
    {
        QMutexLocker lock(&myMutex);
        return myLines;
    }
    QString All() const { return Lines().join(QLatin1Char('\n')); }

private:
    static LogCapture*& Current()
    {
        static LogCapture* current = nullptr;
        return current;
    }
    static void Handle(QtMsgType, const QMessageLogContext& context, const QString& message)
    {
        if (LogCapture* capture = Current()) {
            QMutexLocker lock(&capture->myMutex);
            capture->myLines.append(
                QString::fromUtf8(context.category ? context.category : "") + QLatin1Char(' ') + message);
        }
    }

    QtMessageHandler myPrevious = nullptr;
    bool myEverything = false;
    mutable QMutex myMutex;
    QStringList myLines;
};
