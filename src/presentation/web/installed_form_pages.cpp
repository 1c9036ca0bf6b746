/*
 * Puts its form pages in the current seams and takes them out again, rewriting formPages alone so
 * that the other entries keep their values.
 */
#include "presentation/web/installed_form_pages.h"

#include "data/platform/environment.h"
#include "presentation/web/form_page_scheme.h"

#include <QCoreApplication>

void InstalledFormPages::prepareApplication()
{
    FormPageScheme::registerScheme();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

InstalledFormPages::InstalledFormPages()
{
    PlatformSeams seams = Environment::current().seams();
    seams.formPages = &m_pages;
    Environment::current().installSeams(seams);
}

InstalledFormPages::~InstalledFormPages()
{
    PlatformSeams seams = Environment::current().seams();
    // m_pages is destroyed after this body, so the pointer is cleared while it is still valid.
    seams.formPages = nullptr;
    Environment::current().installSeams(seams);
}
