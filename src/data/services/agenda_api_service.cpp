/*
 * Carries out the agenda's reads and writes as coroutines over one HTTP client, turning each reply
 * into a typed result or an exception. A read builds its URL, then awaits a private coroutine
 * wrapped in logged. A write starts in a plain function that takes what it needs out of the
 * caller's records, then a private coroutine finds the table, sends the request and passes the
 * outcome through _answered and _tellSaved. Those two emit the row signals: one when the outcome
 * is in doubt, the other after a reply that reports success.
 */
#include "data/services/agenda_api_service.h"
#include "data/services/ended_session_reply.h"

#include "data/models/mother_object.h"
#include "data/models/pure_helper.h"
#include "data/models/response.h"
#include "data/services/agenda_day_hours.h"
#include "data/services/app_exception.h"
#include "data/services/app_logger.h"
#include "data/services/http_status_error.h"
#include "data/services/logged_body.h"
#include "data/services/network_error.h"
#include "data/services/paged_read.h"
#include "data/services/request_context.h"
#include "data/services/request_failure.h"
#include "data/services/service_request.h"
#include "data/services/unconfirmed_write.h"
#include "data/services/unreadable_rows_notice.h"

#include "data/models/read_report.h"

#include <QRegularExpression>

#include <nlohmann/json.hpp>

namespace {
const QString authenticationError
    = QStringLiteral("Authentication error (401): Invalid or missing token.");

// The server table of a record's class; throws before anything is sent when it has none.
QString tableOf(const QString& className)
{
    // The table is a list of pairs read in order, so the first entry with the name wins.
    for (const auto& [name, table] : PureHelper::classNameTable()) {
        if (name == className)
            return table;
    }
    // The callers are coroutines, so this reaches whoever awaits their task, not the line that
    // called them.
    throw AppException(QStringLiteral("Failed to get table of Object:") + className);
}

// An appointment's times as stored: "HH:mm", whatever gesture gave them ("10:30:00" from a
// drop, "9:05" typed). A time that is not read as one is sent as it is.
Json storedForm(const QString& className, Json object)
{
    // Other classes, and a value that is not a JSON object, pass through unchanged.
    if (className != QLatin1String("Rdv") || !object.is_object())
        return object;
    // Hours may have one or two digits, minutes must have two; seconds, their fraction and
    // surrounding spaces are matched only to be dropped. The shape alone is checked, so "9:5" does
    // not match and stays as typed.
    static const QRegularExpression timeText(
        QStringLiteral("^\\s*(\\d{1,2}):(\\d{2})(:\\d{2}(\\.\\d*)?)?\\s*$"));
    // A missing time or a JSON null is skipped, so a null is still sent as null.
    for (const char* key : { "start_time", "end_time" }) {
        const auto found = object.find(key);
        if (found == object.end() || !found->is_string())
            continue;
        // For " 9:05:30 " the captures are "9" and "05"; the hour is padded to "09" and the stored
        // text becomes "09:05". The write goes into this function's own copy of the object.
        const QRegularExpressionMatch match
            = timeText.match(QString::fromStdString(found->get<std::string>()));
        if (match.hasMatch())
            *found = (match.captured(1).rightJustified(2, QLatin1Char('0')) + QLatin1Char(':')
                + match.captured(2))
                         .toStdString();
    }
    return object;
}

// A record without an id gives "0". A save uses this text in its log lines only, while a delete
// also puts it in the URL and in the SavedRow.
QString idText(const MotherObject& record)
{
    return QString::number(record.id.value_or(0));
}

// Reads a 200 reply as an envelope, logging it; 401 and other statuses throw.
Response envelopeOf(RequestContext* context, const HttpReply& reply, const QString& failure)
{
    // Tested before the general status check, so that a refused token takes its own path instead
    // of ending as an ordinary HttpStatusError.
    if (reply.status == 401)
        EndedSessionReply::throwRefusal(context, reply, authenticationError);
    // The status travels as a number beside the text, because _answered reads it to recognise a
    // gateway's reply.
    if (reply.status != 200)
        throw HttpStatusError(failure + QString::number(reply.status), reply.status,
            HttpStatusError::reasonOf(reply.body));
    const Json body = ServiceRequest::decodeObject(reply);
    AppLogger::info(loggedBody(body));
    return Response::fromJson(body);
}

// Runs `work`, logging any failure with `context` in front before passing it on.
template<typename T> QCoro::Task<T> logged(QCoro::Task<T> work, QString context)
{
    // The await has to stand inside the try: a task's exception is rethrown where the task is
    // awaited, not where it was created. Both parameters are taken by value, so they live in this
    // coroutine's frame as long as it is suspended.
    try {
        co_return co_await std::move(work);
    } catch (const std::exception& error) {
        AppLogger::error(context + exceptionText(error));
        // A bare throw keeps the exception's real type, which _answered needs to tell a
        // NetworkError from an HttpStatusError.
        throw;
    }
}
} // namespace

