#pragma once

#include "data/models/bill.h"
#include "data/models/bill_attachment.h"
#include "data/models/bill_item.h"
#include "data/models/json.h"
#include "data/services/request_failure.h"
#include "data/services/write_key.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <optional>

class ApiService;
class RequestContext;

// What a bill editor asks to store: the bill, its lines and attachments as shown, and the stored
// lines and attachments that were removed in the editor.
struct BillSaveRequest
{
    Bill bill;
    QList<BillItem> lines;
    QList<BillItem> removedLines;
    QList<BillAttachment> attachments;
    QList<BillAttachment> removedAttachments;
    // The editor's key for this save (write_key.h): each request of the save sends its own part
    // of it, the same when the editor sends the request again.
    WriteKey key;
    // The time that the rows carry, fixed when the request is made: the same request sent again
    // is the same, byte for byte.
    QDateTime now;
};

// How far a save went. The lists are the request's, brought up to date with what was stored: a
// line or attachment that was saved carries its stored id, a removal that was saved is dropped;
// so the same request can be sent again to finish what failed without storing anything twice.
struct BillSaveOutcome
{
    // The bill's id; none when the bill was not stored.
    std::optional<int> billId;
    QList<BillItem> lines;
    QList<BillItem> removedLines;
    QList<BillAttachment> attachments;
    QList<BillAttachment> removedAttachments;
    // What the server refused, in words ("la facture", "la ligne « Séance »", "le document
    // « scan.pdf »").
    QStringList unsaved;
    // The first failure met: a part that the server refused, or what stopped the save (a 401
    // among them); what was stored before it stays stored.
    std::optional<RequestFailure> failure;

    bool complete() const { return billId && unsaved.isEmpty() && !failure; }
};

// Stores a bill with its lines as one unit, then its attachments one after the other. The bill
// goes through its own writer ("account.bill") with its lines in "lstItemResource": each line as
// a row of "product.item_resource" (a stored one under its id), each stored line removed in the
// editor as its row marked deleted; the server keeps the bill and every line, or none of them,
// and gives the bill the totals of its stored lines. Then each attachment not stored yet becomes
// a "public.document" row owned by the bill ("billing"), a removed stored one is saved deleted.
// No attachment is sent while the bill has no id.
class BillSaveService : public QObject
{
    Q_OBJECT
public:
    // Both outlive the service.
    BillSaveService(ApiService* api, RequestContext* context, QObject* parent = nullptr);

    // Never throws.
    QCoro::Task<BillSaveOutcome> save(BillSaveRequest request);

    // The row of `line` for the bill `billId`; a new row (no id) carries its creation time.
    static Json lineRow(
        const BillItem& line, int billId, int tenant, int userId, const QDateTime& now);
    // The row of a new attachment of `bill` (stored under the id `billId`): named after the
    // bill, or "Facture " + its number when it has no name.
    static Json attachmentRow(const BillAttachment& attachment, const Bill& bill, int billId,
        int tenant, int userId, const QDateTime& now);
    // The keys that mark the stored row `id` deleted.
    static Json deletedRow(int id, int tenant, int userId, const QDateTime& now);

    // The bill's row as sent: `bill` with its lines and the removals of stored lines.
    static Json billRow(const Bill& bill, const QList<BillItem>& lines,
        const QList<BillItem>& removedLines, int tenant, int userId, const QDateTime& now);

private:
    ApiService* m_api;
    RequestContext* m_context;
};
