#include "app/form_pages_loader.h"

#include "data/platform/environment.h"
#include "data/services/app_logger.h"

#include <QCoreApplication>
#include <QDir>

namespace {
using CreateFormPages = FormPageFactory* (*)(QObject*);
constexpr const char* formPagesPluginName = "aumira_web_plugin";
} // namespace

FormPagesLoader::FormPagesLoader(QString folder)
    : m_folder(std::move(folder))
{
    PlatformSeams seams = Environment::current().seams();
    seams.formPages = this;
    Environment::current().installSeams(seams);
}

FormPagesLoader::~FormPagesLoader()
{
    PlatformSeams seams = Environment::current().seams();
    seams.formPages = nullptr;
    Environment::current().installSeams(seams);
    // The plugin's objects go while its code is still there; the library stays loaded.
    qDeleteAll(m_owner.children());
}

FormPage* FormPagesLoader::create(QObject* parent)
{
    if (!m_tried) {
        m_tried = true;
        _load();
    }
    return m_pages ? m_pages->create(parent) : nullptr;
}

void FormPagesLoader::_load()
{
    const QString folder = m_folder.isEmpty() ? QCoreApplication::applicationDirPath() : m_folder;
    m_library.setFileName(QDir(folder).filePath(QLatin1String(formPagesPluginName)));
    // Every symbol is resolved at loading, so that one the program does not export stops the
    // loading with its name rather than the program at the symbol's first use.
    m_library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    const auto createPages
        = reinterpret_cast<CreateFormPages>(m_library.resolve("aumiraCreateFormPages"));
    if (!createPages) {
        AppLogger::error(QStringLiteral("Les formulaires ne peuvent pas s'afficher : ")
            + m_library.errorString());
        return;
    }
    m_pages = createPages(&m_owner);
}
