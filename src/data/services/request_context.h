#pragma once

#include "data/models/json.h"
#include "data/models/user.h"
#include "data/services/http_client.h"
#include "data/services/write_key.h"

#include <QByteArray>
#include <QString>

#include <optional>

// What a service needs to know of the session it works for: where the server is, the bearer
// token, the tenant and the signed-in user. The state container implements it; the services read
// it anew at each request, so a change of address, token or user applies to the next request.
class RequestContext
{
public:
    virtual ~RequestContext() = default;

    // The address of a server on this machine, used while no setting names one.
    static QString defaultBaseUrl();

    // The base address of every request: the setting "api.baseUrl", or the built-in address.
    virtual QString baseUrl() = 0;
    // The bearer token of the session; none while signed out.
    virtual std::optional<QString> token() = 0;
    // The tenant ("id_client") of the signed-in user; 0 before any sign-in.
    virtual int tenant() = 0;
    // The signed-in user; none before any sign-in.
    virtual std::optional<User> signedInUser() = 0;

    // The signed-in user's id; 0 before any sign-in.
    int userId();

protected:
    RequestContext() = default;
    RequestContext(const RequestContext&) = default;
    RequestContext& operator=(const RequestContext&) = default;
};

namespace RequestHeaders {

// The value of the "Authorization" header: "Bearer " + the token. None without a token or with
// an empty one: the request then carries no "Authorization" header.
std::optional<QByteArray> authorization(const std::optional<QString>& token);
// "Authorization" (when `context` holds a token), then "Content-Type": "application/json".
HttpClient::Headers json(RequestContext* context);
// The headers of a request that writes: those of json(), then "Idempotency-Key": `key`.
HttpClient::Headers write(RequestContext* context, const WriteKey& key);

} // namespace RequestHeaders
