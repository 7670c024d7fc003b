#pragma once

#include "accessibility/display/AccessibilityBus.h"
#include "accessibility/display/FocusListener.h"
#include "app/PellidorApp.h"
#include "app/display/ProgramOnLoopback.h"
#include "app/winMainWindow.h"
#include "peers/WaitFor.h"
#include "signin/SignInRoadDriver.h"
#include "signin/winRequestName.h"
#include "support/FrontWindow.h"
#include "support/Named.h"
#include "ui/CPEditFieldBig.h"
#include "ui/CPListbox.h"
#include "ui/CPPushButton.h"

#include <QPointer>
#include <QString>
#include <gtest/gtest.h>

// The program on loopback with a listener of the test's own on the accessibility bus, as a screen
// reader listens, and the road from the start window to the quiz's page.
class ListenedRoad : public ProgramOnLoopback
{
protected:
    void SetUp() override
    {
        ProgramOnLoopback::SetUp();
        ASSERT_NO_FATAL_FAILURE(AccessibilityBus::RequireTheBridge());
    }

    // Listens to the bus from the start window on: the program hears of the listener once a focus
    // event has reached it. With keys the listener takes part in the keyboard as a reader does, and
    // the program from then on holds every key until the listener has seen it.
    void StartListening(winMainWindow* start, bool keys = false)
    {
        ASSERT_TRUE(listener.Start(keys));
        start->activateWindow();
        bool list = false;
        ASSERT_TRUE(listener.ListenUntilHeard([&] {
            list = !list;
            if (list)
                Named<CPListbox>(start, "lstQuizzes")->setFocus();
            else
                Named<CPEditFieldBig>(start, "fldServerAddress")->setFocus();
        })) << "the listener heard nothing";
    }

    // The program opened as a student opens it, the listener listening from its start window on.
    void OpenListened(QPointer<winMainWindow>& start, bool keys = false)
    {
        App().Event_Open(QStringLiteral("pellidor"));
        start = FrontWindow<winMainWindow>();
        ASSERT_TRUE(start);
        ASSERT_TRUE(TestPeers::WaitFor([&] { return start && start->isVisible(); }));
        StartListening(start, keys);
    }

    // What Connect in the start window then does: the first quiz of 127.0.0.1 chosen, and the
    // name "Ann Lee" given, set rather than typed: with a listener on the bus, keys reach the
    // field only after the bus's registry has seen them.
    void PrepareTheRoadToTheQuiz(winMainWindow* start)
    {
        Named<CPEditFieldBig>(start, "fldServerAddress")->setText(QStringLiteral("127.0.0.1"));
        driver.ChooseQuiz(0);
        driver.Add([] {
            winRequestName* w = FrontWindow<winRequestName>();
            if (w == nullptr || !w->isVisible())
                return false;
            Named<CPEditFieldBig>(w, "fldName")->setText(QStringLiteral("Ann Lee"));
            Named<CPPushButton>(w, "btnBegin")->Push();
            return true;
        });
    }

    FocusListener listener;
    SignInRoad::SheetDriver driver;
};
