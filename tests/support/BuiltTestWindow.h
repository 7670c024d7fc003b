#pragma once

#include "peers/WaitFor.h"
#include "support/FrontWindow.h"
#include "support/Named.h"
#include "testwindow/TestPageLoader.h"
#include "testwindow/winTest.h"
#include "ui/CPPushButton.h"

// The frontmost test window once it shows with its page built (Done shown, the loader finished),
// waiting for it as the road tests do; null when none gets there before the deadline.
inline winTest* WaitForBuiltTestWindow()
{
    const bool built = TestPeers::WaitFor([] {
        winTest* window = FrontWindow<winTest>();
        return window != nullptr && window->isVisible() && !Named<CPPushButton>(window, "btnDone")->isHidden()
            && !window->TestLoadThread1()->IsRunning();
    });
    return built ? FrontWindow<winTest>() : nullptr;
}
