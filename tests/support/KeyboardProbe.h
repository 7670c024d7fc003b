#pragma once

#include "support/OtherClient.h"

#include <atomic>
#include <thread>

// Another program that tries to take the keyboard over and over, on a thread of its own with its
// own connection to the test's X display, while the test's thread goes on: whether the keyboard was
// ever free meanwhile, if only for a moment. A take that succeeds lets go again at once. Header
// only: just the display programs include it.
class KeyboardProbe
{
public:
    KeyboardProbe()
        : myThread([this] { Run(); })
    { }
    ~KeyboardProbe() { Stop(); }
    KeyboardProbe(const KeyboardProbe&) = delete;
    KeyboardProbe& operator=(const KeyboardProbe&) = delete;

    // Whether its connection to the display stands.
    bool Connected() const { return myConnected.load(); }
    // How many takes it tried, and how many of them had the keyboard.
    int Tries() const { return myTries.load(); }
    int Taken() const { return myTaken.load(); }

    // Stops trying; returns once the last try is over.
    void Stop()
    {
        myStopping = true;
        if (myThread.joinable())
            myThread.join();
    }

private:
    void Run()
    {
        OtherClient other;
        myConnected = other.Connected();
        while (myConnected.load() && !myStopping.load()) {
            if (other.CouldTakeKeyboard())
                ++myTaken;
            ++myTries;
            // A round trip each, as often as it can: the processor is offered to the other threads
            // between them, and the X server serves its clients in turn.
            std::this_thread::yield();
        }
    }

    std::atomic<bool> myConnected { false };
    std::atomic<bool> myStopping { false };
    std::atomic<int> myTries { 0 };
    std::atomic<int> myTaken { 0 };
    std::thread myThread;
};
