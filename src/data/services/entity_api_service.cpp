/*
 * Searches contacts, items and companies, reads one of them by id, and reads the detail of a case,
 * all with GET requests under the context's base URL. Searches and case details loop over pages:
 * PagedRead receives each reply's size and continuation, names the next offset, and the pages are
 * merged into one result. Single records go through _fetchEntity, which also starts an activity
 * log entry without waiting for it. fetchEntity and readCaseDetail let failures through, while
 * getEntityRead, getSimpleEntity and getCaseDetail log them and return an empty or unchanged
 * result.
 */
#include "data/services/entity_api_service.h"
#include "data/services/ended_session_reply.h"

#include "data/models/company.h"
#include "data/models/contact.h"
#include "data/models/item.h"
#include "data/models/json_readers.h"
#include "data/models/read_errors.h"
#include "data/services/api_service.h"
#include "data/services/app_exception.h"
#include "data/services/app_logger.h"
#include "data/services/detached_task.h"
#include "data/services/http_status_error.h"
#include "data/services/paged_read.h"
#include "data/services/request_context.h"
#include "data/services/service_request.h"
#include "data/services/unreadable_rows_notice.h"

#include <QPointer>

#include <algorithm>

namespace {
// Counted in QString's UTF-16 units before encoding; shorter criteria give an empty list without
// any request.
constexpr qsizetype minimumCriteriaLength = 3;

// The same set that JavaScript's encodeURIComponent leaves as it is. Bytes of a multi-byte UTF-8
// sequence fall outside it whether char is signed or not, so they are escaped.
bool isUnreserved(char byte)
{
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')
        || (byte >= '0' && byte <= '9'))
        return true;
    return QByteArrayView("-_.!~*'()").contains(byte);
}

// The rows of a search reply: {"data": [...]} or the list itself; none otherwise.
const Json* searchRows(const Json& body)
{
    // A null result means the body has neither form, which the caller must keep apart from an
    // empty list of rows.
    if (body.is_array())
        return &body;
    if (body.is_object()) {
        const Json* data = JsonRead::find(body, "data");
        if (data && data->is_array())
            return data;
    }
    return nullptr;
}

// A search row read as a record of kind T.
template<typename T> std::shared_ptr<Entity> readEntity(const Json& row)
{
    return std::make_shared<T>(T::fromJson(row));
}
} // namespace

EntityApiService::EntityApiService(
    RequestContext* context, NetworkAccess network, ApiService* activityLog, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_activityLog(activityLog)
    , m_http(std::move(network))
{ }

void EntityApiService::_logRead(const QString& description, int id, const QString& label,
    const QString& resource, const QString& name)
{
    // The activity log is optional: without it, records are read in the same way and no entry is
    // made.
    if (!m_activityLog)
        return;
    // Detached so that the record is returned without waiting for the entry; an exception while it
    // is sent ends in the application log and never fails the read.
    runDetached(
        m_activityLog->logActivity(QStringLiteral("READ"), description, id, label, resource, name),
        QStringLiteral("Journal d'activité"));
}

QString EntityApiService::encodeUriComponent(const QString& text)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    QString encoded;
    // Escapes byte by byte over the UTF-8 form: "é" is the two bytes C3 A9 and becomes %C3%A9, a
    // space becomes %20.
    for (const char byte : text.toUtf8()) {
        if (isUnreserved(byte)) {
            encoded.append(QLatin1Char(byte));
            continue;
        }
        // Where char is signed, a byte such as C3 is negative and the shift below would give a
        // negative index into hex; the cast keeps both indexes within 0 to 15.
        const auto value = static_cast<unsigned char>(byte);
        encoded.append(QLatin1Char('%'));
        encoded.append(QLatin1Char(hex[value >> 4]));
        encoded.append(QLatin1Char(hex[value & 0x0F]));
    }
    return encoded;
}

