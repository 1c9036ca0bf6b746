#include "data/services/bill_save_service.h"

#include "data/models/pure_helper.h"
#include "data/models/response.h"
#include "data/models/save_reply_id.h"
#include "data/services/api_service.h"
#include "data/services/app_exception.h"
#include "data/services/request_context.h"

#include <nlohmann/json.hpp>

namespace {

const QString billLinesTable = QStringLiteral("product.item_resource");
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
    if (!line.id)
        row["create_date"] = billSaveTime(now);
    row["update_date"] = billSaveTime(now);
    row["resource"] = "billing";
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
    row["byte_document"] = attachment.content.toBase64().toStdString();
    row["is_deleted"] = 0;
    row["create_date"] = billSaveTime(now);
    row["update_date"] = billSaveTime(now);
    row["userid_create"] = userId;
    return row;
}

Json BillSaveService::deletedRow(int id, int tenant, int userId, const QDateTime& now)
{
    return Json { { "id", id }, { "id_client", tenant }, { "is_deleted", 1 },
        { "userid_create", userId }, { "update_date", billSaveTime(now) } };
}

QCoro::Task<BillSaveOutcome> BillSaveService::save(BillSaveRequest request)
{
    BillSaveOutcome outcome;
    outcome.lines = std::move(request.lines);
    outcome.removedLines = std::move(request.removedLines);
    outcome.attachments = std::move(request.attachments);
    outcome.removedAttachments = std::move(request.removedAttachments);
    try {
        const Response reply
            = co_await m_api->saveObject(request.bill, request.key.part(QStringLiteral("bill")));
        if (reply.success)
            outcome.billId = savedIdFromReply(reply.data);
        if (!outcome.billId) {
            outcome.unsaved.append(QStringLiteral("la facture"));
            outcome.failure = RequestFailure::fromResponse(reply);
            co_return outcome;
        }
        co_await _saveLines(outcome, *outcome.billId, request.key);
        co_await _saveAttachments(outcome, request.bill, *outcome.billId, request.key);
    } catch (const std::exception& error) {
        if (!outcome.failure)
            outcome.failure = RequestFailure::fromException(error);
    }
    co_return outcome;
}

QCoro::Task<> BillSaveService::_saveLines(BillSaveOutcome& outcome, int billId, const WriteKey& key)
{
    const int tenant = m_context->tenant();
    const int userId = m_context->userId();
    qsizetype position = 0;
    for (BillItem& line : outcome.lines) {
        const QString part = QStringLiteral("line/") + QString::number(position++);
        // A line that could not be read stays as it is stored.
        if (line.unreadable)
            continue;
        const std::optional<int> id
            = co_await _saveRow(lineRow(line, billId, tenant, userId, QDateTime::currentDateTime()),
                billLinesTable, outcome, key.part(part));
        if (id)
            line.id = id;
        else
            outcome.unsaved.append(QStringLiteral("la ligne ") + billPartName(line.name));
    }
    QList<BillItem> stillRemoved;
    for (const BillItem& line : std::as_const(outcome.removedLines)) {
        if (!line.id)
            continue;
        const std::optional<int> id = co_await _saveRow(
            deletedRow(line.id.value_or(0), tenant, userId, QDateTime::currentDateTime()),
            billLinesTable, outcome,
            key.part(QStringLiteral("removed-line/") + QString::number(line.id.value_or(0))));
        if (!id) {
            stillRemoved.append(line);
            outcome.unsaved.append(
                QStringLiteral("la suppression de la ligne ") + billPartName(line.name));
        }
    }
    outcome.removedLines = stillRemoved;
}

QCoro::Task<> BillSaveService::_saveAttachments(
    BillSaveOutcome& outcome, const Bill& bill, int billId, const WriteKey& key)
{
    const int tenant = m_context->tenant();
    const int userId = m_context->userId();
    qsizetype position = 0;
    for (BillAttachment& attachment : outcome.attachments) {
        const QString part = QStringLiteral("document/") + QString::number(position++);
        if (attachment.storedId)
            continue;
        const std::optional<int> id = co_await _saveRow(
            attachmentRow(attachment, bill, billId, tenant, userId, QDateTime::currentDateTime()),
            billDocumentsTable, outcome, key.part(part));
        if (id)
            attachment.storedId = id;
        else
            outcome.unsaved.append(QStringLiteral("le document ") + billPartName(attachment.name));
    }
    QList<BillAttachment> stillRemoved;
    for (const BillAttachment& attachment : std::as_const(outcome.removedAttachments)) {
        const std::optional<int> id
            = co_await _saveRow(deletedRow(attachment.storedId.value_or(0), tenant, userId,
                                    QDateTime::currentDateTime()),
                billDocumentsTable, outcome,
                key.part(QStringLiteral("removed-document/")
                    + QString::number(attachment.storedId.value_or(0))));
        if (!id) {
            stillRemoved.append(attachment);
            outcome.unsaved.append(
                QStringLiteral("le retrait du document ") + billPartName(attachment.name));
        }
    }
    outcome.removedAttachments = stillRemoved;
}

QCoro::Task<std::optional<int>> BillSaveService::_saveRow(
    Json row, QString table, BillSaveOutcome& outcome, WriteKey key)
{
    const int tenant = m_context->tenant();
    const Response reply
        = co_await m_api->saveMap(std::move(row), tenant, std::move(table), std::move(key));
    std::optional<int> id;
    if (reply.success)
        id = savedIdFromReply(reply.data);
    if (!id && !outcome.failure)
        outcome.failure = RequestFailure::fromResponse(reply);
    co_return id;
}
