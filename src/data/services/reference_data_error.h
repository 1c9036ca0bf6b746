#pragma once

#include "data/services/app_exception.h"

#include <exception>

// A failed fetch of the reference bundle, with what went wrong in terms that a screen can tell
// the user. Its text is the cause's own: an AppException's message, else the cause's what().
class ReferenceDataError : public AppException
{
public:
    enum class Kind {
        // No token or user, or the server refused the token (401).
        sessionRefused,
        // The server refused the request (a 4xx other than 401).
        refused,
        // The server failed (any other status but 200).
        serverError,
        // No reply could be read: no connection, a cut or too large reply, a time-out.
        noAnswer,
        // The reply is not a reference bundle.
        unreadable,
    };

    ReferenceDataError(Kind kind, const QString& message, QString reason = {});
    ReferenceDataError(Kind kind, const std::exception& cause);

    Kind kind() const { return m_kind; }
    // The reason that the server's reply gave, if any (plain text, cut to a readable length).
    const QString& reason() const { return m_reason; }
    // The kind of a reply's status that is not 200.
    static Kind kindOfStatus(int status);

private:
    Kind m_kind;
    QString m_reason;
};
