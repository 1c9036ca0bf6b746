#pragma once

#include "data/models/core_export.h"
#include "data/models/json.h"

#include <cstddef>
#include <optional>
#include <string_view>

// The one way the program reads JSON text from outside: server replies, the settings file and the
// settings row, cache entries, files and the output of other processes. Arrays and objects may
// nest at most `maxDepth` levels and a text may hold at most `maxBytes` bytes, far above any real
// record or reply; a text past either limit is refused before a value is built, so reading,
// copying and writing a value never recurse without bound, nor take memory without end.
// Nothing else in the program calls the JSON library's parse.
namespace JsonText {

inline constexpr int maxDepth = 256;
// 64 MiB: eight times the largest request body that the server takes in.
inline constexpr std::size_t maxBytes = std::size_t(64) * 1024 * 1024;

// The value of `text`; throws Json::parse_error when it is not JSON, nests too deep or is too
// long, and Json::out_of_range for a number beyond any double ("1e999").
AUMIRA_CORE_EXPORT Json parse(std::string_view text);
// The value of `text`, or none when parse would throw.
AUMIRA_CORE_EXPORT std::optional<Json> tryParse(std::string_view text);
// True when the arrays and objects of `text` nest at most `limit` levels (texts inside quotes are
// skipped; the rest of the syntax is left to the parser).
AUMIRA_CORE_EXPORT bool nestsWithin(std::string_view text, int limit = maxDepth);

} // namespace JsonText
