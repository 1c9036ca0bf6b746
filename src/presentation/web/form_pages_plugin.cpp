#include "data/services/app_logger.h"
#include "presentation/web/form_page_scheme.h"
#include "presentation/web/web_form_pages.h"
#include "presentation/web/web_graphics_context.h"

#include <QtGlobal>

// The entry point of the form pages' plugin: the program loads the web engine only when a first
// form page is asked for. The scheme and the shared graphics context are made here, before
// anything of the web engine exists. Without the scheme no page could be served: then the plugin
// makes no pages, and says why.
extern "C" Q_DECL_EXPORT FormPageFactory* aumiraCreateFormPages(QObject* parent)
{
    WebGraphicsContext::ensure();
    if (!FormPageScheme::registerScheme()) {
        AppLogger::error(QStringLiteral("Schéma des formulaires refusé par le moteur web, "
                                        "démarré avant le premier formulaire"));
        return nullptr;
    }
    return new WebFormPages(parent);
}
