/*
 * Stores an edited bill on the server: first the bill with its lines in one request, then one
 * request for each new or removed document. The rows are built as JSON from arguments alone and go
 * out through ApiService::saveMap. The outcome starts with the request's own lists and is updated
 * as replies arrive, so it tells the caller which ids were gained, which removals are still due
 * and which parts were refused. The bill must go first, because the document rows carry the id
 * found in its reply.
 */
#include "data/services/bill_save_service.h"

#include "data/models/pure_helper.h"
#include "data/models/response.h"
#include "data/models/save_reply_id.h"
#include "data/services/api_service.h"
#include "data/services/app_exception.h"
#include "data/services/request_context.h"

#include <nlohmann/json.hpp>

namespace {

const QString billTable = QStringLiteral("account.bill");
const QString billDocumentsTable = QStringLiteral("public.document");

std::string billSaveTime(const QDateTime& now)
{
    return PureHelper::getStringFromDatetimeWithtime(now).toStdString();
}

QString billPartName(const QString& name)
{
    return QStringLiteral("« ") + name + QStringLiteral(" »");
}

} // namespace

// Both pointers must be valid when save is called. The context is read only before the first wait,
// but the ApiService is used until the last request ends, so it must outlive a running save.
BillSaveService::BillSaveService(ApiService* api, RequestContext* context, QObject* parent)
    : QObject(parent)
    , m_api(api)
    , m_context(context)
{ }

Json BillSaveService::lineRow(
    const BillItem& line, int billId, int tenant, int userId, const QDateTime& now)
{
    Json row = Json::object();
    row["id"] = line.id.value_or(0);
    row["id_client"] = tenant;
    row["is_deleted"] = 0;
    row["userid_create"] = userId;
    // Only a line not stored yet, sent with id 0, carries a creation date; an edit of a stored
    // line sends just the update date.
    if (!line.id)
        row["create_date"] = billSaveTime(now);
    row["update_date"] = billSaveTime(now);
    row["resource"] = "billing";
    // For a new bill this is 0, since its lines travel in the same request that creates it.
    row["id_resource"] = billId;
    row["id_bill"] = billId;
    row["item_name"] = line.name.toStdString();
    row["description"] = line.description.toStdString();
    // The stored quantity is a whole number: the editor accepts no other.
    row["quantity"] = static_cast<int>(line.quantity);
    row["price"] = line.unitPrice;
    row["taxe"] = line.taxable ? 1 : 0;
    row["total"] = line.amount();
    return row;
}

Json BillSaveService::attachmentRow(const BillAttachment& attachment, const Bill& bill, int billId,
    int tenant, int userId, const QDateTime& now)
{
    const QString billName = bill.name.value_or(QString());
    // A bill without a name is shown by its number: "F-12" gives "Facture F-12".
    const QString resourceName = billName.isEmpty()
        ? QStringLiteral("Facture ") + bill.billno.value_or(QString())
        : billName;
    Json row = Json::object();
    row["id"] = 0;
    row["id_client"] = tenant;
    row["resource"] = "billing";
    row["id_resource"] = billId;
    row["resource_name"] = resourceName.toStdString();
    row["name"] = attachment.name.toStdString();
    // JSON strings cannot hold raw bytes, so the content goes as Base64, about a third larger:
    // 3000 bytes become 4000 characters.
    row["byte_document"] = attachment.content.toBase64().toStdString();
    row["is_deleted"] = 0;
    row["create_date"] = billSaveTime(now);
    row["update_date"] = billSaveTime(now);
    row["userid_create"] = userId;
    return row;
}

Json BillSaveService::deletedRow(int id, int tenant, int userId, const QDateTime& now)
{
    // Each pair starts with a string, so the JSON library builds an object here, not an array of
    // arrays.
    return Json { { "id", id }, { "id_client", tenant }, { "is_deleted", 1 },
        { "userid_create", userId }, { "update_date", billSaveTime(now) } };
}

Json BillSaveService::billRow(const Bill& bill, const QList<BillItem>& lines,
    const QList<BillItem>& removedLines, int tenant, int userId, const QDateTime& now)
{
    Json row = bill.toJson();
    const int billId = bill.id.value_or(0);
    Json sentLines = Json::array();
    for (const BillItem& line : lines) {
        // A line that could not be read stays as it is stored.
        if (!line.unreadable)
            sentLines.push_back(lineRow(line, billId, tenant, userId, now));
    }
    for (const BillItem& line : removedLines) {
        // A removed line without an id was never stored, so there is nothing to delete.
        if (line.id)
            sentLines.push_back(deletedRow(*line.id, tenant, userId, now));
    }
    // The removals stand after the kept lines; adoptStoredLines relies on this order to match the
    // reply by position.
    row["lstItemResource"] = std::move(sentLines);
    return row;
}

