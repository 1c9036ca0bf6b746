#pragma once

#include <nlohmann/json.hpp>

#include <QString>

// Records travel as ordered JSON objects: key order is kept as written.
using Json = nlohmann::ordered_json;

inline QString toQString(const std::string& text)
{
    return QString::fromStdString(text);
}

inline std::string toStdString(const QString& text)
{
    return text.toStdString();
}
