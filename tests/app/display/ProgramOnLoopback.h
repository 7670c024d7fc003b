#pragma once

#include "app/PellidorApp.h"
#include "app/PellidorGlobal.h"
#include "peers/DiscoveryAnnouncer.h"
#include "peers/TeacherServer.h"
#include "peers/WaitFor.h"
#include "program/DesktopSessionRoutes.h"
#include "quiz/Quiz.h"
#include "streams/SmartWriteBuffer.h"
#include "support/FrontWindow.h"
#include "support/ProgramInProcess.h"
#include "support/StartWindowClosing.h"
#include "testwindow/winTest.h"
#include "util/General.h"
#include "util/gui/GeneralDialogs.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>
#include <memory>

// The whole program in this process, as the road tests drive it: its session port points at the
// test teacher server and its discovery at a free port of 127.0.0.1, with the program's own
// routes and dialogs; a quit request is counted, not carried out. After each case every window
// the road opened is closed and the settings go back to the machine's.
class ProgramOnLoopback : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PointProgramAtLoopback(server.Port(), discoveryPort);
        PellidorGlobal::SetRoutes(&routes);
        General::SetReporter(&dialogs);
        App().SetQuitForTesting([this] { ++quitRequests; });
    }

    void TearDown() override { EndProgramInProcess(&dialogs); }

    // The quiz the test teacher serves, as its authoring program writes it.
    void Serve(Quiz& quiz)
    {
        SmartWriteBuffer buffer;
        quiz.writeQuizToStream(buffer, true, nullptr);
        server.QuizRecords = buffer.GetBinaryData(true);
    }

    // The every-question-type sample quiz (samples/quizzes/).
    static std::shared_ptr<Quiz> EveryQuestionTypeSample()
    {
        auto quiz = std::make_shared<Quiz>();
        quiz->QuizFile = QStringLiteral(PELLIDOR_SOURCE_DIR "/samples/quizzes/every-question-type.qiz");
        quiz->OpenQuiz(nullptr);
        return quiz;
    }

    TestPeers::TeacherServer server;
    const quint16 discoveryPort = TestPeers::FreeLoopbackUdpPort();
    DesktopSessionRoutes routes;
    DialogReporter dialogs;
    int quitRequests = 0;
};
