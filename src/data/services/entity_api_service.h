#pragma once

#include "data/models/case.h"
#include "data/services/http_client.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>

class ApiService;
class Entity;
class RequestContext;

// The dedicated reads of contacts, companies and products ("person", "company", "product"):
// the search by a text, one record by id, and a case with its detail. Every request goes to the
// base address and carries the token of the request context, both read when it is sent.
class EntityApiService : public QObject
{
    Q_OBJECT
public:
    // `context` gives the address and the token; it outlives the service. The requests go
    // through `network`. The reads of single records are written to the activity log through
    // `activityLog` while it exists.
    EntityApiService(RequestContext* context, NetworkAccess network, ApiService* activityLog,
        QObject* parent = nullptr);

    // The most records a search asks for and keeps; rows beyond it are logged and left unread.
    static constexpr int searchLimit = 200;

    // The records of `kind` whose names, phone or e-mail hold `criteria`, read as Contact,
    // Company or Item, searchLimit at most. A criteria text under 3 characters answers an empty
    // list without a request; a kind other than the three answers an empty list after the search.
    // Any status other than 200 (an HttpStatusError), network and reading failures are logged
    // and thrown: a failed search never passes for one that found nothing. A row that does not
    // read is left out, logged and told once (UnreadableRowsNotice).
    QCoro::Task<QList<std::shared_ptr<Entity>>> searchEntity(QString criteria, QString kind);
    // One contact, company or product, or null; its read is written to the activity log
    // without waiting. Never throws: a failure is logged and answered null.
    QCoro::Task<std::shared_ptr<Entity>> getSimpleEntity(QString kind, int id);
    // A record as read, with how many of its child rows the read left out (and told).
    struct EntityRead
    {
        std::shared_ptr<Entity> record;
        qsizetype leftOut = 0;
    };
    // getSimpleEntity with the rows it left out, for a caller that tells the read's outcome
    // itself and lets the notice of those rows stand.
    QCoro::Task<EntityRead> getEntityRead(QString kind, int id);
    // The same read for a caller that tells the failure: null only when the server has no such
    // record; a status other than 200 throws HttpStatusError, network and reading failures throw.
    // The child rows left out of the record are logged and told once (UnreadableRowsNotice).
    QCoro::Task<std::shared_ptr<Entity>> fetchEntity(QString kind, int id);
    // The case as the server details it, or `record` itself when it cannot (logged). Never
    // throws.
    QCoro::Task<Case> getCaseDetail(Case record);
    // The case as the server details it with its lines; `record` itself when it has no id yet or
    // the server details nothing under it. Throws HttpStatusError for a status other than 200,
    // and the client's or the reader's failure for no reply or an unreadable one.
    QCoro::Task<Case> readCaseDetail(Case record);

    // `text` percent-encoded as a URI component: every UTF-8 byte of a character other than an
    // ASCII letter or digit and - _ . ! ~ * ' ( ) becomes %XX (upper-case hexadecimal).
    static QString encodeUriComponent(const QString& text);

    // The longest a request may take in all (HttpClient::defaultOverallDeadline unless set).
    void setOverallDeadline(std::chrono::milliseconds deadline)
    {
        m_http.setOverallDeadline(deadline);
    }

private:
    QCoro::Task<QList<std::shared_ptr<Entity>>> _search(QString criteria, QString kind);
    // fetchEntity, with the rows it left out.
    QCoro::Task<EntityRead> _fetchEntity(QString kind, int id);
    std::shared_ptr<Entity> _readAndLog(const QString& kind, int id, const Json& data);
    HttpClient::Headers _headers() const;

    void _logRead(const QString& description, int id, const QString& label, const QString& resource,
        const QString& name);

    RequestContext* m_context;
    QPointer<ApiService> m_activityLog;
    HttpClient m_http;
};
