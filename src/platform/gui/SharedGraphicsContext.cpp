#include "platform/gui/SharedGraphicsContext.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>

// Qt's own setter and getter of the shared context, which its web engine calls itself; QtGui
// exports them without a public header.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
QT_END_NAMESPACE

namespace SharedGraphicsContext {

namespace {
// The placeholder set at start-up; replaced (and let go) once the real context is made.
QOpenGLContext* placeholder = nullptr;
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
    if (placeholder == nullptr || qt_gl_global_share_context() != placeholder)
        return;
    auto* context = new QOpenGLContext();
    context->setFormat(QSurfaceFormat::defaultFormat());
    // A display without OpenGL leaves the context unmade, as the web engine's own attempt at
    // start-up would have; it then draws without it.
    context->create();
    qt_gl_set_global_share_context(context);
    // The attribute that Qt's widgets check to share their contexts with this one.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    delete placeholder;
    placeholder = nullptr;
}

} // namespace SharedGraphicsContext
