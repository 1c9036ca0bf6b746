#include "data/models/json_text.h"

#include <string>

#include <nlohmann/json.hpp>

namespace JsonText {

bool nestsWithin(std::string_view text, int limit)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit)
                return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

Json parse(std::string_view text)
{
    if (!nestsWithin(text))
        throw Json::parse_error::create(101, 0,
            "arrays and objects nest deeper than " + std::to_string(maxDepth) + " levels", nullptr);
    return Json::parse(text);
}

std::optional<Json> tryParse(std::string_view text)
{
    if (!nestsWithin(text))
        return std::nullopt;
    Json value = Json::parse(text, nullptr, false);
    if (value.is_discarded())
        return std::nullopt;
    return value;
}

} // namespace JsonText
