#pragma once

#include "data/services/app_exception.h"

struct HttpReply;
class RequestContext;

// The server refused (401) the token that a request carried, but that token is no longer the
// session's: another sign-in, or a renewal, came while the request was on its way. It is no
// refusal of the session now open, which it must not lock; the request is dropped as one of a
// session that ended. Its text names no status, so that nothing reads it as a refusal.
class EndedSessionReply : public AppException
{
public:
    EndedSessionReply();
    ~EndedSessionReply() override;

    // Throws for a 401 `reply`: EndedSessionReply when the token it was sent with is no longer
    // the one `context` gives, else HttpStatusError(`message`, 401, the reply's reason).
    [[noreturn]] static void throwRefusal(
        RequestContext* context, const HttpReply& reply, const QString& message);
    // Whether `reply` answers a request sent under a token that `context` no longer gives.
    static bool answersAnEndedSession(RequestContext* context, const HttpReply& reply);
    // The message it carries, by which a failure passed on as text is known again.
    static QString message();
};