namespace {

// The stored id of `row`; none when refused, the refusal kept in `outcome` if it is the first.
QCoro::Task<std::optional<int>> saveBillPart(
    ApiService* api, Json row, int tenant, QString table, WriteKey key, BillSaveOutcome& outcome)
{
    // An exception from saveMap, such as a refused token, passes through to the handler in save
    // and ends the remaining requests.
    const Response reply
        = co_await api->saveMap(std::move(row), tenant, std::move(table), std::move(key));
    std::optional<int> id;
    if (reply.success)
        id = savedIdFromReply(reply.data);
    // A successful reply without a readable id counts as a failure too.
    if (!id && !outcome.failure)
        outcome.failure = RequestFailure::fromResponse(reply);
    co_return id;
}

// The stored lines take the ids that the reply gives them, in the order they were sent; the
// removals were all stored with them.
void adoptStoredLines(BillSaveOutcome& outcome, const std::optional<Json>& reply)
{
    outcome.removedLines.clear();
    if (!reply || !reply->is_object())
        return;
    const auto written = reply->find("lstItemResource");
    if (written == reply->end() || !written->is_array())
        return;
    std::size_t index = 0;
    for (BillItem& line : outcome.lines) {
        // Unreadable lines were not sent, so they must not use up a reply entry. With lines A, B
        // (unreadable) and C, a reply with ids 11 and 12 gives 11 to A and 12 to C.
        if (line.unreadable)
            continue;
        if (index >= written->size())
            break;
        // The index moves on even when an entry has no readable id, which keeps the following
        // lines aligned.
        if (const std::optional<int> id = savedIdFromReply(written->at(index++)))
            line.id = id;
    }
}

QCoro::Task<> saveBillAttachments(ApiService* api, BillSaveOutcome& outcome, Bill bill, int billId,
    int tenant, int userId, WriteKey key, QDateTime now)
{
    qsizetype position = 0;
    for (BillAttachment& attachment : outcome.attachments) {
        // The position also counts documents already stored, so a retry with the same list gives
        // each document the same key. If document 0 was stored and 1 failed, the retry still sends
        // "document/1".
        const QString part = QStringLiteral("document/") + QString::number(position++);
        if (attachment.storedId)
            continue;
        const std::optional<int> id = co_await saveBillPart(api,
            BillSaveService::attachmentRow(attachment, bill, billId, tenant, userId, now), tenant,
            billDocumentsTable, key.part(part), outcome);
        if (id)
            attachment.storedId = id;
        else
            outcome.unsaved.append(QStringLiteral("le document ") + billPartName(attachment.name));
    }
    QList<BillAttachment> stillRemoved;
    for (const BillAttachment& attachment : std::as_const(outcome.removedAttachments)) {
        const int storedId = attachment.storedId.value_or(0);
        const std::optional<int> id = co_await saveBillPart(api,
            BillSaveService::deletedRow(storedId, tenant, userId, now), tenant, billDocumentsTable,
            key.part(QStringLiteral("removed-document/") + QString::number(storedId)), outcome);
        if (!id) {
            stillRemoved.append(attachment);
            outcome.unsaved.append(
                QStringLiteral("le retrait du document ") + billPartName(attachment.name));
        }
    }
    // Replaced only after the loop, which is still reading the old list; the removals that failed
    // remain for another try.
    outcome.removedAttachments = stillRemoved;
}

} // namespace

QCoro::Task<BillSaveOutcome> BillSaveService::save(BillSaveRequest request)
{
    // The save goes on if the editor that asked for it is gone: nothing below touches the
    // service after the first wait.
    ApiService* api = m_api;
    const int tenant = m_context->tenant();
    const int userId = m_context->userId();
    BillSaveOutcome outcome;
    // The lists move into the outcome before anything can fail, so the caller gets them back on
    // each way out, with the ids gained so far.
    outcome.lines = std::move(request.lines);
    outcome.removedLines = std::move(request.removedLines);
    outcome.attachments = std::move(request.attachments);
    outcome.removedAttachments = std::move(request.removedAttachments);
    try {
        // A request made without a time takes the current one.
        const QDateTime now = request.now.isValid() ? request.now : QDateTime::currentDateTime();
        Json row = billRow(request.bill, outcome.lines, outcome.removedLines, tenant, userId, now);
        // The bill with its lines is one request: one part of the action's key.
        const Response reply = co_await api->saveMap(
            std::move(row), tenant, billTable, request.key.part(QStringLiteral("bill")));
        if (reply.success)
            outcome.billId = savedIdFromReply(reply.data);
        if (!outcome.billId) {
            outcome.unsaved.append(QStringLiteral("la facture"));
            outcome.failure = RequestFailure::fromResponse(reply);
            // Without the bill's id the documents would have nothing to refer to, so none is sent.
            co_return outcome;
        }
        adoptStoredLines(outcome, reply.data);
        co_await saveBillAttachments(
            api, outcome, request.bill, *outcome.billId, tenant, userId, request.key, now);
    } catch (const std::exception& error) {
        // A refusal already recorded for an earlier document is kept, as the first failure is the
        // one reported.
        if (!outcome.failure)
            outcome.failure = RequestFailure::fromException(error);
    }
    co_return outcome;
}
