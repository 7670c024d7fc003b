#pragma once

#include "app/PellidorApp.h"
#include "app/PellidorGlobal.h"
#include "app/SessionRoutes.h"
#include "peers/ScriptedWindows.h"
#include "ui/FrameworkWindow.h"

#include <QStringList>
#include <gtest/gtest.h>

// The routes up from the shell, recorded: which window the shell asked for, with what.
class RecordingRoutes : public SessionRoutes
{
public:
    SessionWindows& Windows() override { return windows; }
    void ShowConnectingWindow() override { calls.append(QStringLiteral("connecting")); }
    void ShowInternetQuiz(const QString& text) override { calls.append(QStringLiteral("internet:") + text); }

    TestPeers::ScriptedWindows windows;
    QStringList calls;
};

// A window that refuses the quit, as a quiz window does while it is open.
class QuizStandIn : public FrameworkWindow
{
public:
    QuizStandIn()
        : FrameworkWindow(DocumentWindow, DefaultPlacement)
    { }
    bool RefusesQuit() const override { return true; }
};

// Every case starts with no session, no discovery socket, no open window of the shell, recording
// routes installed and the quit request counted instead of ending the test's event loop.
class AppFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Closes the shell's open windows (as a hand-over, so nothing quits) and lets them go.
    static void CloseShellWindows();

    RecordingRoutes routes;
    int quitRequests = 0;
};
