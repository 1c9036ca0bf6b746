#pragma once

#include <QString>

#include <optional>

struct ApiClientReply;

// The reason that the server gives with a refusal.
namespace ServerReason {

// Longer reasons are cut to this many characters and end with "…".
inline constexpr qsizetype maxLength = 300;

// The "message" text of the reply's error envelope ({"type", "success", "message", "data"}),
// without blanks at either end and at most `maxLength` characters long; none when the body is
// not an object, has no "message" text, or that text is blank. The body is the one the client
// decoded with the program's JSON reader; the reason is meant to be shown as plain text.
std::optional<QString> of(const ApiClientReply& reply);

} // namespace ServerReason
