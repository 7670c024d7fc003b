#include "ui/PageDialogFlood.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = PageDialogFlood::Clock;

// A page's dialogs, each asked some time after the previous answer and answered some time later:
// which of them offer to stop the page's dialogs.
TEST(PageDialogFlood, TheThirdDialogInARowOffersToStop)
{
    struct Dialog
    {
        // From the previous dialog's answer (or the start) to this one's request.
        Clock::duration askedAfter;
        // From the request to the student's answer.
        Clock::duration answeredAfter;
        bool offers;
    };
    const struct
    {
        const char* name;
        std::vector<Dialog> dialogs;
    } cases[] = {
        { "a loop the student answers slowly",
            { { 0s, 20s, false }, { 1ms, 20s, false }, { 1ms, 20s, true }, { 1ms, 1s, true } } },
        { "the gap is measured from the answer, up to three seconds",
            { { 0s, 1s, false }, { 3s, 1s, false }, { 3s, 1s, true } } },
        { "a longer gap starts a new row",
            { { 0s, 1s, false }, { 1ms, 1s, false }, { 3001ms, 1s, false }, { 1ms, 1s, false },
                { 1ms, 1s, true } } },
        { "questions asked as the student works",
            { { 0s, 2s, false }, { 10s, 2s, false }, { 8s, 2s, false } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PageDialogFlood flood;
        Clock::time_point now {};
        for (size_t i = 0; i < c.dialogs.size(); ++i) {
            now += c.dialogs[i].askedAfter;
            EXPECT_EQ(flood.Asked(now), c.dialogs[i].offers) << "dialog " << i + 1;
            now += c.dialogs[i].answeredAfter;
            flood.Answered(now);
        }
        EXPECT_FALSE(flood.Stopped());
    }
}

} // namespace
