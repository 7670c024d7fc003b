#pragma once

#include "app/PellidorApp.h"
#include "app/PellidorGlobal.h"
#include "app/SessionRoutes.h"
#include "ui/FrameworkWindow.h"

#include <QPointer>
#include <QStringList>
#include <gtest/gtest.h>

// The routes up from the shell, recorded: which window the shell asked for, with what
// ("connecting:<address>|<quiz>", "internet:<text>").
class RecordingRoutes : public SessionRoutes
{
public:
    void ConnectToQuiz(const QString& address, const QString& quizID) override
    {
        calls.append(QStringLiteral("connecting:") + address + QLatin1Char('|') + quizID);
    }
    void ShowInternetQuiz(const QString& text) override { calls.append(QStringLiteral("internet:") + text); }
    FrameworkWindow* WindowHoldingUnsentAnswers() override { return heldAnswers; }

    QStringList calls;
    // The window the routes report as holding unsent answers.
    QPointer<FrameworkWindow> heldAnswers;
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
