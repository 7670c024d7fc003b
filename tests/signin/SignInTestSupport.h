#pragma once

#include "app/PellidorApp.h"
#include "app/PellidorGlobal.h"
#include "app/winMainWindow.h"
#include "support/FrontWindow.h"
#include "ui/FrameworkWindow.h"
#include "util/General.h"

#include <QCoreApplication>
#include <QHash>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QTranslator>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

// Readable failure output for texts and lists of texts.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* out)
{
    *out << "{ ";
    for (const QString& text : list)
        *out << '"' << text.toStdString() << "\" ";
    *out << '}';
}

inline void PrintTo(const QRect& r, std::ostream* out)
{
    *out << "QRect(" << r.x() << ", " << r.y() << ", " << r.width() << ", " << r.height() << ')';
}

// A translation held in memory, keyed "Owner.kName", installed for the life of the object.
class InstalledTranslation : public QTranslator
{
public:
    explicit InstalledTranslation(QHash<QString, QString> texts)
        : myTexts(std::move(texts))
    {
        QCoreApplication::installTranslator(this);
    }
    ~InstalledTranslation() override { QCoreApplication::removeTranslator(this); }

    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        return myTexts.value(QString::fromUtf8(context) + QLatin1Char('.') + QString::fromUtf8(sourceText));
    }

private:
    QHash<QString, QString> myTexts;
};

// The language number as a translation gives it, with its long texts.
inline QHash<QString, QString> LanguageTexts(int language, QHash<QString, QString> texts = {})
{
    texts.insert(QStringLiteral("General.kCurrentLanguageCode"),
        QString::number(language) + QStringLiteral(",DontLocalizeThisValue"));
    return texts;
}

// Runs action from the event loop once the caller has entered its modal run.
inline void WhileModal(std::function<void()> action)
{
    QTimer::singleShot(0, qApp, std::move(action));
}

// Deletes what was closed, as the event loop would.
inline void FlushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A control of a window, by name, at its design place.
struct Placed
{
    const char* name;
    QRect geometry;
};

// Every test starts without windows, on the screen the windows are laid out for, and leaves none.
class SignInWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FlushDeletes();
        ASSERT_EQ(FrameworkWindow::WindowCount(), 0) << "a window of an earlier test is still open";
        FrameworkWindow::SetAvailableAreaForTesting(QRect(0, 22, 1280, 778));
        // The program runs as its Mac OS X self once the application has opened.
        myWasMacOSX = General::IsMacOSX;
        General::IsMacOSX = true;
        // A start window that closes asks the program to quit: counted, never done.
        App().SetQuitForTesting([this] { ++quitRequests; });
    }
    void TearDown() override
    {
        // The start window goes as on a hand-over, so that it asks nothing.
        if (winMainWindow* start = FrontWindow<winMainWindow>())
            start->HandOver();
        while (FrameworkWindow* window = FrameworkWindow::Window(0))
            if (!window->close())
                delete window;
        FlushDeletes();
        FrameworkWindow::SetAvailableAreaForTesting(std::nullopt);
        General::IsMacOSX = myWasMacOSX;
        App().SetQuitForTesting(nullptr);
        PellidorGlobal::Release();
    }

    // Closes the start window as on a hand-over (it asks nothing) and lets it go.
    static void CloseStartWindow()
    {
        if (winMainWindow* start = FrontWindow<winMainWindow>())
            start->HandOver();
        FlushDeletes();
    }

    // Whether a start window is up (the home the session windows go back to).
    static bool StartWindowShown()
    {
        const winMainWindow* start = FrontWindow<winMainWindow>();
        return start != nullptr && start->isVisible();
    }

    int quitRequests = 0;

private:
    bool myWasMacOSX = false;
};
