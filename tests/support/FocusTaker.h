#pragma once

#include "support/OtherClient.h"

#include <atomic>
#include <chrono>
#include <thread>

// Another program that takes the X input focus again and again, as one that keeps grabbing it for
// a window of its own does, or one that keeps putting it on no window at all: so many times a
// second, on a thread of its own, whatever the test's thread (and the program's event loop on it)
// does meanwhile. It takes the focus through the client it is given, whose window is shown for a
// take onto it; until it stops, that client's connection is its thread's alone. Header only: just
// the display programs include it.
class FocusTaker
{
public:
    enum class Onto
    {
        ItsWindow,
        NoWindow,
    };

    FocusTaker(OtherClient& client, Onto onto, int perSecond)
        : myClient(client)
        , myOnto(onto)
        , myPeriod(std::chrono::microseconds(1000000 / perSecond))
        , myThread([this] { Run(); })
    { }
    ~FocusTaker() { Stop(); }
    FocusTaker(const FocusTaker&) = delete;
    FocusTaker& operator=(const FocusTaker&) = delete;

    // How many takes the X server carried out so far.
    int Takes() const { return myTakes.load(); }

    // Stops taking; returns once the last take is over.
    void Stop()
    {
        myStopping = true;
        if (myThread.joinable())
            myThread.join();
    }

private:
    void Run()
    {
        // At a steady pace: a take that came late has the next a whole period after it, not sooner.
        auto next = std::chrono::steady_clock::now();
        while (!myStopping.load()) {
            // A round trip each: the take is done before the next is due.
            if (myOnto == Onto::ItsWindow ? myClient.TakeInputFocus() : myClient.PutInputFocusNowhere())
                ++myTakes;
            const auto now = std::chrono::steady_clock::now();
            next = next + myPeriod < now ? now + myPeriod : next + myPeriod;
            std::this_thread::sleep_until(next);
        }
    }

    OtherClient& myClient;
    const Onto myOnto;
    const std::chrono::microseconds myPeriod;
    std::atomic<bool> myStopping { false };
    std::atomic<int> myTakes { 0 };
    std::thread myThread;
};
