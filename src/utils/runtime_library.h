#pragma once

#include <QLibrary>
#include <QString>

#include <optional>

// A C library that the program loads when it first needs it rather than at its start, and the
// functions it takes from it.
class RuntimeLibrary
{
public:
    // Loads the library (`name` without prefix or suffix, "crypto"; `version` the major version
    // of its ABI) and takes its functions with `resolveAll(library, functions)`, which calls
    // resolve() for each. Nothing when the library or one of the functions is missing; the log
    // then says which, after `failure`.
    template<typename Functions, typename ResolveAll>
    static std::optional<Functions> load(
        const QString& name, const QString& version, const QString& failure, ResolveAll resolveAll)
    {
        RuntimeLibrary library(name, version);
        Functions functions;
        resolveAll(library, functions);
        if (!library._complete(failure))
            return std::nullopt;
        return functions;
    }

    template<typename Function> void resolve(const char* symbol, Function& function)
    {
        function = reinterpret_cast<Function>(_address(symbol));
    }

    RuntimeLibrary(const RuntimeLibrary&) = delete;
    RuntimeLibrary& operator=(const RuntimeLibrary&) = delete;

private:
    RuntimeLibrary(const QString& name, const QString& version);
    QFunctionPointer _address(const char* symbol);
    // Whether the library and every function were found; logs what is missing otherwise.
    bool _complete(const QString& failure) const;

    QLibrary m_library;
    QString m_missing;
};
