/*
 * Converts a kept reply to JSON and back, reading strictly: one missing or mistyped member makes
 * the whole record unreadable.
 */
#include "kept_reply.h"

namespace testserver {
namespace {

// An empty array gives an empty list, which differs from none: none means an absent key, a value
// that is no array, or one element that is no integer.
std::optional<std::vector<std::int64_t>> idsOf(const Json& json, const char* key)
{
    const auto found = json.find(key);
    if (found == json.end() || !found->is_array())
        return std::nullopt;
    std::vector<std::int64_t> ids;
    for (const Json& id : *found) {
        if (!id.is_number_integer())
            return std::nullopt;
        ids.push_back(id.get<std::int64_t>());
    }
    return ids;
}

} // namespace

Json KeptReply::toJson() const
{
    // These four keys are the ones fromJson looks up, so both must change together.
    return Json { { "status", status }, { "table", table }, { "ids", ids },
        { "nested", nestedIds } };
}

std::optional<KeptReply> KeptReply::fromJson(const Json& json)
{
    if (!json.is_object())
        return std::nullopt;
    const auto status = json.find("status");
    const auto table = json.find("table");
    const std::optional<std::vector<std::int64_t>> ids = idsOf(json, "ids");
    const std::optional<std::vector<std::int64_t>> nested = idsOf(json, "nested");
    if (status == json.end() || !status->is_number_integer() || table == json.end()
        || !table->is_string() || !ids || !nested)
        return std::nullopt;
    // The values follow the declaration order of the struct; the two id lists share a type, so
    // swapping them would still compile.
    return KeptReply { status->get<int>(), table->get<std::string>(), *ids, *nested };
}

} // namespace testserver
