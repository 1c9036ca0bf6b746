/*
 * Supplies the default address, the signed-in user's id and the headers of requests. The header
 * functions build on each other: write() extends json(), which asks authorization() for the bearer
 * value.
 */
#include "data/services/request_context.h"

#include <nlohmann/json.hpp>

QString RequestContext::defaultBaseUrl()
{
    return QStringLiteral("http://127.0.0.1:8080/api");
}

int RequestContext::userId()
{
    // Both a missing user and a user without an id give 0.
    const std::optional<User> user = signedInUser();
    return user ? user->id.value_or(0) : 0;
}

namespace RequestHeaders {

std::optional<QByteArray> authorization(const std::optional<QString>& token)
{
    if (!token || token->isEmpty())
        return std::nullopt;
    return QByteArrayLiteral("Bearer ") + token->toUtf8();
}

HttpClient::Headers json(RequestContext* context)
{
    HttpClient::Headers headers;
    // A null context counts as having no token, so the request goes out without "Authorization".
    if (const std::optional<QByteArray> bearer
        = authorization(context ? context->token() : std::nullopt))
        headers.append({ QByteArrayLiteral("Authorization"), *bearer });
    headers.append({ QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json") });
    return headers;
}

HttpClient::Headers write(RequestContext* context, const WriteKey& key)
{
    HttpClient::Headers headers = json(context);
    // The key comes from the caller; none is made here.
    headers.append({ QByteArray(WriteKey::headerName), key.value() });
    return headers;
}

} // namespace RequestHeaders
