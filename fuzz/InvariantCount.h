#pragma once

// How many of a fuzz target's inputs reached the check of its invariant, printed when the run
// ends: a target whose inputs mostly stop before the check finds little, however long it runs.
// libFuzzer ends a timed run through exit(), which runs this counter's destructor; the replay
// program ends through main's return. Included by one fuzz target per program.
#include <cstdio>

namespace InvariantCount {

class Counter
{
public:
    ~Counter()
    {
        if (myInputs == 0)
            return;
        std::fprintf(stderr, "Invariant reached by %lld of %lld inputs (%.1f%%)\n", myReached, myInputs,
            100.0 * static_cast<double>(myReached) / static_cast<double>(myInputs));
    }
    void Input()
    {
        ++myInputs;
        myReachedThisInput = false;
    }
    void Reached()
    {
        if (!myReachedThisInput)
            ++myReached;
        myReachedThisInput = true;
    }

private:
    long long myInputs = 0;
    long long myReached = 0;
    // Until the first input: a target's set-up may run its own check once, which counts for none.
    bool myReachedThisInput = true;
};

inline Counter& Instance()
{
    static Counter counter;
    return counter;
}

// Once per input, at its start.
inline void Input()
{
    Instance().Input();
}

// Whenever the input's invariant was checked; an input counts once however often it is.
inline void Reached()
{
    Instance().Reached();
}

} // namespace InvariantCount