HttpClient::Headers EntityApiService::_headers() const
{
    return RequestHeaders::json(m_context);
}

QCoro::Task<QList<std::shared_ptr<Entity>>> EntityApiService::searchEntity(
    QString criteria, QString kind)
{
    if (criteria.size() < minimumCriteriaLength)
        co_return QList<std::shared_ptr<Entity>>();
    try {
        co_return co_await _search(criteria, kind);
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("Erreur lors de la recherche d'entité (") + kind
            + QStringLiteral(") avec critère \"") + criteria + QStringLiteral("\": ")
            + exceptionText(error));
        // Rethrown after logging so that the caller can tell a failed search from one that found
        // nothing.
        throw;
    }
}

QCoro::Task<QList<std::shared_ptr<Entity>>> EntityApiService::_search(
    QString criteria, QString kind)
{
    const QString url = m_context->baseUrl() + QStringLiteral("/entity/") + kind
        + QStringLiteral("/criteria/") + encodeUriComponent(criteria) + QStringLiteral("?limit=")
        + QString::number(searchLimit);
    // A search cut for its bytes goes on from the offset its reply names (PagedRead). The client
    // aborts its reads when the service goes: a page that came means the service is there.
    PagedRead pages;
    Json answered = Json::array();
    std::optional<qint64> offset = 0;
    // Stops when no further offset is named or when enough rows have come, so a full result costs
    // no extra request.
    while (offset && answered.size() < static_cast<std::size_t>(searchLimit)) {
        const QString page
            = *offset > 0 ? url + QStringLiteral("&offset=") + QString::number(*offset) : url;
        const HttpReply reply = co_await m_http.get(page, _headers());
        if (reply.status == 401) {
            AppLogger::error(
                QStringLiteral("Erreur d'authentification (401) lors de la recherche."));
            EndedSessionReply::throwRefusal(
                m_context, reply, QStringLiteral("Erreur d'authentification (401)"));
        }
        // A search the server failed is a failure, not a search that found nothing.
        if (reply.status != 200) {
            const QString failure = QStringLiteral("Échec de la recherche (") + kind
                + QStringLiteral("): HTTP ") + QString::number(reply.status);
            AppLogger::error(failure);
            throw HttpStatusError(failure, reply.status, HttpStatusError::reasonOf(reply.body));
        }
        const Json body = ServiceRequest::decode(reply);
        pages.add(reply.body.size(), ReplyContinuation::of(body));
        const Json* rows = searchRows(body);
        // A body without a row list ends the paging but keeps the rows of the pages before it.
        if (!rows)
            break;
        for (const Json& row : *rows)
            answered.push_back(row);
        offset = pages.next();
    }
    QList<std::shared_ptr<Entity>> records;
    // A search keeps at most the rows it asked for: a server that sends more is not followed.
    const auto kept = std::min(answered.size(), static_cast<std::size_t>(searchLimit));
    // Pages are appended whole, so the last one can overshoot: were the limit 100, pages of 80 and
    // 30 rows would give 110, of which 10 are left out and counted in the warning.
    if (answered.size() > kept)
        AppLogger::warning(
            QStringLiteral("Recherche (%1) : %2 ligne(s) au-delà de la limite de %3 ignorée(s)")
                .arg(kind, QString::number(answered.size() - kept), QString::number(searchLimit)));
    const Json* rows = &answered;
    pages.tellIfIncomplete(
        QStringLiteral("Recherche (") + kind + QLatin1Char(')'), static_cast<qsizetype>(kept));
    // Picks the reader by kind. A new searchable kind needs a branch here, otherwise its search is
    // sent but returns an empty list.
    std::shared_ptr<Entity> (*read)(const Json&) = nullptr;
    if (kind == QLatin1String("person"))
        read = &readEntity<Contact>;
    else if (kind == QLatin1String("product"))
        read = &readEntity<Item>;
    else if (kind == QLatin1String("company"))
        read = &readEntity<Company>;
    if (!read)
        co_return records;
    RowsRead<std::shared_ptr<Entity>> found
        = JsonRead::readRows<std::shared_ptr<Entity>>(*rows, kind, read, kept);
    // Rows that could not be read are announced to the user's side once for the whole search, and
    // the readable ones are still returned.
    UnreadableRowsNotice::tell(found.dropped);
    co_return found.rows;
}

