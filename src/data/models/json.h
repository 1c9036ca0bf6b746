#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QString>

// Records travel as ordered JSON objects: key order is kept as written.
// Headers need only this declaration; .cpp files that read or build JSON include
// <nlohmann/json.hpp> themselves.
using Json = nlohmann::ordered_json;

inline QString toQString(const std::string& text)
{
    return QString::fromStdString(text);
}

inline std::string toStdString(const QString& text)
{
    return text.toStdString();
}
