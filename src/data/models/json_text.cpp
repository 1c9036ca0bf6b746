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

namespace {
// Why `text` is refused before parsing; none when it is within the limits.
std::optional<std::string> jsonTextOverLimit(std::string_view text)
{
    if (text.size() > maxBytes)
        return "the text is longer than " + std::to_string(maxBytes) + " bytes";
    if (!nestsWithin(text))
        return "arrays and objects nest deeper than " + std::to_string(maxDepth) + " levels";
    return std::nullopt;
}
} // namespace

Json parse(std::string_view text)
{
    if (const std::optional<std::string> refused = jsonTextOverLimit(text))
        throw Json::parse_error::create(101, 0, *refused, nullptr);
    return Json::parse(text);
}

std::optional<Json> tryParse(std::string_view text)
{
    if (jsonTextOverLimit(text))
        return std::nullopt;
    Json value = Json::parse(text, nullptr, false);
    if (value.is_discarded())
        return std::nullopt;
    return value;
}

} // namespace JsonText
