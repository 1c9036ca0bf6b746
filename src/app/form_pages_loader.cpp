/*
 * Publishes itself as the program's form page factory and forwards each request to the factory
 * obtained from a plugin library.
 */
#include "app/form_pages_loader.h"

#include "data/platform/environment.h"

FormPagesLoader::FormPagesLoader(QString folder)
    : m_library(std::move(folder), QStringLiteral("aumira_web_plugin"), "aumiraCreateFormPages",
        QStringLiteral("Les formulaires ne peuvent pas s'afficher : "))
{
    // The seams are copied, changed in one field and installed again, so the other seams keep
    // their values.
    PlatformSeams seams = Environment::current().seams();
    seams.formPages = this;
    Environment::current().installSeams(seams);
}

FormPagesLoader::~FormPagesLoader()
{
    // Runs before m_library is destroyed, so the seams never point to a half-destroyed factory.
    PlatformSeams seams = Environment::current().seams();
    seams.formPages = nullptr;
    Environment::current().installSeams(seams);
}

FormPage* FormPagesLoader::create(QObject* parent)
{
    FormPageFactory* pages = m_library.factory<FormPageFactory>();
    return pages ? pages->create(parent) : nullptr;
}

void FormPagesLoader::prepareSpare()
{
    if (FormPageFactory* pages = m_library.loadedFactory<FormPageFactory>())
        pages->prepareSpare();
}

void FormPagesLoader::dropSpare()
{
    if (FormPageFactory* pages = m_library.loadedFactory<FormPageFactory>())
        pages->dropSpare();
}
