#pragma once

#include "data/models/agenda_month_response.h"
#include "data/models/agenda_rdvs_response.h"
#include "data/models/response.h"
#include "data/services/http_client.h"
#include "data/services/saved_row.h"
#include "data/services/write_key.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class DroppedRow;
class MotherObject;
class PagedRead;
class RequestContext;

// The agenda's reads and writes: a professional's appointments for a range of days or a month,
// and the saves and deletes of agenda rows. Every request goes to the base address, with the token
// and the tenant, that the request context holds when it is sent. Every failure (401, any status
// but 200, network, reading) is logged and thrown as an AppException; a write that was sent and
// got no reply throws UnconfirmedWrite, after rowUnconfirmed.
class AgendaApiService : public QObject
{
    Q_OBJECT
public:
    // `context` gives the address, the token and the tenant; it outlives the service. The
    // requests go through `network`.
    AgendaApiService(RequestContext* context, NetworkAccess network, QObject* parent = nullptr);

    // GET /agenda/client/{tenant}/prof/{id}/day1/{first}/day2/{last}/rdvs; the day texts are
    // sent as given. For both reads, the rows of the reply that do not read (an appointment, a
    // day, a count) are left out, logged and told once (UnreadableRowsNotice). A range that the
    // server cuts for its bytes is read page by page within the bytes of one reply; a reply read
    // short of its rows, or one that says it left days out, keeps what it read, is marked
    // incomplete (continuation.incomplete) and is told once (PagedRead).
    QCoro::Task<AgendaRdvsResponse> fetchDayOrWeekRdvs(
        QString firstDay, QString lastDay, int professionalId);
    // GET /agenda/client/{tenant}/prof/{id}/day1/{date}/month: the month that holds `date`.
    QCoro::Task<AgendaMonthResponse> fetchMonthAgenda(int professionalId, QDate date);
    // The three writes carry `key` as their Idempotency-Key (write_key.h: the caller's action
    // key, so that a retry stores nothing twice).
    // POST /object/save of one record under the table of its class. The record is read at once,
    // so a temporary may be passed. An appointment's start and end times are sent as "HH:mm".
    QCoro::Task<Response> saveObject(const MotherObject& record, WriteKey key);
    // POST /objects/save of a non-empty list of records of one class, for the current tenant.
    QCoro::Task<Response> saveObjects(
        const QList<std::shared_ptr<MotherObject>>& records, WriteKey key);
    // DELETE /object/{table}/id/{id}: removes the row outright (agenda periods).
    QCoro::Task<Response> deleteObject(const MotherObject& record, WriteKey key);

    // The longest a request may take in all (HttpClient::defaultOverallDeadline unless set).
    void setOverallDeadline(std::chrono::milliseconds deadline)
    {
        m_http.setOverallDeadline(deadline);
    }

signals:
    // A save or a removal that the server confirmed; a list save names its table only.
    void rowSaved(const SavedRow& row);
    // A save or a removal sent without a reply: the server may have stored it. The views of
    // the row read it again.
    void rowUnconfirmed(const SavedRow& row);

private:
    // The reply of `write`; a network failure after the request may have arrived emits
    // rowUnconfirmed for `sent` and throws UnconfirmedWrite.
    QCoro::Task<Response> _answered(QCoro::Task<Response> write, SavedRow sent);
    // Emits rowSaved for a successful `response`.
    void _tellSaved(const Response& response, const SavedRow& row);
    // The range at `url`, its appointments from every page the server cuts it into.
    QCoro::Task<AgendaRdvsResponse> _fetchRdvs(QString url);
    // One page of the range, noted in `pages`, its rows left out added to `dropped`.
    QCoro::Task<AgendaRdvsResponse> _fetchRdvPage(
        QString url, PagedRead& pages, QList<DroppedRow>& dropped);
    QCoro::Task<AgendaMonthResponse> _fetchMonth(QString url);
    QCoro::Task<Response> _saveOne(
        QString className, QString id, Json object, int idClient, WriteKey key);
    QCoro::Task<Response> _saveMany(
        qsizetype count, std::optional<QString> className, Json objects, WriteKey key);
    QCoro::Task<Response> _deleteOne(QString className, QString id, WriteKey key);
    QCoro::Task<Response> _post(QString path, Json body, QString success, WriteKey key);
    QCoro::Task<Response> _delete(QString url, QString success, WriteKey key);
    HttpClient::Headers _headers() const;

    RequestContext* m_context;
    HttpClient m_http;
};
