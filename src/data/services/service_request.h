#pragma once

#include "data/models/json.h"
#include "data/services/http_client.h"

// What the record services share for their requests.
namespace ServiceRequest {

// The body of a reply decoded as JSON through JsonText (bounded nesting and size); throws
// JsonTypeError when it is not JSON or passes those bounds.
Json decode(const HttpReply& reply);
// The same, which must be a JSON object; throws JsonTypeError otherwise.
Json decodeObject(const HttpReply& reply);

} // namespace ServiceRequest
