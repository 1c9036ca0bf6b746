/*
 * Sorts a failed request into one kind and gives the words that the user reads for it.
 * fromException() goes by the exception's type, fromResponse() by the response's fields, and
 * fromText() by marks in the text, as the last resort of fromException(). The order of the tests
 * matters in all three, since the first match decides. notice() then joins a heading with
 * userText(), while the log text is kept apart.
 */
#include "data/services/request_failure.h"

#include "data/models/read_errors.h"
#include "data/models/response.h"
#include "data/services/ended_session_reply.h"
#include "data/services/http_status_error.h"
#include "data/services/reference_data_error.h"
#include "data/services/unconfirmed_write.h"

#include <QRegularExpression>

#include <nlohmann/json.hpp>

namespace {
const QString networkMark = QStringLiteral("Erreur réseau");

// A 400, a 409 (what was sent clashes with a stored row) or a 413 (a body larger than the server
// takes) that gives its reason is the server refusing what was sent, told with that reason;
// without one it stays a server error.
RequestFailure::Kind kindOfStatus(int status, const QString& reason = {})
{
    switch (status) {
    case 401:
        return RequestFailure::Kind::sessionExpired;
    case 403:
        return RequestFailure::Kind::forbidden;
    // A 422 means here that an earlier attempt was already stored, whether or not a reason came
    // with it.
    case 422:
        return RequestFailure::Kind::storedAlready;
    case 400:
    case 409:
    case 413:
        return reason.isEmpty() ? RequestFailure::Kind::serverError : RequestFailure::Kind::refused;
    default:
        return RequestFailure::Kind::serverError;
    }
}

RequestFailure::Kind kindOfBundleFailure(ReferenceDataError::Kind kind)
{
    using Bundle = ReferenceDataError::Kind;
    switch (kind) {
    case Bundle::sessionRefused:
        return RequestFailure::Kind::sessionExpired;
    case Bundle::refused:
        // Told as forbidden, whose text falls back to a fixed sentence when the reason is empty;
        // Kind::refused would show nothing. A 404 on the bundle thus ends as forbidden, while
        // kindOfStatus() above makes a 404 a server error.
        return RequestFailure::Kind::forbidden;
    case Bundle::serverError:
        return RequestFailure::Kind::serverError;
    case Bundle::noAnswer:
        return RequestFailure::Kind::network;
    case Bundle::unreadable:
        return RequestFailure::Kind::unreadable;
    }
    // Reached only by a value outside the enumerators.
    return RequestFailure::Kind::serverError;
}

// The status that a logged text names: "Erreur serveur (Save x): 500", "HTTP status 500".
int statusNamedIn(const QString& text)
{
    // Static, so the pattern is compiled once. The three digits must directly follow "): ", "HTTP
    // status " or "HTTP ".
    static const QRegularExpression pattern(QStringLiteral("(?:\\): |HTTP status |HTTP )(\\d{3})"));
    const QRegularExpressionMatch match = pattern.match(text);
    // 0 stands for no status named; callers test for it.
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}
} // namespace

RequestFailure::RequestFailure(Kind kind, int status, QString reason, QString logText)
    : m_kind(kind)
    , m_status(status)
    , m_reason(std::move(reason))
    , m_logText(std::move(logText))
{ }

RequestFailure RequestFailure::fromException(const std::exception& error)
{
    const QString text = exceptionText(error);
    if (dynamic_cast<const UnconfirmedWrite*>(&error))
        return { Kind::unconfirmed, 0, {}, text };
    if (dynamic_cast<const EndedSessionReply*>(&error))
        return { Kind::endedSession, 0, {}, text };
    if (const auto* status = dynamic_cast<const HttpStatusError*>(&error))
        return { kindOfStatus(status->status(), status->reason()), status->status(),
            status->reason(), text };
    // The bundle error holds no status, so it is read back from the text: "…: HTTP status 503"
    // gives 503, while "Authentication error (401): Invalid…" gives 0, as no digits follow the "):
    // ".
    if (const auto* bundle = dynamic_cast<const ReferenceDataError*>(&error))
        return { kindOfBundleFailure(bundle->kind()), statusNamedIn(text), bundle->reason(), text };
    if (dynamic_cast<const Json::exception*>(&error) || dynamic_cast<const JsonTypeError*>(&error)
        || dynamic_cast<const FormatError*>(&error))
        return { Kind::unreadable, 0, {}, text };
    // Any other type, a network error included, is sorted by its text alone.
    return fromText(text);
}

