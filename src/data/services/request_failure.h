#pragma once

#include <QString>

#include <exception>

class Response;

// Why a server call did not do what it was asked, read the one way that every screen shares:
// what kind of failure it is, the reason the server gave, and the words the user is told. The
// technical text stays for the log.
class RequestFailure
{
public:
    enum class Kind {
        // 401: the server no longer takes the session's token.
        sessionExpired,
        // 403: the server refused the request, with its reason when it gave one.
        forbidden,
        // A reply that says the request did not succeed, or a 400, 409 or 413 with the server's
        // reason.
        refused,
        // Another status.
        serverError,
        // A reply that could not be read.
        unreadable,
        // No reply, a cut one, or none in time.
        network,
        // A write sent without a reply (or answered by a gateway's 502, 503 or 504): the server
        // may have stored it or not. Not a failure and never a success: the screen reads the row
        // again and shows what is stored.
        unconfirmed,
        // A write whose key the server holds for another request (422): an earlier attempt of
        // the same action was stored. Not a failure of what was stored, nor a success of what was
        // sent now.
        storedAlready,
        // A refusal of a token that is no longer the session's (another sign-in, or a renewal,
        // came meanwhile): no refusal of the session now open, which goes on.
        endedSession,
    };

    // The longest server reason shown; a longer one is cut with "…".
    static constexpr qsizetype maxReasonLength = 300;

    static RequestFailure fromException(const std::exception& error);
    // A reply whose `success` is false, as the generic save answers its failures.
    static RequestFailure fromResponse(const Response& response);
    // A failure of which only the logged text is left (a holder's error).
    static RequestFailure fromText(const QString& text);

    Kind kind() const { return m_kind; }
    // The HTTP status, 0 when none came.
    int status() const { return m_status; }
    const QString& reason() const { return m_reason; }
    const QString& logText() const { return m_logText; }
    bool endsSession() const { return m_kind == Kind::sessionExpired; }
    bool unconfirmed() const { return m_kind == Kind::unconfirmed; }
    bool storedAlready() const { return m_kind == Kind::storedAlready; }
    // True when the same request would be refused again whatever is retried: its body is larger
    // than the server takes (413).
    bool refusesItsSize() const { return m_status == 413; }

    // The statuses by which a gateway answers for a server that it could not reach in time: a
    // write sent through it may have been stored or not.
    static bool isGatewayStatus(int status);

    // The user's words for the failure, in French ("La réponse du serveur est illisible."); the
    // server's reason for a refusal that gave one; empty for a plain refusal.
    QString userText() const;
    // The screen's own heading for what failed followed by the user's words.
    QString notice(const QString& heading) const;

    // `text` as a reason may be shown: one line of plain text, at most maxReasonLength
    // characters.
    static QString readableReason(const QString& text);

private:
    RequestFailure(Kind kind, int status, QString reason, QString logText);

    Kind m_kind;
    int m_status;
    QString m_reason;
    QString m_logText;
};
