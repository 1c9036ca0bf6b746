/*
 * Fetches the reference bundle for a range of days and turns each way of failing into a
 * ReferenceDataError. fetchAllReferenceData() checks the session, builds the address and logs
 * failures; _fetch() sends the request, sorts the status, then decodes the body. Rows that were
 * dropped or left out do not fail the fetch: they are told to the user and the rest is returned.
 */
#include "data/services/reference_data_repository.h"

#include "data/services/ended_session_reply.h"

#include "data/models/read_report.h"

#include "data/services/app_exception.h"
#include "data/services/app_logger.h"
#include "data/services/http_status_error.h"
#include "data/services/left_out_rows_notice.h"
#include "data/services/request_context.h"
#include "data/services/service_request.h"
#include "data/services/unreadable_rows_notice.h"

#include <nlohmann/json.hpp>

#include <optional>

ReferenceDataRepository::ReferenceDataRepository(NetworkAccess network, QObject* parent)
    : QObject(parent)
    , m_http(std::move(network))
{ }

ReferenceDataError ReferenceDataRepository::missingSessionError()
{
    return ReferenceDataError(ReferenceDataError::Kind::sessionRefused,
        QStringLiteral("Token ou ClientId manquant pour l'appel API."));
}

QCoro::Task<ReferenceData> ReferenceDataRepository::fetchAllReferenceData(
    RequestContext* context, QString firstDay, QString lastDay)
{
    // Thrown outside the try block below, so a missing session is not logged.
    if (!context || !context->token())
        throw missingSessionError();
    try {
        const QString url = context->baseUrl() + QStringLiteral("/initialObjects/date1/") + firstDay
            + QStringLiteral("/date2/") + lastDay;
        // Awaited inside the try: returning the task unawaited would let its failures pass the
        // catch.
        co_return co_await _fetch(url, context);
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("Error fetching Initial Objects: ") + exceptionText(error));
        // A bare throw keeps the exception's own type, and with it the kind that callers read.
        throw;
    }
}

QCoro::Task<ReferenceData> ReferenceDataRepository::_fetch(QString url, RequestContext* context)
{
    using Kind = ReferenceDataError::Kind;
    // Declared outside the try, since the status and body are read after it.
    std::optional<HttpReply> reply;
    try {
        reply = co_await m_http.get(url, RequestHeaders::json(context));
    } catch (const std::exception& error) {
        throw ReferenceDataError(Kind::noAnswer, error);
    }
    // Must come before the plain 401 test, which would report the session as refused. `context` is
    // used again here, after the await, so it must live until the reply is in.
    if (reply->status == 401 && EndedSessionReply::answersAnEndedSession(context, *reply))
        throw ReferenceDataError(Kind::noAnswer, EndedSessionReply());
    if (reply->status == 401)
        throw ReferenceDataError(Kind::sessionRefused,
            QStringLiteral("Authentication error (401): Invalid or missing token."));
    if (reply->status != 200)
        throw ReferenceDataError(ReferenceDataError::kindOfStatus(reply->status),
            QStringLiteral("Failed to load Initial Objects: HTTP status ")
                + QString::number(reply->status),
            HttpStatusError::reasonOf(reply->body));
    QList<DroppedRow> dropped;
    std::optional<ReferenceData> read;
    ReadReport report;
    try {
        // The callback gathers rows through a reference to `dropped`, which outlives the call; a
        // row reported this way does not stop the reading.
        read = ReferenceData::fromApiResponse(ServiceRequest::decodeObject(*reply),
            [&dropped](const QString& list, const QString& id, const QString& reason) {
                dropped.append(DroppedRow { list, id, reason });
            });
    } catch (const std::exception& error) {
        throw ReferenceDataError(Kind::unreadable, error);
    }
    dropped.append(report.dropped());
    UnreadableRowsNotice::tell(dropped);
    // The program works with the rows it was sent, and says which lists are incomplete.
    LeftOutRowsNotice::tell(read->leftOut);
    // `read` holds a value here, since a failed reading has thrown above.
    co_return std::move(*read);
}
