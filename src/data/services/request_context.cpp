#include "data/services/request_context.h"

#include <nlohmann/json.hpp>

QString RequestContext::defaultBaseUrl()
{
    return QStringLiteral("http://127.0.0.1:8080/api");
}

int RequestContext::userId()
{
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
    if (const std::optional<QByteArray> bearer
        = authorization(context ? context->token() : std::nullopt))
        headers.append({ QByteArrayLiteral("Authorization"), *bearer });
    headers.append({ QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json") });
    return headers;
}

HttpClient::Headers write(RequestContext* context, const WriteKey& key, const QByteArray& content)
{
    HttpClient::Headers headers = json(context);
    headers.append({ QByteArray(WriteKey::headerName), key.forContent(content).value() });
    return headers;
}

QByteArray keyedContent(const Json& row, const QByteArray& payload)
{
    const auto id = row.is_object() ? row.find("id") : row.end();
    const bool stored = id != row.end()
        && ((id->is_number() && id->get<double>() != 0)
            || (id->is_string() && !id->get<std::string>().empty()
                && id->get<std::string>() != "0"));
    return stored ? payload : QByteArray();
}

} // namespace RequestHeaders
