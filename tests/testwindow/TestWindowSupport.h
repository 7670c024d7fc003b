#pragma once

#include "peers/WaitFor.h"
#include "platform/gui/MacKioskServices.h"
#include "questions/questionRecord.h"
#include "quiz/Quiz.h"
#include "students/studentRecord.h"
#include "styledtext/FormattedText.h"
#include "styledtext/StyledTextDrawing.h"
#include "support/DesignFontAndSystem.h"
#include "support/FrontWindow.h"
#include "support/TestSeams.h"
#include "testwindow/QuizInfoBlock.h"
#include "testwindow/TestPageLoader.h"
#include "testwindow/winTest.h"
#include "testwindow/winTestProgress.h"
#include "util/General.h"
#include "util/StaticRandom.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFont>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

// A clock the countdown reads, moved by the test.
struct ManualClock
{
    double now = 5000000.0;
    MicrosecondClock Clock()
    {
        return [this] { return now; };
    }
    void AdvanceSeconds(double seconds) { now += seconds * 1000000.0; }
};

// Test windows on a known screen, with one fixed font (text heights are measured with it), a
// desktop folder of their own for the lock-down's checks and the kiosk stand-ins reset. Every
// window the test made is closed and deleted at the end.
class TestWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        myDesign.emplace();
        StaticRandom::SeedForTesting(20261215);
        ASSERT_TRUE(myDesktop.isValid());
        qputenv("PELLIDOR_DESKTOP_FOLDER", QFile::encodeName(myDesktop.path()));
        MacKioskServices::ResetForTesting();
        // A screen of 1280 x 800 whose free area starts below a 22-pixel menu bar.
        winTest::SetScreenForTesting(winTest::ScreenArea { 800, QRect(0, 22, 1280, 778) });
        MakeQuiz();
    }

    // A quiz without questions, not timed, not locked down, in the order written, with one
    // student: the fixture's, and a new one for the next case of a table.
    void MakeQuiz()
    {
        quiz = std::make_shared<Quiz>();
        quiz->name = QStringLiteral("Unit 7 Review");
        quiz->author = QStringLiteral("Ms. Okafor");
        quiz->moreInfo = QStringLiteral("Answer every question.");
        quiz->timeLimit = 0;
        quiz->hideDesktop = false;
        quiz->giveRandomOrder = false;
        quiz->MCRandom = false;
        student = quiz->AddStudent();
    }

    void TearDown() override
    {
        CloseEverything();
        winTest::SetScreenForTesting(std::nullopt);
        MacKioskServices::ResetForTesting();
        qunsetenv("PELLIDOR_DESKTOP_FOLDER");
        myDesign.reset();
    }

    static void CloseEverything()
    {
        while (winTest* w = FrontWindow<winTest>()) {
            w->CloseMyself();
        }
        while (winTestProgress* p = winTestProgress::Find())
            p->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::shared_ptr<questionRecord> AddQuestion(int32_t type, const QString& text)
    {
        auto question = quiz->AddQuestion();
        question->questionType = type;
        question->question = text;
        question->pointValue = 1;
        return question;
    }

    // Lets the event loop run the loader, at its own pace again, until it has ended (or a minute on
    // a quiet machine has passed).
    static void RunLoader(winTest* window)
    {
        QPointer<winTest> guard(window);
        window->TestLoadThread1()->SetStepBudgetForTesting(std::nullopt);
        TestPeers::WaitFor([&] { return !guard || !guard->TestLoadThread1()->IsRunning(); }, 60000);
    }

    // Paces the window's loader as a machine of the test's speed would: from now on it takes only
    // the steps (from one yield of its work to the next) given here, `steps` at a time with a turn
    // of the event loop after each, until the condition holds; then it waits. Whatever the build's
    // speed, the page is then still being built as far as the steps leave it. False when the
    // loader ended first (or, only to stop a hang, a minute on a quiet machine passed).
    static bool StepLoaderUntil(winTest* window, const std::function<bool()>& condition, int64_t steps = 1)
    {
        TestPageLoader* loader = window->TestLoadThread1();
        const QDeadlineTimer deadline(TestPeers::Deadline(60000));
        loader->SetStepBudgetForTesting(0);
        while (!condition()) {
            if (!loader->IsRunning() || deadline.hasExpired())
                return condition();
            loader->SetStepBudgetForTesting(steps);
            QCoreApplication::processEvents();
            loader->SetStepBudgetForTesting(0);
        }
        return true;
    }

    // Whether the test can hold the window's loader between its steps (StepLoaderUntil): the
    // loader's step budget is a test seam. Without it the loader keeps the program's own pace, and
    // an optimised build places a page of thousands of questions in a turn or two of the event
    // loop, before a test could look at it half built. A case that checks the page so skips that
    // check, saying why: as a whole (GTEST_SKIP() << kLoaderNotHeld), or a part of it
    // (CanHoldTheLoaderFor), its other parts still run.
    static bool CanHoldTheLoader() { return HasTestSeams(); }
    static inline const std::string kLoaderNotHeld
        = std::string("the page cannot be held half built: ") + kNoTestSeams;
    // For a part of a case that needs the loader held: whether it can run; where it cannot, the part
    // is noted, and SkipPartsLeftOut, at the case's end, marks the case skipped, naming it.
    bool CanHoldTheLoaderFor(const std::string& part)
    {
        if (CanHoldTheLoader())
            return true;
        myPartsLeftOut += (myPartsLeftOut.empty() ? "" : ", ") + part;
        return false;
    }
    void SkipPartsLeftOut()
    {
        if (!myPartsLeftOut.empty())
            GTEST_SKIP() << "left out (" << myPartsLeftOut << "): " << kLoaderNotHeld;
    }

    // Opens the quiz's test page, its whole page built, as the active window: where the keys go.
    winTest* OpenActive()
    {
        auto* window = new winTest;
        window->ShowFor(quiz, student, false, nullptr);
        RunLoader(window);
        window->activateWindow();
        QApplication::setActiveWindow(window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        return window;
    }

    // The height the header measures instructions at for its 600-pixel canvas.
    static int32_t InstructionsHeight(const QString& text, int32_t width = 600)
    {
        return StyledTextDrawing::FormattedTextHeight(FormattedText(text, FormattedText::kPlainText), width);
    }

    std::shared_ptr<Quiz> quiz;
    std::shared_ptr<studentRecord> student;
    QTemporaryDir myDesktop;

private:
    std::optional<DesignFontAndSystem> myDesign;
    std::string myPartsLeftOut;
};
