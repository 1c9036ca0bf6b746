/*
 * Builds the reply envelope, either from the server's JSON or for a save that failed or went
 * unanswered.
 */
#include "data/models/response.h"

#include "data/models/json_readers.h"

Response::Response(bool succeeded, std::optional<Json> content)
    : success(succeeded)
    , data(std::move(content))
{ }

Response Response::fromJson(const Json& json)
{
    // Called only for its check: the text is dropped, and a wrong type throws.
    JsonRead::strictText(json, "type");
    const Json* success = JsonRead::find(json, "success");
    if (!success || !success->is_boolean())
        throw JsonTypeError("\"success\" must be a boolean");
    JsonRead::strictText(json, "message");
    const Json* data = JsonRead::find(json, "data");
    // A null "data" is held as a JSON null, distinct from the none of an absent key.
    Response response(success->get<bool>(), data ? std::optional<Json>(*data) : std::nullopt);
    response.continuation = ReplyContinuation::of(json);
    return response;
}

Response Response::failure(int status, QString reason, QString failureText)
{
    Response response(false, std::nullopt);
    response.status = status;
    response.reason = std::move(reason);
    response.failureText = std::move(failureText);
    return response;
}

Response Response::unconfirmedWrite(QString failureText)
{
    // Leaves `success` false, so callers must test `unconfirmed` to tell this from a refusal.
    Response response = failure(0, {}, std::move(failureText));
    response.unconfirmed = true;
    return response;
}
