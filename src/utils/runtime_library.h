#pragma once

#include <QLibrary>
#include <QString>

// A C library that the program loads when it first needs it rather than at its start, and the
// functions it takes from it. Resolve each function, then check complete(): when the library or
// one of the functions is missing, errorString() says which.
class RuntimeLibrary
{
public:
    // `name` without prefix or suffix ("crypto"), `version` the major version of its ABI.
    RuntimeLibrary(const QString& name, const QString& version);
    RuntimeLibrary(const RuntimeLibrary&) = delete;
    RuntimeLibrary& operator=(const RuntimeLibrary&) = delete;

    template<typename Function> void resolve(const char* symbol, Function& function)
    {
        function = reinterpret_cast<Function>(_address(symbol));
    }

    bool complete() const;
    QString errorString() const;

private:
    QFunctionPointer _address(const char* symbol);

    QLibrary m_library;
    QString m_missing;
};
