/*
 * Charges each row's serialized size against a reply's byte budget, and parses the offset for
 * resuming.
 */
#include "reply_room.h"

#include "request_error.h"

#include <httplib.h>

#include <algorithm>

namespace testserver {

ReplyRoom::ReplyRoom(std::size_t bytes)
    : m_left(bytes)
{ }

bool ReplyRoom::take(const Json& row)
{
    // The extra byte covers the comma between rows.
    const std::size_t bytes = replyBytes(row) + 1;
    if (bytes > m_left && m_taken) {
        m_cut = true;
        return false;
    }
    // An oversized first row empties the room without wrapping the unsigned count: 500 bytes into
    // 300 leave 0.
    m_left -= std::min(bytes, m_left);
    m_taken = true;
    return true;
}

std::size_t replyBytes(const Json& row)
{
    // Invalid UTF-8 is replaced; the default handler would throw.
    return row.dump(-1, ' ', false, Json::error_handler_t::replace).size();
}

std::int64_t queryOffset(const httplib::Request& request)
{
    if (!request.has_param("offset"))
        return 0;
    const std::string text = request.get_param_value("offset");
    // Nine digits at most, so std::stoll cannot overflow.
    if (text.empty() || text.size() > 9
        || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        throw RequestError(400, "\"offset\" doit être un entier positif");
    return std::stoll(text);
}

} // namespace testserver
