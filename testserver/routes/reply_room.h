#pragma once

#include "json_reading.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace httplib {
struct Request;
} // namespace httplib

namespace testserver {

// The bytes of rows that one reply may still carry (TestServerOptions::replyMaxBytes), so that
// one reply stays readable however large the rows it would carry: a list takes rows while they
// fit and stops at the first that does not. The first row that a reply is asked to take is taken
// whatever its size (one row is bounded on its own), so that a reply read page by page always
// moves on.
//
// A list cut here is answered with its continuation: the reply names, under nextOffsetKey, the
// offset of its first row left out, and the same request with that offset (the body's "offset"
// of /objects, the query's "offset" of the other reads) answers the rows from there on. A part
// of a reply that has no continuation is marked incomplete instead (incompleteKey true). Both
// keys are absent from a reply that carries every row.
class ReplyRoom
{
public:
    explicit ReplyRoom(std::size_t bytes);

    // Takes the room of `row` when it fits, or when it is the first row taken.
    bool take(const Json& row);
    // Whether a row was refused for want of room.
    bool cut() const { return m_cut; }

private:
    std::size_t m_left;
    bool m_taken = false;
    bool m_cut = false;
};

// The reply keys of a cut reply.
inline constexpr const char* nextOffsetKey = "nextOffset";
inline constexpr const char* incompleteKey = "incomplete";

// The bytes of `row` as a reply writes it.
std::size_t replyBytes(const Json& row);

// The query's "offset": the rows to pass over before the first answered; 0 when absent; 400 when
// not a whole number.
std::int64_t queryOffset(const httplib::Request& request);

} // namespace testserver
