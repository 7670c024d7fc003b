#pragma once

#include "app/PellidorApp.h"
#include "app/PellidorGlobal.h"
#include "app/winMainWindow.h"
#include "peers/LocalWebHost.h"
#include "platform/gui/MacKioskServices.h"
#include "support/EveryWindowClosing.h"
#include "support/FrontWindow.h"
#include "support/ScriptedReporter.h"
#include "ui/FrameworkWindow.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The Internet quiz window's tests against a quiz host on 127.0.0.1: the host's own address is the
// vendor's quiz host and web domain, so its pages are the quiz site's, and "localhost" (the same
// machine under another name) plays a site outside the vendor's domain. Every desktop is a
// temporary folder, the program's own questions a scripted reporter. After each case every window
// is closed with the student's yes and the settings go back to the machine's.
class QuizHostFixture : public ::testing::Test
{
protected:
    // The client word of vendor-hosted quizzes.
    static inline const QString kHostedWord = QStringLiteral("hostedwordfortests20");

    void SetUp() override
    {
        ASSERT_EQ(FrameworkWindow::WindowCount(), 0) << "a window of an earlier test is still open";
        MacKioskServices::ResetForTesting();
        ASSERT_TRUE(desktop.isValid());
        qputenv("PELLIDOR_DESKTOP_FOLDER", QFile::encodeName(desktop.path()));
        qputenv("PELLIDOR_QUIZ_HOST", ("127.0.0.1:" + QByteArray::number(host.Port())));
        qputenv("PELLIDOR_WEB_DOMAIN", "127.0.0.1");
        qputenv("PELLIDOR_QUIZ_WORD_HOSTED", kHostedWord.toLatin1());
        // A pop-up waits for its first page as long as the setting allows: the program's own wait
        // (15 s unless set) would close unseen a pop-up whose page the engine of a cold or busy
        // machine commits later, where the test waits longer (its deadlines grow with the load).
        // The tests' deadlines stop a hang; the cases of the wait set it themselves.
        qputenv("PELLIDOR_POPUP_LOAD_SECONDS", "600");
        // Closing the start window would quit the program.
        App().SetQuitForTesting([] {});
    }

    void TearDown() override
    {
        for (int i = 0; i < 20; ++i)
            reporter.answers << true;
        CloseEveryWindow();
        App().SetQuitForTesting(nullptr);
        PellidorGlobal::SetRoutes(nullptr);
        MacKioskServices::ResetForTesting();
        for (const char* name : { "PELLIDOR_DESKTOP_FOLDER", "PELLIDOR_QUIZ_HOST", "PELLIDOR_WEB_DOMAIN",
                 "PELLIDOR_QUIZ_WORD_HOSTED", "PELLIDOR_QUIZ_WORD_SERVER", "PELLIDOR_POPUP_LOAD_SECONDS" })
            qunsetenv(name);
    }

    // The end of a quiz brings back the start window.
    static bool StartWindowShown()
    {
        winMainWindow* start = FrontWindow<winMainWindow>();
        return start != nullptr && start->isVisible();
    }

    TestPeers::LocalWebHost host;
    QTemporaryDir desktop;
    ScriptedReporter reporter;
};