QCoro::Task<std::shared_ptr<Entity>> EntityApiService::getSimpleEntity(QString kind, int id)
{
    // A null record can mean an id below 1, a failure that was logged, a reply without data or an
    // unknown kind; callers that need the failure itself use fetchEntity.
    co_return (co_await getEntityRead(std::move(kind), id)).record;
}

QCoro::Task<EntityApiService::EntityRead> EntityApiService::getEntityRead(QString kind, int id)
{
    // Ids below 1 are answered with an empty result, without a request or a log line.
    if (id < 1)
        co_return EntityRead {};
    try {
        co_return co_await _fetchEntity(kind, id);
    } catch (const HttpStatusError&) {
        // Logged as it was read.
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("Erreur lors du get entity: ") + exceptionText(error));
    }
    co_return EntityRead {};
}

QCoro::Task<std::shared_ptr<Entity>> EntityApiService::fetchEntity(QString kind, int id)
{
    // Exceptions reach the caller here, and ids below 1 are not filtered out. A null record
    // remains possible when the reply has no data or the kind is unknown.
    co_return (co_await _fetchEntity(std::move(kind), id)).record;
}

QCoro::Task<EntityApiService::EntityRead> EntityApiService::_fetchEntity(QString kind, int id)
{
    const QString url = m_context->baseUrl() + QStringLiteral("/entity/") + kind + QLatin1Char('/')
        + QString::number(id);
    // The service may be destroyed during the wait; this pointer is tested before the member call
    // that builds the record and uses the activity log.
    const QPointer<EntityApiService> self(this);
    const HttpReply reply = co_await m_http.get(url, _headers());
    if (reply.status == 401) {
        AppLogger::error(QStringLiteral("Erreur d'authentification (401) lors du get entity."));
        EndedSessionReply::throwRefusal(
            m_context, reply, QStringLiteral("Erreur d'authentification (401)"));
    }
    if (reply.status != 200) {
        const QString failure = QStringLiteral("Échec du get entity (") + kind
            + QStringLiteral(", ") + QString::number(id) + QStringLiteral("): HTTP ")
            + QString::number(reply.status);
        AppLogger::error(failure);
        throw HttpStatusError(failure, reply.status, HttpStatusError::reasonOf(reply.body));
    }
    const Json body = ServiceRequest::decodeObject(reply);
    const Json* data = JsonRead::find(body, "data");
    // Missing or null data means that there is no such record, which is an empty result; data of
    // another type than an object is an error.
    if (!data || data->is_null())
        co_return EntityRead {};
    if (!data->is_object())
        throw JsonTypeError("\"data\" is not a JSON object");
    if (!self)
        co_return EntityRead {};
    // Declared before the record is read although it is not passed to the reader: the rows dropped
    // during that read are taken from it afterwards.
    ReadReport report;
    std::shared_ptr<Entity> record = self->_readAndLog(kind, id, *data);
    UnreadableRowsNotice::tell(report.dropped());
    co_return EntityRead { std::move(record), report.dropped().size() };
}