RequestFailure RequestFailure::fromResponse(const Response& response)
{
    // The stand-by sentence holds no network mark, so an empty failure text with status 0 is
    // sorted as unreadable.
    const QString text = response.failureText.isEmpty()
        ? QStringLiteral("Le serveur a refusé l'opération.")
        : response.failureText;
    // Tested before the status, so an unconfirmed write keeps this kind whatever status came with
    // it.
    if (response.unconfirmed)
        return { Kind::unconfirmed, 0, {}, text };
    if (response.status == 0)
        return { text.contains(networkMark) ? Kind::network : Kind::unreadable, 0, {}, text };
    // A 200 that still failed is the server declining the operation; its reason may be empty, and
    // userText() is then empty too.
    if (response.status == 200)
        return { Kind::refused, 200, response.reason, text };
    return { kindOfStatus(response.status, response.reason), response.status, response.reason,
        text };
}

RequestFailure RequestFailure::fromText(const QString& text)
{
    // The marks of the two special cases come first, so that a "401" or a network mark in the same
    // text does not hide them.
    if (text.contains(UnconfirmedWrite::unconfirmedMark()))
        return { Kind::unconfirmed, 0, {}, text };
    if (text.contains(EndedSessionReply::message()))
        return { Kind::endedSession, 0, {}, text };
    // Sought as bare digits because statusNamedIn() does not find the 401 in "Authentication error
    // (401): …".
    if (text.contains(QLatin1String("401")))
        return { Kind::sessionExpired, 401, {}, text };
    if (text.contains(networkMark))
        return { Kind::network, 0, {}, text };
    const int status = statusNamedIn(text);
    // No reason can be drawn from a text, so a 400, 409 or 413 ends as a server error: "Erreur
    // serveur (Save x): 409" is shown with "(409)".
    if (status != 0)
        return { kindOfStatus(status), status, {}, text };
    return { Kind::serverError, 0, {}, text };
}

QString RequestFailure::userText() const
{
    switch (m_kind) {
    case Kind::sessionExpired:
        return QStringLiteral("Votre session a expiré.");
    case Kind::forbidden:
        return m_reason.isEmpty() ? QStringLiteral("Le serveur a refusé cette action.") : m_reason;
    case Kind::refused:
        return m_reason;
    case Kind::serverError:
        // A status of 0 is unknown and is not shown.
        return m_status == 0
            ? QStringLiteral("Le serveur a rencontré une erreur.")
            : QStringLiteral("Le serveur a rencontré une erreur (%1).").arg(m_status);
    case Kind::unreadable:
        return QStringLiteral("La réponse du serveur est illisible.");
    case Kind::network:
        return QStringLiteral("La réponse du serveur n'a pas pu être reçue.");
    case Kind::unconfirmed:
        return QStringLiteral("Le serveur n'a pas confirmé l'enregistrement : ce qui est "
                              "enregistré est relu et affiché.");
    case Kind::endedSession:
        return QStringLiteral("La demande venait d'une session terminée : elle n'a pas abouti.");
    case Kind::storedAlready:
        return QStringLiteral("Une tentative précédente de cet enregistrement a déjà été "
                              "enregistrée : ce qui est enregistré est relu et affiché.");
    }
    return {};
}

bool RequestFailure::isGatewayStatus(int status)
{
    // A plain 500 does not count: only these three do.
    return status == 502 || status == 503 || status == 504;
}

QString RequestFailure::notice(const QString& heading) const
{
    const QString words = userText();
    if (heading.isEmpty())
        return words;
    // Happens for a refusal without a reason: the heading then stands alone.
    if (words.isEmpty())
        return heading;
    // back() needs a heading that is not empty, which the first test ensures.
    const QChar last = heading.back();
    const bool closed = last == QLatin1Char('!') || last == QLatin1Char('.')
        || last == QLatin1Char(':') || last == QLatin1Char('?');
    // A heading that ends in punctuation gets only a space, any other a full stop too: "Échec"
    // gives "Échec. Votre session a expiré."
    return heading + (closed ? QStringLiteral(" ") : QStringLiteral(". ")) + words;
}

QString RequestFailure::readableReason(const QString& text)
{
    // Line breaks and runs of spaces become single spaces before the length is measured.
    QString line = text.simplified();
    if (line.size() > maxReasonLength)
        line = line.left(maxReasonLength - 1) + QStringLiteral("…");
    return line;
}
