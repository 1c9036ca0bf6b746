#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

namespace testserver {

using Json = nlohmann::ordered_json;

// Arrays and objects nest at most this deep in what the server reads: far above any real row, and
// low enough that copying or writing a value cannot exhaust the stack, nor SQLite's JSON reader
// refuse a stored row.
inline constexpr int maxJsonDepth = 256;

// The one way the server reads JSON text: none when `text` is not JSON or nests deeper than
// maxJsonDepth; deeper text is refused before any value is built.
std::optional<Json> readJson(std::string_view text);

} // namespace testserver
