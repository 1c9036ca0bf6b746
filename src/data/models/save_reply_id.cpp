/*
 * Extracts the new row's id from the several shapes a save reply may take. The entry function
 * picks the shape, and each path ends in one check that lets only a whole number from 1 to the int
 * maximum through. Nothing here throws for a bad reply; the answer is just none.
 */
#include "data/models/save_reply_id.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>

namespace {
std::optional<int> positiveIdOf(const Json& value)
{
    // The test is on the stored JSON type, so 5 passes while 5.0, "5" and null give none.
    if (!value.is_number_integer())
        return std::nullopt;
    // Read in 64 bits so that the range test runs before the narrowing: 4294967297 is refused
    // here, where a bare cast to int would yield 1.
    const auto id = value.get<std::int64_t>();
    if (id <= 0 || id > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(id);
}

std::optional<int> idKeyOf(const Json& object)
{
    if (!object.is_object())
        return std::nullopt;
    const auto id = object.find("id");
    return id == object.end() ? std::nullopt : positiveIdOf(*id);
}
} // namespace

std::optional<int> savedIdFromReply(const std::optional<Json>& data)
{
    if (!data)
        return std::nullopt;
    // Only the first element counts, and it must be an object: [{"id":7},{"id":8}] gives 7, while
    // [7] and [] give none.
    if (data->is_array())
        return data->empty() ? std::nullopt : idKeyOf(data->front());
    if (data->is_object())
        return idKeyOf(*data);
    return positiveIdOf(*data);
}
