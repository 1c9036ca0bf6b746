#pragma once

#include "data/models/json.h"

#include <QString>

#include <optional>
#include <stdexcept>

// The reply holds a JSON value, so it needs the full JSON header (api_client.h declares
// ApiClientReply only).
#include <nlohmann/json.hpp>

// A reply of the login client: its status and its body decoded as JSON (kept as a JSON text
// value when the body is not JSON).
struct ApiClientReply
{
    int statusCode = 0;
    Json data;
};

// A failed request of the login client. It carries the reply when the server answered with a
// status outside 200 to 299, and none when no reply came (connect time-out, unreachable
// server): that is how a refused login is told from an unreachable server.
class ApiClientError : public std::runtime_error
{
public:
    ApiClientError(const QString& message, std::optional<ApiClientReply> reply)
        : std::runtime_error(message.toStdString())
        , m_reply(std::move(reply))
    { }

    const std::optional<ApiClientReply>& reply() const { return m_reply; }

private:
    std::optional<ApiClientReply> m_reply;
};
