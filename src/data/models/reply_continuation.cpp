/*
 * Reads the paging marks of a server reply, treating a malformed mark as absent instead of failing
 * the read.
 */
#include "data/models/reply_continuation.h"

#include "data/models/json_readers.h"

#include <nlohmann/json.hpp>

ReplyContinuation ReplyContinuation::of(const Json& reply)
{
    ReplyContinuation continuation;
    if (!reply.is_object())
        return continuation;
    // The text "40", -1 and 2.5 are passed over; 0 is kept.
    if (const Json* next = JsonRead::find(reply, "nextOffset");
        next && next->is_number_integer() && next->get<qint64>() >= 0)
        continuation.nextOffset = next->get<qint64>();
    if (const Json* cut = JsonRead::find(reply, "incomplete"); cut && cut->is_boolean())
        continuation.incomplete = cut->get<bool>();
    return continuation;
}
