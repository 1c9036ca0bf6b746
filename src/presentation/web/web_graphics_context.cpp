#include "presentation/web/web_graphics_context.h"

#include "data/services/app_logger.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QVersionNumber>

// Qt GUI's setter of the application's shared context (exported by Qt GUI, without a public
// header); the web engine reads the context back through QOpenGLContext::globalShareContext().
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE

namespace WebGraphicsContext {

bool runsBuiltQt(const char* runningVersion)
{
    const QVersionNumber running = QVersionNumber::fromString(QLatin1String(runningVersion));
    return running.majorVersion() == QT_VERSION_MAJOR && running.minorVersion() == QT_VERSION_MINOR;
}

void ensure()
{
    if (QOpenGLContext::globalShareContext())
        return;
    if (!runsBuiltQt(qVersion())) {
        AppLogger::warning(QStringLiteral("Formulaires sans contexte graphique partagé : Qt ")
            + QLatin1String(qVersion()) + QStringLiteral(" à l'exécution, Qt ")
            + QStringLiteral(QT_VERSION_STR) + QStringLiteral(" à la construction"));
        return;
    }
    auto* context = new QOpenGLContext(QCoreApplication::instance());
    context->setFormat(QSurfaceFormat::defaultFormat());
    context->create();
    qt_gl_set_global_share_context(context);
    // Goes with the application object; Qt must not keep pointing at it afterwards.
    QObject::connect(context, &QObject::destroyed, [] { qt_gl_set_global_share_context(nullptr); });
}

} // namespace WebGraphicsContext
