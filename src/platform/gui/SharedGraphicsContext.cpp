#include "platform/gui/SharedGraphicsContext.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QThread>
#include <atomic>
#include <future>

// Qt's own setter and getter of the shared context, which its web engine calls itself; QtGui
// exports them without a public header.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
QT_END_NAMESPACE

namespace SharedGraphicsContext {

namespace {
#ifdef PELLIDOR_PLANTED_FAULTS
std::atomic<bool> madeBeside = false;
#endif
// The placeholder set at start-up; replaced (and let go) once the real context is made.
QOpenGLContext* placeholder = nullptr;
// The context being made on a thread of its own, handed to the windows' thread.
std::future<QOpenGLContext*> ahead;

bool placeholderStands()
{
    return placeholder != nullptr && qt_gl_global_share_context() == placeholder;
}

// A new context in the application's default format, belonging to `owner` (made on another
// thread, it moves to the windows' thread before that one takes it). A display without OpenGL
// leaves it unmade, as the web engine's own attempt at start-up would have; it then draws without
// it.
QOpenGLContext* newContext(QThread* owner)
{
    auto* context = new QOpenGLContext();
    context->setFormat(QSurfaceFormat::defaultFormat());
    context->create();
#ifdef PELLIDOR_PLANTED_FAULTS
    madeBeside = context->thread() != owner;
#endif
    if (context->thread() != owner) {
        // With its group, which stands for the contexts that share with it and goes when the
        // last of them goes: otherwise it would be deleted later on a thread that has ended.
        context->moveToThread(owner);
        context->shareGroup()->moveToThread(owner);
    }
    return context;
}

void putInPlace(QOpenGLContext* context)
{
    qt_gl_set_global_share_context(context);
    // The attribute that Qt's widgets check to share their contexts with this one.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    delete placeholder;
    placeholder = nullptr;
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
    putInPlace(ahead.valid() ? ahead.get() : newContext(QThread::currentThread()));
}

bool MakeAhead(std::chrono::milliseconds wait)
{
    if (!placeholderStands())
        return true;
    if (!ahead.valid()) {
        // Qt's X11 platform declines to draw with OpenGL on several threads at once on some
        // drivers (the software one of virtual displays among them). Here only the making runs
        // on the other thread, while nothing else of the program touches OpenGL (see the header),
        // and the context is never made current there: it is a context for others to share.
        QThread* windows = QThread::currentThread();
        ahead = std::async(std::launch::async, [windows] { return newContext(windows); });
        // The application ends only once the context is made: the driver's set-up may not run
        // on as the application's windows go.
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
            QCoreApplication::instance(), [] { Ensure(); });
    }
    if (ahead.wait_for(wait) != std::future_status::ready)
        return false;
    Ensure();
    return true;
}

#ifdef PELLIDOR_PLANTED_FAULTS
namespace {
QOpenGLContext* madeAtStart = nullptr;
} // namespace

void PostponeForTesting()
{
    madeAtStart = qt_gl_global_share_context();
    placeholder = new QOpenGLContext();
    qt_gl_set_global_share_context(placeholder);
}

void RestoreForTesting()
{
    if (ahead.valid())
        Ensure();
    QOpenGLContext* made = qt_gl_global_share_context();
    qt_gl_set_global_share_context(madeAtStart);
    if (made != madeAtStart)
        delete made;
    delete placeholder;
    placeholder = nullptr;
    madeAtStart = nullptr;
}

bool MadeBesideTheWindowsForTesting()
{
    return madeBeside;
}
#endif

} // namespace SharedGraphicsContext
