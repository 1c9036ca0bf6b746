/*
 * Sends JSON POST requests as coroutines and turns each outcome into a decoded answer or an
 * ApiClientError. A request takes its address and bearer token from the context at the moment of
 * sending, is watched by two timers and a bounded reader, and resumes once the reply has finished.
 * The outcome is then judged in a fixed order: a body cut by the reader, no HTTP status, a status
 * outside 200 to 299, and last the success.
 */
#include "data/api_client/api_client.h"

#include "data/api_client/api_client_error.h"
#include "data/models/json_text.h"
#include "data/services/bounded_reply_reader.h"
#include "data/services/reply_finished.h"
#include "data/services/request_context.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <nlohmann/json.hpp>

namespace {
// A body that does not parse becomes a JSON text value of its raw bytes, so an HTML error page,
// for example, still reaches the caller.
Json decodedBody(const QByteArray& body)
{
    std::optional<Json> json = JsonText::tryParse(
        std::string_view(body.constData(), static_cast<std::size_t>(body.size())));
    return json ? std::move(*json) : Json(body.toStdString());
}
} // namespace

ApiClient::ApiClient(RequestContext* context, NetworkAccess network, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_contextObject(dynamic_cast<QObject*>(context))
    , m_contextIsObject(!m_contextObject.isNull())
    , m_http(std::move(network))
{ }

// The HTTP client aborts the replies in flight, so an awaiting request resumes with an error.
ApiClient::~ApiClient() = default;

// After a QObject context is destroyed the raw pointer dangles, while the QPointer has turned
// null. The flag tells that case from a context that was never a QObject, whose QPointer is null
// from the start; such a context must outlive the client's use of it.
RequestContext* ApiClient::_context() const
{
    return m_contextIsObject && m_contextObject.isNull() ? nullptr : m_context;
}

QString ApiClient::baseUrl() const
{
    RequestContext* context = _context();
    return context ? context->baseUrl() : RequestContext::defaultBaseUrl();
}

QCoro::Task<ApiClientReply> ApiClient::post(
    QString url, Json body, std::optional<std::chrono::milliseconds> timeout)
{
    // Only a text containing "://" counts as a full address; "/login" is joined to the base
    // address as it is, with no slash added or removed.
    const QUrl address(url.contains(QStringLiteral("://")) ? url : baseUrl() + url);
    QNetworkRequest request(address);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    RequestContext* context = _context();
    if (const std::optional<QByteArray> bearer
        = RequestHeaders::authorization(context ? context->token() : std::nullopt))
        request.setRawHeader(QByteArrayLiteral("Authorization"), *bearer);

    QPointer<QNetworkReply> reply
        = m_http.startPost(request, QByteArray::fromStdString(body.dump()));
    // The connect time-out ends once the request is on its way.
    QTimer connectTimer;
    connectTimer.setSingleShot(true);
    bool timedOut = false;
    // The flag is set before abort(), because aborting emits finished() and the code that waits
    // for it reads the flag.
    connect(&connectTimer, &QTimer::timeout, reply, [&timedOut, reply] {
        timedOut = true;
        reply->abort();
    });
    connect(reply, &QNetworkReply::requestSent, &connectTimer, &QTimer::stop);
    connectTimer.start(m_connectTimeout);
    QTimer answerTimer;
    answerTimer.setSingleShot(true);
    bool unanswered = false;
    connect(&answerTimer, &QTimer::timeout, reply, [&unanswered, reply] {
        unanswered = true;
        reply->abort();
    });
    if (timeout)
        answerTimer.start(*timeout);
    const auto maxBytes = static_cast<qint64>(JsonText::maxBytes);
    const QPointer<BoundedReplyReader> received
        = new BoundedReplyReader(reply, maxBytes, maxAnswerTime);
    co_await ReplyFinished(reply.get());
    // The client may be gone (its destruction aborts the reply): only locals from here on.
    connectTimer.stop();
    answerTimer.stop();
    reply->deleteLater();

    // This comes before the status check because a reply cut midway may already have a valid
    // status, such as 200, with only part of its body.
    if (received && received->cut() != BoundedReplyReader::Cut::none)
        throw ApiClientError(
            BoundedReplyReader::cutReason(received->cut(), maxBytes), std::nullopt);
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // No status means that no HTTP answer arrived. After an abort, errorString() would only report
    // a cancelled operation, so the two flags supply the real cause.
    if (!status.isValid()) {
        QString detail = reply->errorString();
        if (timedOut)
            detail = QStringLiteral("Délai de connexion dépassé");
        else if (unanswered)
            detail = QStringLiteral("Délai de réponse dépassé");
        throw ApiClientError(detail, std::nullopt);
    }
    ApiClientReply answer { status.toInt(),
        decodedBody(received ? received->takeBody() : QByteArray()) };
    if (answer.statusCode < 200 || answer.statusCode > 299)
        throw ApiClientError(
            QStringLiteral("Statut HTTP ") + QString::number(answer.statusCode), answer);
    co_return answer;
}

std::shared_ptr<ApiClient> createApiClient(RequestContext* context, NetworkAccess network)
{
    return std::make_shared<ApiClient>(context, std::move(network));
}
