#pragma once

// Qt's meta-object compiler cannot read the standard coroutine header, and headers it reads only
// need the name.
#ifdef Q_MOC_RUN
class CooperativeSteps;
#else

#include <coroutine>
#include <exception>
#include <utility>

// Work that runs on the GUI thread in steps, as the program's cooperative threads do: the work is
// a coroutine returning CooperativeSteps that gives other work a turn with
// `co_yield CooperativeSteps::Turn {};` and runs nested work with `co_await`, which goes on
// within the same step until the nested work yields. Whoever drives it (a loader's timer, or
// RunToEnd for a caller that wants it done at once) calls Step until it answers false.
//
// Nothing runs before the first Step. An exception inside the work ends it and comes out of the
// Step that raised it (through every co_await in between). Destroying a CooperativeSteps object
// destroys its unfinished work with everything the work was waiting for; the objects the work
// refers to must outlive it.
class CooperativeSteps
{
public:
    // What the work yields to give other work a turn.
    struct Turn
    {
    };

    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type
    {
        // The outermost work of a nest, which keeps the coroutine whose step runs next.
        promise_type* root = this;
        Handle current;
        // The work that waits for this one, resumed when this one ends.
        Handle continuation;
        std::exception_ptr error;

        CooperativeSteps get_return_object()
        {
            current = Handle::from_promise(*this);
            return CooperativeSteps(current);
        }
        std::suspend_always initial_suspend() noexcept { return {}; }

        struct FinalAwaiter
        {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle ending) noexcept
            {
                promise_type& promise = ending.promise();
                if (promise.continuation) {
                    promise.root->current = promise.continuation;
                    return promise.continuation;
                }
                return std::noop_coroutine();
            }
            void await_resume() noexcept { }
        };
        FinalAwaiter final_suspend() noexcept { return {}; }

        std::suspend_always yield_value(Turn) noexcept
        {
            root->current = Handle::from_promise(*this);
            return {};
        }
        void return_void() noexcept { }
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };

    CooperativeSteps() = default;
    CooperativeSteps(CooperativeSteps&& other) noexcept
        : myHandle(std::exchange(other.myHandle, {}))
    { }
    CooperativeSteps& operator=(CooperativeSteps&& other) noexcept
    {
        if (this != &other) {
            Destroy();
            myHandle = std::exchange(other.myHandle, {});
        }
        return *this;
    }
    CooperativeSteps(const CooperativeSteps&) = delete;
    CooperativeSteps& operator=(const CooperativeSteps&) = delete;
    ~CooperativeSteps() { Destroy(); }

    // Runs the work up to its next turn or its end: true while work remains. Rethrows what the
    // work raised; after that, and once the work has ended, it answers false.
    bool Step()
    {
        if (!myHandle || myHandle.done())
            return false;
        myHandle.promise().current.resume();
        if (!myHandle.done())
            return true;
        if (std::exception_ptr error = std::exchange(myHandle.promise().error, nullptr))
            std::rethrow_exception(error);
        return false;
    }

    // Runs every remaining step at once.
    void RunToEnd()
    {
        while (Step()) { }
    }

    bool Done() const { return !myHandle || myHandle.done(); }

    // Nested work: runs within the awaiting work's step, its turns are the whole nest's turns,
    // and what it raises comes out of the co_await.
    auto operator co_await() && noexcept
    {
        struct Awaiter
        {
            Handle nested;
            bool await_ready() noexcept { return !nested || nested.done(); }
            std::coroutine_handle<> await_suspend(Handle waiting) noexcept
            {
                promise_type& promise = nested.promise();
                promise.continuation = waiting;
                promise.root = waiting.promise().root;
                promise.root->current = nested;
                return nested;
            }
            void await_resume()
            {
                if (nested) {
                    if (std::exception_ptr error = std::exchange(nested.promise().error, nullptr))
                        std::rethrow_exception(error);
                }
            }
        };
        return Awaiter { myHandle };
    }

private:
    explicit CooperativeSteps(Handle handle)
        : myHandle(handle)
    { }
    void Destroy()
    {
        if (myHandle)
            std::exchange(myHandle, {}).destroy();
    }

    Handle myHandle;
};

#endif // Q_MOC_RUN
