#pragma once

#include "json_reading.h"

#include <cstddef>
#include <optional>
#include <string>

namespace testserver {

// The longest text, in characters, that a text column keeps, by what the column holds:
// - a name, a label, a code, an e-mail, a phone number, a date or a time: labelLength;
// - a description, a reason, an address, a path, the note of a lookup row or of a reminder:
//   textLength;
// - the notes and descriptions of the records (contacts, companies, products, appointments,
//   cases, bills, documents, forms) and the activity log's text: noteLength;
// - HTML (a form, a case line, a note template) and the preferences text: htmlLength;
// - a document or a picture: no length of its own; the request body limit bounds it.
// A text under a key that no table names is held to noteLength.
inline constexpr std::size_t labelLength = 255;
inline constexpr std::size_t textLength = 4000;
inline constexpr std::size_t noteLength = 65536;
inline constexpr std::size_t htmlLength = 6 * 1024 * 1024;

// The most characters that `column` of `table` keeps; none when only the body limit bounds it.
std::optional<std::size_t> columnLengthLimit(const std::string& table, const std::string& column);

// The characters of a UTF-8 text.
std::size_t characterCount(const std::string& text);

// Refuses (RequestError 400 naming the column and its length) a row that holds a text longer
// than its column keeps. The rows that a row carries (an appointment's participants, a product
// line's entries) are held to the lengths of their own tables.
void checkColumnLengths(const std::string& table, const Json& row);

} // namespace testserver
