/*
 * Reads a status from JSON and chooses which of its names to show for a language.
 */
#include "data/models/status.h"

#include <nlohmann/json.hpp>

Status Status::fromJson(const Json& json)
{
    Status status;
    readNames(json, status);
    return status;
}

QString Status::getName(const QString& language) const
{
    // Both conditions must hold: "en" without an English name matches neither branch and falls
    // through to the French name.
    if (language == QLatin1String("en") && nameEn)
        return *nameEn;
    if (language == QLatin1String("es") && nameEs)
        return *nameEs;
    return nameFr.value_or(name.value_or(QString()));
}
