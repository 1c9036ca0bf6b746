/*
 * Builds a type from JSON through the inherited name reader.
 */
#include "data/models/type.h"

#include <nlohmann/json.hpp>

Type Type::fromJson(const Json& json)
{
    Type type;
    readNames(json, type);
    return type;
}
