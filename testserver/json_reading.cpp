#include "json_reading.h"

namespace testserver {
namespace {

// True when the arrays and objects of `text` nest at most `limit` levels; texts inside quotes
// are skipped and the rest of the syntax is left to the parser.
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
        if (c == '"')
            inString = true;
        else if ((c == '[' || c == '{') && ++depth > limit)
            return false;
        else if (c == ']' || c == '}')
            --depth;
    }
    return true;
}

} // namespace

std::optional<Json> readJson(std::string_view text)
{
    if (!nestsWithin(text, maxJsonDepth))
        return std::nullopt;
    Json value = Json::parse(text, nullptr, false);
    if (value.is_discarded())
        return std::nullopt;
    return value;
}

} // namespace testserver
