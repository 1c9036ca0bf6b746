#include "data/models/type.h"

Type Type::fromJson(const Json& json)
{
    Type type;
    readNames(json, type);
    return type;
}
