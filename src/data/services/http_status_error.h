#pragma once

#include "data/services/app_exception.h"

#include <QString>

// A server that answered with a status other than success. The message is the one callers log
// and test ("Session expirée (401)", "Erreur serveur (…): 500"); the status and the reason that
// the reply's envelope gave, if any, travel with it so that the user can be told why.
class HttpStatusError : public AppException
{
public:
    HttpStatusError(const QString& message, int status, QString reason = {});
    ~HttpStatusError() override;

    int status() const { return m_status; }
    // The envelope's "message" as plain text, at most RequestFailure::maxReasonLength characters;
    // empty when the reply gave none.
    const QString& reason() const { return m_reason; }

    // The "message" of the error envelope in `body`, cut to a readable length; empty when the
    // body is not such an envelope.
    static QString reasonOf(const QString& body);

private:
    int m_status;
    QString m_reason;
};
