#include "presentation/web/web_graphics_context.h"

#include "data/services/app_logger.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QVersionNumber>

#include <dlfcn.h>

namespace WebGraphicsContext {

namespace {

// Qt GUI's setter of the application's shared context (exported by Qt GUI, without a public
// header); the web engine reads the context back through QOpenGLContext::globalShareContext().
using ShareContextSetter = void (*)(QOpenGLContext*);

void warnNoSharedContext(const QString& why)
{
    AppLogger::warning(QStringLiteral("Formulaires sans contexte graphique partagé : ") + why);
}

// Looked up when first needed rather than bound when the plugin loads, so that a Qt GUI without it
// costs the shared context only, not the whole plugin. Qt GUI is already loaded (the program links
// it), so its symbols are among the global ones.
ShareContextSetter shareContextSetter()
{
    static const auto setter = reinterpret_cast<ShareContextSetter>(
        dlsym(RTLD_DEFAULT, "_Z30qt_gl_set_global_share_contextP14QOpenGLContext"));
    return setter;
}

} // namespace

bool runsBuiltQt(const char* runningVersion)
{
    const QVersionNumber running = QVersionNumber::fromString(QLatin1String(runningVersion));
    return running.majorVersion() == QT_VERSION_MAJOR && running.minorVersion() == QT_VERSION_MINOR;
}

bool qtHasShareContextSetter()
{
    return shareContextSetter() != nullptr;
}

void ensure()
{
    if (QOpenGLContext::globalShareContext())
        return;
    if (!runsBuiltQt(qVersion())) {
        warnNoSharedContext(QStringLiteral("Qt ") + QLatin1String(qVersion())
            + QStringLiteral(" à l'exécution, Qt ") + QStringLiteral(QT_VERSION_STR)
            + QStringLiteral(" à la construction"));
        return;
    }
    const ShareContextSetter setShareContext = shareContextSetter();
    if (!setShareContext) {
        warnNoSharedContext(QStringLiteral("Qt ") + QLatin1String(qVersion())
            + QStringLiteral(" n'en donne pas le réglage"));
        return;
    }
    auto* context = new QOpenGLContext(QCoreApplication::instance());
    context->setFormat(QSurfaceFormat::defaultFormat());
    context->create();
    setShareContext(context);
    // Goes with the application object; Qt must not keep pointing at it afterwards.
    QObject::connect(context, &QObject::destroyed, [setShareContext] { setShareContext(nullptr); });
}

} // namespace WebGraphicsContext
