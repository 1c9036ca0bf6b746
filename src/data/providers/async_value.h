#pragma once

#include <QString>

#include <optional>
#include <utility>

// The state of a value that is loaded asynchronously: loading, loaded, or failed with an error
// text.
template<typename T> class AsyncValue
{
public:
    static AsyncValue loading() { return AsyncValue(); }
    static AsyncValue data(T value)
    {
        AsyncValue v;
        v.m_value = std::move(value);
        return v;
    }
    static AsyncValue error(QString message)
    {
        AsyncValue v;
        v.m_error = std::move(message);
        return v;
    }

    bool isLoading() const { return !m_value && !m_error; }
    bool hasValue() const { return m_value.has_value(); }
    bool hasError() const { return m_error.has_value(); }

    // Only meaningful when hasValue().
    const T& value() const { return *m_value; }
    // Only meaningful when hasError().
    const QString& error() const { return *m_error; }

    // The loaded value, or nullopt while loading or after a failure.
    const std::optional<T>& valueOrNull() const { return m_value; }

private:
    AsyncValue() = default;

    std::optional<T> m_value;
    std::optional<QString> m_error;
};