AgendaApiService::AgendaApiService(RequestContext* context, NetworkAccess network, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_http(std::move(network))
{ }

// Called anew for each request, so a later page of a long read takes its headers from the context
// as it is then, not as it was at the first page.
HttpClient::Headers AgendaApiService::_headers() const
{
    return RequestHeaders::json(m_context);
}

QCoro::Task<AgendaRdvsResponse> AgendaApiService::fetchDayOrWeekRdvs(
    QString firstDay, QString lastDay, int professionalId)
{
    // Built once for the whole read: the later pages keep this address and tenant and add only
    // their offset.
    const QString url = m_context->baseUrl() + QStringLiteral("/agenda/client/")
        + QString::number(m_context->tenant()) + QStringLiteral("/prof/")
        + QString::number(professionalId) + QStringLiteral("/day1/") + firstDay
        + QStringLiteral("/day2/") + lastDay + QStringLiteral("/rdvs");
    AppLogger::info(url);
    co_return co_await logged(_fetchRdvs(url), QStringLiteral("Error fetching daily Rdvs: "));
}

QCoro::Task<AgendaRdvsResponse> AgendaApiService::_fetchRdvs(QString url)
{
    // The range's appointments come page by page when the server cuts a reply for its bytes:
    // each next page is asked with the "offset" that the previous one names, within the bytes of
    // one reply (PagedRead); the days and types are those of the first page.
    PagedRead pages;
    // Gathered over all the pages, so that the user gets one notice after the last page and not
    // one for each.
    QList<DroppedRow> dropped;
    AgendaRdvsResponse read = co_await _fetchRdvPage(url, pages, dropped);
    // A day with unreadable hours is shown with the default window.
    read.lstDayTemplate = AgendaDayHours::readable(std::move(read.lstDayTemplate));
    // next() relies on the page before having been noted by pages.add in _fetchRdvPage; the loop
    // ends when it gives no offset.
    while (const std::optional<qint64> offset = pages.next()) {
        // The offset is added to the first URL, which has no query of its own, and not to the URL
        // of the previous page.
        const AgendaRdvsResponse more = co_await _fetchRdvPage(
            url + QStringLiteral("?offset=") + QString::number(*offset), pages, dropped);
        read.lstRdv += more.lstRdv;
    }
    // The result now joins all the pages read, so the first page's offset must not remain: a
    // caller could take it for rows still to be asked. The incomplete mark likewise comes from the
    // whole read.
    read.continuation.nextOffset.reset();
    read.continuation.incomplete = pages.incomplete();
    UnreadableRowsNotice::tell(dropped);
    pages.tellIfIncomplete(QStringLiteral("Agenda"), read.lstRdv.size());
    co_return read;
}

// The two references point into the frame of _fetchRdvs, which awaits this task at once and so
// outlives it. Starting a page without awaiting it there would break that.
QCoro::Task<AgendaRdvsResponse> AgendaApiService::_fetchRdvPage(
    QString url, PagedRead& pages, QList<DroppedRow>& dropped)
{
    const HttpReply reply = co_await m_http.get(url, _headers());
    if (reply.status == 401)
        EndedSessionReply::throwRefusal(m_context, reply, authenticationError);
    if (reply.status != 200)
        throw HttpStatusError(QStringLiteral("Failed to load agenda Rdvs: HTTP status ")
                + QString::number(reply.status),
            reply.status, HttpStatusError::reasonOf(reply.body));
    // Must exist before the parse, since it gathers the rows that fromJson leaves out. No co_await
    // stands between its creation and the call to dropped().
    ReadReport report;
    AgendaRdvsResponse read = AgendaRdvsResponse::fromJson(ServiceRequest::decodeObject(reply));
    // The size is that of the raw body, as the limit on a read is counted in bytes and not in
    // rows.
    pages.add(reply.body.size(), read.continuation);
    dropped += report.dropped();
    co_return read;
}

QCoro::Task<AgendaMonthResponse> AgendaApiService::fetchMonthAgenda(int professionalId, QDate date)
{
    // Month and day are padded to two digits: month 3 and day 7 give "03-07" after the year. An
    // invalid QDate gives zeros for all three parts.
    const QString day = QString::number(date.year()) + QLatin1Char('-')
        + QStringLiteral("%1-%2")
              .arg(date.month(), 2, 10, QLatin1Char('0'))
              .arg(date.day(), 2, 10, QLatin1Char('0'));
    const QString url = m_context->baseUrl() + QStringLiteral("/agenda/client/")
        + QString::number(m_context->tenant()) + QStringLiteral("/prof/")
        + QString::number(professionalId) + QStringLiteral("/day1/") + day
        + QStringLiteral("/month");
    AppLogger::info(url);
    co_return co_await logged(_fetchMonth(url), QStringLiteral("Error fetching agenda: "));
}

QCoro::Task<AgendaMonthResponse> AgendaApiService::_fetchMonth(QString url)
{
    const HttpReply reply = co_await m_http.get(url, _headers());
    if (reply.status != 200)
        throw HttpStatusError(
            QStringLiteral("Failed to load agenda: HTTP status ") + QString::number(reply.status),
            reply.status, HttpStatusError::reasonOf(reply.body));
    // In place before the parse, as in _fetchRdvPage, to gather the rows left out.
    ReadReport report;
    AgendaMonthResponse read = AgendaMonthResponse::fromJson(ServiceRequest::decodeObject(reply));
    read.lstDayTemplate = AgendaDayHours::readable(std::move(read.lstDayTemplate));
    UnreadableRowsNotice::tell(report.dropped());
    // The month is a single request: PagedRead serves here for its notice only, and no next page
    // is asked. The count given to it is of days, not of appointments.
    PagedRead page;
    page.add(reply.body.size(), read.continuation);
    page.tellIfIncomplete(QStringLiteral("Agenda du mois"), read.lstDayTemplate.size());
    co_return read;
}

// Deliberately not a coroutine: the arguments are computed before _saveOne starts, so no reference
// to the record is held across a suspension.
QCoro::Task<Response> AgendaApiService::saveObject(const MotherObject& record, WriteKey key)
{
    return _saveOne(record.className(), idText(record),
        storedForm(record.className(), record.toJson()), record.idClient, std::move(key));
}

QCoro::Task<Response> AgendaApiService::_saveOne(
    QString className, QString id, Json object, int idClient, WriteKey key)
{
    AppLogger::info(
        QStringLiteral("Tentative de sauvegarde de l'object ") + id + QStringLiteral("..."));
    AppLogger::info(className);
    const QString table = tableOf(className);
    // Taken before the object is moved into the body below; afterwards `object` no longer holds
    // the row.
    SavedRow sent = SavedRow::of(table, object);
    Json body = Json::object();
    body["table"] = toStdString(table);
    body["object"] = std::move(object);
    body["id_client"] = idClient;
    // logged sits inside _answered, so the log gets the original error before _answered may
    // replace it with UnconfirmedWrite.
    const Response response = co_await _answered(
        logged(_post(QStringLiteral("/object/save"), std::move(body),
                   QStringLiteral("✅ Object ") + id + QStringLiteral(" mis à jour sur le serveur"),
                   std::move(key)),
            QStringLiteral("Error saving object: ")),
        sent);
    // When the reply carries the row, rowSaved describes it as the server answered it; otherwise
    // it describes the row as sent.
    if (response.data && response.data->is_object())
        sent = SavedRow::of(table, *response.data);
    _tellSaved(response, sent);
    co_return response;
}

QCoro::Task<Response> AgendaApiService::_answered(QCoro::Task<Response> write, SavedRow sent)
{
    try {
        co_return co_await std::move(write);
    } catch (const NetworkError& error) {
        // A request that cannot have reached the server stored nothing, so its error passes on
        // unchanged and no view has to read again.
        if (!error.mayHaveArrived())
            throw;
        // Emitted before the throw, so the views learn of the doubt whatever the caller does with
        // the exception.
        emit rowUnconfirmed(sent);
        throw UnconfirmedWrite(error.text());
    } catch (const HttpStatusError& error) {
        // A gateway that could not reach the server in time says nothing of the write.
        if (!RequestFailure::isGatewayStatus(error.status()))
            throw;
        emit rowUnconfirmed(sent);
        throw UnconfirmedWrite(error.text());
    }
}

// A 200 reply can still carry success false: nothing is emitted then, and the caller finds the
// refusal in the returned response.
void AgendaApiService::_tellSaved(const Response& response, const SavedRow& row)
{
    if (response.success)
        emit rowSaved(row);
}

// Like saveObject, a plain function that turns the records into JSON before any suspension, so the
// list need not outlive the call.
QCoro::Task<Response> AgendaApiService::saveObjects(
    const QList<std::shared_ptr<MotherObject>>& records, WriteKey key)
{
    std::optional<QString> className;
    Json objects = Json::array();
    for (const std::shared_ptr<MotherObject>& record : records) {
        if (!record)
            continue;
        // The first record that is not null names the class, and so the table, for the whole list.
        if (!className)
            className = record->className();
        objects.push_back(record->toJson());
    }
    // The count includes null records and serves the log line only: a list of one null and two
    // records logs 3 and sends 2.
    return _saveMany(records.size(), className, std::move(objects), std::move(key));
}

QCoro::Task<Response> AgendaApiService::_saveMany(
    qsizetype count, std::optional<QString> className, Json objects, WriteKey key)
{
    AppLogger::info(QStringLiteral("Tentative de sauvegarde des objects, nbr: ")
        + QString::number(count) + QStringLiteral("..."));
    // No class means that the list was empty or held only nulls; this stops the save before a
    // request is made.
    if (!className)
        throw AppException(QStringLiteral("Aucun objet à sauvegarder"));
    const QString table = tableOf(*className);
    Json body = Json::object();
    body["table"] = toStdString(table);
    body["object"] = std::move(objects);
    // The whole list goes under the context's tenant, whereas a single save sends the client id of
    // its record.
    body["id_client"] = m_context->tenant();
    const Response response = co_await _answered(
        logged(_post(QStringLiteral("/objects/save"), std::move(body),
                   QStringLiteral("✅ List d'Objects  mis à jour sur le serveur"), std::move(key)),
            QStringLiteral("Error saving object: ")),
        SavedRow { table });
    _tellSaved(response, SavedRow { table });
    co_return response;
}

QCoro::Task<Response> AgendaApiService::_post(
    QString path, Json body, QString success, WriteKey key)
{
    AppLogger::info(QStringLiteral("Objet à sauvegarder:"));
    AppLogger::info(loggedBody(body));
    // dump throws on text that is not valid UTF-8, so such a body fails here, before anything is
    // sent.
    const QByteArray bytes = QByteArray::fromStdString(body.dump());
    const HttpReply reply = co_await m_http.post(
        m_context->baseUrl() + path, RequestHeaders::write(m_context, key), bytes);
    Response response
        = envelopeOf(m_context, reply, QStringLiteral("Failed to save object: HTTP status "));
    AppLogger::info(success);
    co_return response;
}

QCoro::Task<Response> AgendaApiService::deleteObject(const MotherObject& record, WriteKey key)
{
    return _deleteOne(record.className(), idText(record), std::move(key));
}

QCoro::Task<Response> AgendaApiService::_deleteOne(QString className, QString id, WriteKey key)
{
    AppLogger::info(
        QStringLiteral("Tentative de suppression de l'objet ") + id + QStringLiteral("..."));
    AppLogger::info(className);
    const QString table = tableOf(className);
    // The row is known from the request alone, so both signals carry the same table and id and the
    // reply's data is not read for them, unlike in _saveOne.
    const Response response = co_await _answered(
        logged(_delete(m_context->baseUrl() + QStringLiteral("/object/") + table
                       + QStringLiteral("/id/") + id,
                   QStringLiteral("✅ Object ") + id + QStringLiteral(" supprimé sur le serveur"),
                   std::move(key)),
            QStringLiteral("Error deleting object: ")),
        SavedRow { table, id.toInt() });
    _tellSaved(response, SavedRow { table, id.toInt() });
    co_return response;
}

// The URL names the row, so no body is sent; the key goes in the headers as for the saves.
QCoro::Task<Response> AgendaApiService::_delete(QString url, QString success, WriteKey key)
{
    const HttpReply reply
        = co_await m_http.deleteResource(url, RequestHeaders::write(m_context, key));
    Response response
        = envelopeOf(m_context, reply, QStringLiteral("Failed to delete object: HTTP status "));
    AppLogger::info(success);
    co_return response;
}
