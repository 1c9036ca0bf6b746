#pragma once

#include "data/models/json.h"
#include "data/models/read_errors.h"

#include <QByteArray>
#include <QStringList>

// Builds and compares JSON values in its inline functions.
#include <nlohmann/json.hpp>

// Small helpers for the record tests: JSON from a literal, a base row with some keys changed or
// taken out, and the key order of an object.
namespace JsonTest {

// The marker of a key to take out of the base row.
inline constexpr const char* absent = "<absent>";

inline Json parse(const QByteArray& text)
{
    return Json::parse(text.toStdString());
}

// `base` with each key of `patch` set to its value, or removed when the value is `absent`.
inline Json patched(Json base, const QByteArray& patch)
{
    const Json changes = parse(patch);
    for (const auto& [key, value] : changes.items()) {
        if (value.is_string() && value.get<std::string>() == absent)
            base.erase(key);
        else
            base[key] = value;
    }
    return base;
}

inline QStringList keys(const Json& object)
{
    QStringList names;
    for (const auto& [key, value] : object.items())
        names.append(toQString(key));
    return names;
}

// The compact JSON text of a value, so that 45 and 45.0 stay different.
inline QByteArray text(const Json& value)
{
    return QByteArray::fromStdString(value.dump());
}

inline QByteArray normalised(const QByteArray& jsonText)
{
    return text(parse(jsonText));
}

} // namespace JsonTest
