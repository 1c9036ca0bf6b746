/*
 * Looks the functions up one at a time and keeps only the first failure, so one check after the
 * last lookup decides the whole load and logs one cause.
 */
#include "utils/runtime_library.h"

#include "data/services/app_logger.h"

RuntimeLibrary::RuntimeLibrary(const QString& name, const QString& version)
    : m_library(name, version)
{ }

QFunctionPointer RuntimeLibrary::_address(const char* symbol)
{
    const QFunctionPointer address = m_library.resolve(symbol);
    // The library's own message names a library it could not load, but not a missing function.
    if (!address && m_missing.isEmpty())
        m_missing = m_library.isLoaded()
            ? QStringLiteral("%1 absent de %2").arg(QLatin1String(symbol), m_library.fileName())
            : m_library.errorString();
    return address;
}

bool RuntimeLibrary::_complete(const QString& failure) const
{
    // With no function asked for, nothing has loaded the library, so this fails even though no
    // failure was recorded.
    if (m_missing.isEmpty() && m_library.isLoaded())
        return true;
    AppLogger::error(failure + QStringLiteral(" : ")
        + (m_missing.isEmpty() ? m_library.errorString() : m_missing));
    return false;
}
