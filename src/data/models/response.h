#pragma once

#include "data/models/json.h"
#include "data/models/reply_continuation.h"

#include <QString>

#include <optional>

// The envelope holds a JSON value, so it needs the full JSON header (api_service.h declares
// Response only).
#include <nlohmann/json.hpp>

// The reply envelope of the generic server calls: {"type", "success", "message", "data"}.
class Response
{
public:
    Response() = default;
    Response(bool success, std::optional<Json> data);

    // Requires "type" (text), "success" (boolean) and "message" (text), checked in that order;
    // throws JsonTypeError otherwise. "data" is kept as it is; an absent "data" gives none. The
    // continuation of a reply cut for its bytes is read beside them.
    static Response fromJson(const Json& json);
    // The answer of a save that failed: with the HTTP status of the reply that refused it (0
    // when no reply came), the reason that reply gave, and the failure's text as it was logged.
    static Response failure(int status = 0, QString reason = {}, QString failureText = {});
    // The answer of a write that was sent and got no reply: the server may have stored it.
    static Response unconfirmedWrite(QString failureText);

    bool success = false;
    std::optional<Json> data;
    // How the rows of a reply cut for its bytes go on.
    ReplyContinuation continuation;
    // The reply's HTTP status: 200 for an envelope read from the server.
    int status = 200;
    // For a failure: the server's reason (plain text), and the failure's text for the log.
    QString reason;
    QString failureText;
    // A write that got no reply (see unconfirmedWrite): neither a success nor a failure.
    bool unconfirmed = false;
};
