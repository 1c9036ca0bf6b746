#include "presentation/web/form_page_scheme.h"
#include "presentation/web/web_form_pages.h"
#include "presentation/web/web_graphics_context.h"

#include <QtGlobal>

// The entry point of the form pages' plugin: the program loads the web engine only when a first
// form page is asked for. The scheme and the shared graphics context are made here, before
// anything of the web engine exists.
extern "C" Q_DECL_EXPORT FormPageFactory* aumiraCreateFormPages(QObject* parent)
{
    WebGraphicsContext::ensure();
    FormPageScheme::registerScheme();
    return new WebFormPages(parent);
}
