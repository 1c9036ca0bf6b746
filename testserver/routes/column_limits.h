#pragma once

#include "json_reading.h"

#include <cstddef>
#include <optional>
#include <string>

namespace testserver {

// The longest text, in characters, that a text column keeps, by what the column holds
// (column_table.h): a label labelLength, a text textLength, a note noteLength, HTML htmlLength; a
// document or a picture has no length of its own (the request body limit bounds it).
inline constexpr std::size_t labelLength = 255;
inline constexpr std::size_t textLength = 4000;
inline constexpr std::size_t noteLength = 65536;
inline constexpr std::size_t htmlLength = 6 * 1024 * 1024;

// The most bytes of one row as JSON text, the rows it carries included, leaving out its
// documents, pictures and HTML, which the request body limit bounds: whatever its values, one
// row costs a reply at most this much beside them.
inline constexpr std::size_t rowBytes = 1024 * 1024;

// The most characters that `column` of `table` keeps; none when only the body limit bounds it,
// or when it is no text column.
std::optional<std::size_t> columnLengthLimit(const std::string& table, const std::string& column);

// The characters of a UTF-8 text.
std::size_t characterCount(const std::string& text);

// Refuses (RequestError 400 naming the column and its length) a row that holds a text longer
// than its column keeps. The rows that a row carries (an appointment's participants, a product
// line's entries) are held to the lengths of their own tables.
void checkColumnLengths(const std::string& table, const Json& row);

// Refuses (RequestError 400 with the bound) a row larger than rowBytes as a whole.
void checkRowSize(const std::string& table, const Json& row);

// The bytes of `row` as JSON text that rowBytes bounds.
std::size_t boundedRowBytes(const std::string& table, const Json& row);

} // namespace testserver
