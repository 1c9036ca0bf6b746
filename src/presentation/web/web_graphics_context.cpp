#include "presentation/web/web_graphics_context.h"

#include <QCoreApplication>
#include <QOpenGLContext>

// Qt's setter of the application's shared context (exported by Qt GUI, without a public header);
// the web engine reads the context back through it.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE

void WebGraphicsContext::ensure()
{
    if (QOpenGLContext::globalShareContext())
        return;
    auto* context = new QOpenGLContext(QCoreApplication::instance());
    context->setFormat(QSurfaceFormat::defaultFormat());
    context->create();
    qt_gl_set_global_share_context(context);
    // Goes with the application object; Qt must not keep pointing at it afterwards.
    QObject::connect(context, &QObject::destroyed, [] { qt_gl_set_global_share_context(nullptr); });
}
