/*
 * Decodes reply bodies so that malformed text and JSON of the wrong shape both reach the caller as
 * JsonTypeError.
 */
#include "data/services/service_request.h"

#include "data/models/json_text.h"
#include "data/models/read_errors.h"

#include <nlohmann/json.hpp>

namespace ServiceRequest {

Json decode(const HttpReply& reply)
{
    try {
        return JsonText::parse(reply.body.toStdString());
    } catch (const Json::exception& error) {
        // parse_error, and out_of_range for a number beyond any double ("1e999").
        throw JsonTypeError(std::string("the reply is not JSON: ") + error.what());
    }
}

Json decodeObject(const HttpReply& reply)
{
    // An array or a bare null is valid JSON, so it passes decode and is refused only here.
    Json body = decode(reply);
    if (!body.is_object())
        throw JsonTypeError("the reply is not a JSON object");
    return body;
}

} // namespace ServiceRequest
