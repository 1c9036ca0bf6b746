/*
 * Tells two kinds of 401 apart by comparing the Authorization value the request was sent with to
 * the one the context's token gives now. Equal values mean the open session was refused; different
 * ones mean the reply belongs to an earlier session.
 */
#include "data/services/ended_session_reply.h"

#include "data/services/http_client.h"
#include "data/services/http_status_error.h"
#include "data/services/request_context.h"

EndedSessionReply::EndedSessionReply()
    : AppException(message())
{ }

QString EndedSessionReply::message()
{
    return QStringLiteral("Réponse d'une session terminée, ignorée");
}

EndedSessionReply::~EndedSessionReply() = default;

bool EndedSessionReply::answersAnEndedSession(RequestContext* context, const HttpReply& reply)
{
    // A null context or a missing token counts as an empty value, which equals only an empty
    // sentAuthorization.
    const QByteArray now = RequestHeaders::authorization(context ? context->token() : std::nullopt)
                               .value_or(QByteArray());
    return reply.sentAuthorization != now;
}

void EndedSessionReply::throwRefusal(
    RequestContext* context, const HttpReply& reply, const QString& message)
{
    if (answersAnEndedSession(context, reply))
        throw EndedSessionReply();
    throw HttpStatusError(message, 401, HttpStatusError::reasonOf(reply.body));
}