// Builds the record type that matches the kind and logs the consultation under its name. Logging
// comes after fromJson, so a record whose reading throws leaves no activity entry. An unknown kind
// is logged as an error and gives null, and it is noticed only here, after the request was made.
std::shared_ptr<Entity> EntityApiService::_readAndLog(const QString& kind, int id, const Json& data)
{
    if (kind == QLatin1String("person")) {
        auto contact = std::make_shared<Contact>(Contact::fromJson(data));
        _logRead(QStringLiteral("Consultation de la fiche contact"), id, QStringLiteral("CONTACT"),
            kind, contact->getFullname());
        return contact;
    }
    if (kind == QLatin1String("company")) {
        auto company = std::make_shared<Company>(Company::fromJson(data));
        _logRead(QStringLiteral("Consultation de la fiche entreprise"), id,
            QStringLiteral("COMPANY"), kind, company->name.value_or(QString()));
        return company;
    }
    if (kind == QLatin1String("product")) {
        auto item = std::make_shared<Item>(Item::fromJson(data));
        _logRead(QStringLiteral("Consultation de la fiche produit"), id, QStringLiteral("PRODUCT"),
            kind, item->name.value_or(QString()));
        return item;
    }
    AppLogger::error(QStringLiteral("Resource inconnue pour getSimpleEntity: ") + kind);
    return nullptr;
}

QCoro::Task<Case> EntityApiService::getCaseDetail(Case record)
{
    try {
        // Passed as a copy rather than moved, because the return below hands back the caller's
        // case unchanged after a failure.
        co_return co_await readCaseDetail(record);
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("Erreur lors du get caseDetail: ") + exceptionText(error));
    }
    co_return record;
}

QCoro::Task<Case> EntityApiService::readCaseDetail(Case record)
{
    // A case without a valid id is returned as it came, with no request.
    if (!record.id || *record.id < 1)
        co_return record;
    const QString id = QString::number(*record.id);
    const QString url = m_context->baseUrl() + QStringLiteral("/entity/case/detail/") + id;
    // A case whose lines the server cuts for their bytes is read page by page from the offset
    // each page names (PagedRead); the case itself is that of the first page. The client aborts
    // its reads when the service goes: a page that came means the service is there.
    PagedRead pages;
    // Gathered over all pages so that the notice is given once, after the loop.
    QList<DroppedRow> dropped;
    std::optional<Case> detail;
    std::optional<qint64> offset = 0;
    while (offset) {
        const QString page
            = *offset > 0 ? url + QStringLiteral("?offset=") + QString::number(*offset) : url;
        const HttpReply reply = co_await m_http.get(page, _headers());
        if (reply.status == 401)
            EndedSessionReply::throwRefusal(m_context, reply,
                QStringLiteral("Erreur d'authentification (401) lors du get caseDetail."));
        if (reply.status != 200)
            throw HttpStatusError(QStringLiteral("Échec du get caseDetail (") + id
                    + QStringLiteral("): HTTP ") + QString::number(reply.status),
                reply.status, HttpStatusError::reasonOf(reply.body));
        const Json body = ServiceRequest::decodeObject(reply);
        pages.add(reply.body.size(), ReplyContinuation::of(body));
        const Json* data = JsonRead::find(body, "data");
        // On the first page this leaves detail empty and the given case is returned; on a later
        // page it ends the loop and what was merged so far is kept.
        if (!data || data->is_null())
            break;
        if (!data->is_object())
            throw JsonTypeError("\"data\" is not a JSON object");
        // One report per page, living only for this pass of the loop, so its rows are added to the
        // common list before it goes.
        ReadReport report;
        Case read = Case::fromJson(*data);
        dropped += report.dropped();
        if (!detail) {
            detail = std::move(read);
        } else {
            // Only these two lists grow from later pages: history lines of 40 and 25 make 65 in
            // page order. Any other list that the server spreads over pages must be appended here
            // as well.
            detail->lstCaseHistory += read.lstCaseHistory;
            detail->lstDocuments += read.lstDocuments;
        }
        offset = pages.next();
    }
    UnreadableRowsNotice::tell(dropped);
    if (!detail)
        co_return record;
    // The count given is that of the merged history lines; documents are not part of it.
    pages.tellIfIncomplete(
        QStringLiteral("Dossier ") + id, static_cast<qsizetype>(detail->lstCaseHistory.size()));
    co_return *detail;
}
