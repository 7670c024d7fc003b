#include "platform/gui/SharedGraphicsContext.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#ifdef PELLIDOR_PLANTED_FAULTS
#include "platform/PlantedFaults.h"
#endif

// Qt's own setter and getter of the shared context, which its web engine calls itself; QtGui
// exports them without a public header.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
QT_END_NAMESPACE

namespace SharedGraphicsContext {

namespace {

// How long the windows' thread waits for the context being made ahead when a web view or video
// output needs it now. The making takes a tenth of a second on a quiet machine, seconds on a busy
// one; a driver that never finishes must not hold the windows.
constexpr std::chrono::seconds kEnsureWait(1);

// The making ahead, shared by the windows' thread and the thread that makes it, which may outlive
// the windows' wait for it.
struct Making
{
    std::mutex lock;
    std::condition_variable finishing;
    bool finished = false;
    // The context made there, handed to the windows' thread; null where the platform said OpenGL
    // does not work beside the windows' thread, and once the windows' thread took it.
    QOpenGLContext* made = nullptr;
    // The windows' thread stopped waiting and made a context itself: the one made there is let go
    // there.
    bool abandoned = false;
};

#ifdef PELLIDOR_PLANTED_FAULTS
std::atomic<bool> madeBeside = false;
struct TestControls
{
    std::mutex lock;
    std::condition_variable released;
    bool held = false;
    std::optional<bool> threadedOpenGL;
};
TestControls& testControls()
{
    static TestControls controls;
    return controls;
}
#endif
// The placeholder set at start-up; replaced (and let go) once the real context is made.
QOpenGLContext* placeholder = nullptr;
// The context the program put in place of the placeholder: the program's to let go at its end.
QOpenGLContext* putInPlaceHere = nullptr;
// The making ahead, once one has started.
std::shared_ptr<Making> ahead;
// Its thread: joined once it has finished, before the application object goes, so that nothing of
// it (the driver's own end of the thread included) runs while the platform and the driver go. A
// process that ends without that (a test program) lets it end by itself.
struct AheadThread
{
    std::thread thread;
    ~AheadThread()
    {
        if (thread.joinable())
            thread.detach();
    }
};
AheadThread aheadThread;

bool placeholderStands()
{
    return placeholder != nullptr && qt_gl_global_share_context() == placeholder;
}

// A new context in the application's default format, belonging to the calling thread. A display
// without OpenGL leaves it unmade, as the web engine's own attempt at start-up would have; it
// then draws without it.
QOpenGLContext* newContext()
{
    auto* context = new QOpenGLContext();
    context->setFormat(QSurfaceFormat::defaultFormat());
    context->create();
    return context;
}

// Whether the platform says OpenGL works on a thread other than the windows'. Qt's X11 platform
// answers by making a context of its own and looking at the driver's names, which loads the
// driver on the asking thread: asked on the windows' thread, the answer would cost what making
// the context there costs.
bool threadedOpenGLWorks()
{
#ifdef PELLIDOR_PLANTED_FAULTS
    {
        TestControls& controls = testControls();
        std::unique_lock<std::mutex> guard(controls.lock);
        controls.released.wait(guard, [&controls] { return !controls.held; });
        if (controls.threadedOpenGL)
            return *controls.threadedOpenGL;
    }
#endif
    return QOpenGLContext::supportsThreadedOpenGL();
}

// On the thread of its own: the context, where the platform says OpenGL works there, handed to
// the windows' thread (with its group, which stands for the contexts that share with it and goes
// when the last of them goes: otherwise it would be deleted later on a thread that has ended).
// Qt's X11 platform declines to draw with OpenGL on several threads at once on some drivers;
// here only the making runs on this thread, while nothing else of the program touches OpenGL,
// and the context is never made current here: it is a context for others to share.
void makeAhead(const std::shared_ptr<Making>& making, QThread* windows)
{
    QOpenGLContext* context = threadedOpenGLWorks() ? newContext() : nullptr;
    const std::lock_guard<std::mutex> guard(making->lock);
    if (context != nullptr && making->abandoned) {
        delete context;
        context = nullptr;
    } else if (context != nullptr) {
        context->moveToThread(windows);
        context->shareGroup()->moveToThread(windows);
    }
    making->made = context;
    making->finished = true;
    making->finishing.notify_all();
}

// Waits at most `wait` for the making ahead to finish; whether it has.
bool finishedWithin(Making& making, std::chrono::milliseconds wait)
{
    std::unique_lock<std::mutex> guard(making.lock);
    return making.finishing.wait_for(guard, wait, [&making] { return making.finished; });
}

void putInPlace(QOpenGLContext* context)
{
    putInPlaceHere = context;
    qt_gl_set_global_share_context(context);
    // The attribute that Qt's widgets check to share their contexts with this one.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    delete placeholder;
    placeholder = nullptr;
}

// Puts in place what the finished making ahead came to: its context, or one made on this thread
// where the platform said OpenGL does not work beside it (or the making was given up on).
void putInPlaceWhatWasMade(QOpenGLContext* made)
{
#ifdef PELLIDOR_PLANTED_FAULTS
    madeBeside = made != nullptr;
#endif
    putInPlace(made != nullptr ? made : newContext());
}

// The finished making ahead's thread, once it has ended; a context it made and no one took.
void joinAhead()
{
    if (aheadThread.thread.joinable())
        aheadThread.thread.join();
    const std::lock_guard<std::mutex> guard(ahead->lock);
    delete std::exchange(ahead->made, nullptr);
}
} // namespace

void PostponeUntilNeeded()
{
    if (QCoreApplication::instance() != nullptr || qt_gl_global_share_context() != nullptr)
        return;
    placeholder = new QOpenGLContext();
    qt_gl_set_global_share_context(placeholder);
}

void Ensure()
{
    if (!placeholderStands())
        return;
    QOpenGLContext* made = nullptr;
    if (ahead) {
        finishedWithin(*ahead, kEnsureWait);
        const std::lock_guard<std::mutex> guard(ahead->lock);
        if (ahead->finished)
            made = std::exchange(ahead->made, nullptr);
        else
            ahead->abandoned = true;
    }
    putInPlaceWhatWasMade(made);
}

bool MakeAhead(std::chrono::milliseconds wait)
{
    if (!placeholderStands())
        return true;
    if (!ahead) {
        ahead = std::make_shared<Making>();
        aheadThread.thread = std::thread(makeAhead, ahead, QThread::currentThread());
    }
    if (!finishedWithin(*ahead, wait))
        return false;
    QOpenGLContext* made = nullptr;
    {
        const std::lock_guard<std::mutex> guard(ahead->lock);
        made = std::exchange(ahead->made, nullptr);
    }
    putInPlaceWhatWasMade(made);
    return true;
}

bool ReleaseAtTheEnd(std::chrono::milliseconds wait)
{
    if (ahead) {
        if (!finishedWithin(*ahead, wait))
            return false;
        joinAhead();
        ahead.reset();
    }
    QOpenGLContext* shared = qt_gl_global_share_context();
    if (shared != nullptr && (shared == placeholder || shared == putInPlaceHere))
        qt_gl_set_global_share_context(nullptr);
    delete std::exchange(placeholder, nullptr);
    delete std::exchange(putInPlaceHere, nullptr);
    return true;
}

#ifdef PELLIDOR_PLANTED_FAULTS
namespace {
QOpenGLContext* madeAtStart = nullptr;
} // namespace

// With the seams switched off the controls change nothing and tell nothing, as in a build
// without them.
void PostponeForTesting()
{
    if (!PlantedFaults::SeamsCompiledIn())
        return;
    madeAtStart = qt_gl_global_share_context();
    placeholder = new QOpenGLContext();
    qt_gl_set_global_share_context(placeholder);
}

void RestoreForTesting()
{
    if (!PlantedFaults::SeamsCompiledIn())
        return;
    HoldMakingAheadForTesting(false);
    if (ahead) {
        // Released, it finishes: its driver calls must not meet the next test's.
        while (!finishedWithin(*ahead, std::chrono::seconds(1))) { }
        joinAhead();
    }
    ahead.reset();
    QOpenGLContext* made = qt_gl_global_share_context();
    qt_gl_set_global_share_context(madeAtStart);
    if (made != madeAtStart && made != placeholder)
        delete made;
    delete placeholder;
    placeholder = nullptr;
    putInPlaceHere = nullptr;
    madeAtStart = nullptr;
    madeBeside = false;
    AnswerThreadedOpenGLForTesting(std::nullopt);
}

bool MadeBesideTheWindowsForTesting()
{
    return PlantedFaults::SeamsCompiledIn() && madeBeside;
}

void AnswerThreadedOpenGLForTesting(std::optional<bool> works)
{
    if (!PlantedFaults::SeamsCompiledIn())
        return;
    TestControls& controls = testControls();
    const std::lock_guard<std::mutex> guard(controls.lock);
    controls.threadedOpenGL = works;
}

void HoldMakingAheadForTesting(bool hold)
{
    if (!PlantedFaults::SeamsCompiledIn())
        return;
    TestControls& controls = testControls();
    {
        const std::lock_guard<std::mutex> guard(controls.lock);
        controls.held = hold;
    }
    controls.released.notify_all();
}
#endif

} // namespace SharedGraphicsContext
