#pragma once

#include "data/models/json.h"

#include <optional>
#include <string_view>

// The one way the program reads JSON text from outside: server replies, the settings file, cache
// entries. Arrays and objects may nest at most `maxDepth` levels, far above any real record;
// deeper text is refused before a value is built, so reading, copying and writing a value never
// recurse without bound.
namespace JsonText {

inline constexpr int maxDepth = 256;

// The value of `text`; throws Json::parse_error when it is not JSON or nests too deep.
Json parse(std::string_view text);
// The value of `text`, or none when parse would throw.
std::optional<Json> tryParse(std::string_view text);
// True when the arrays and objects of `text` nest at most `limit` levels (texts inside quotes are
// skipped; the rest of the syntax is left to the parser).
bool nestsWithin(std::string_view text, int limit = maxDepth);

} // namespace JsonText
