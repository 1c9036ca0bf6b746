#include "utils/runtime_library.h"

RuntimeLibrary::RuntimeLibrary(const QString& name, const QString& version)
    : m_library(name, version)
{ }

QFunctionPointer RuntimeLibrary::_address(const char* symbol)
{
    const QFunctionPointer address = m_library.resolve(symbol);
    if (!address && m_missing.isEmpty())
        m_missing = m_library.errorString();
    return address;
}

bool RuntimeLibrary::complete() const
{
    return m_missing.isEmpty() && m_library.isLoaded();
}

QString RuntimeLibrary::errorString() const
{
    return m_missing.isEmpty() ? m_library.errorString() : m_missing;
}
