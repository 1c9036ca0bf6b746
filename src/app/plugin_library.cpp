#include "app/plugin_library.h"

#include "data/services/app_logger.h"

#include <QCoreApplication>
#include <QDir>

PluginLibrary::PluginLibrary(QString folder, QString name, QByteArray entryName, QString failure)
    : m_folder(std::move(folder))
    , m_name(std::move(name))
    , m_entryName(std::move(entryName))
    , m_failure(std::move(failure))
{ }

PluginLibrary::~PluginLibrary()
{
    // The plugin's objects go while its code is still there.
    qDeleteAll(m_owner.children());
}

QFunctionPointer PluginLibrary::_entry()
{
    if (m_tried)
        return nullptr;
    m_tried = true;
    const QString folder = m_folder.isEmpty() ? QCoreApplication::applicationDirPath() : m_folder;
    m_library.setFileName(QDir(folder).filePath(m_name));
    // Every symbol is resolved at loading, so that one that neither the core library nor Qt
    // exports stops the loading with its name rather than the program at the symbol's first use.
    m_library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    const QFunctionPointer entry = m_library.resolve(m_entryName.constData());
    if (!entry)
        AppLogger::error(m_failure + m_library.errorString());
    return entry;
}
