/*
 * Turns a stored bill into the editor's draft and the draft back into a bill to send. The draft
 * holds plain texts where the bill holds optional ones, so missing values become empty texts or
 * defaults on the way in. On the way out, isExpense decides which side of the bill the record's
 * owner takes, the same choice that fromBill makes when it reads the other party's kind.
 */
#include "presentation/widgets/record_tabs/billing/bill_draft.h"

#include "data/models/bill_owner.h"
#include "data/models/cents.h"
#include "presentation/widgets/record_tabs/billing/bill_totals.h"

// The fields not set here keep the defaults of the struct: empty texts, unpaid, no lines, and
// "company" as the other party's kind.
BillDraft BillDraft::fresh(const QDate& today, bool isExpense, int isQuote)
{
    BillDraft draft;
    draft.dateBilled = today.toString(QStringLiteral("yyyy-MM-dd"));
    draft.isExpense = isExpense;
    draft.isQuote = isQuote;
    return draft;
}

// Starts from fresh, so the date of today stands unless the bill has its own. The kind comes from
// the caller's isExpense and isQuote, not from the bill.
BillDraft BillDraft::fromBill(const Bill& bill, const QDate& today, bool isExpense, int isQuote)
{
    BillDraft draft = fresh(today, isExpense, isQuote);
    draft.billno = bill.billno.value_or(QString());
    draft.name = bill.name.value_or(QString());
    if (bill.dateBilled)
        draft.dateBilled = *bill.dateBilled;
    draft.customerName = bill.customerName.value_or(QString());
    draft.customerPhone = bill.customerPhone.value_or(QString());
    draft.customerEmail = bill.customerEmail.value_or(QString());
    draft.customerAddress = bill.customerAddress.value_or(QString());
    draft.account = bill.account.value_or(QString());
    // A missing mark, or a value other than 1, opens as unpaid.
    draft.paid = bill.paid == 1;
    // On an expense the record is the customer, so the other party's kind is read from the company
    // side; otherwise it is read from the customer side.
    const std::optional<QString>& otherKind = isExpense ? bill.resourceCompany : bill.resource;
    draft.otherPartyKind = otherKind.value_or(QStringLiteral("company"));
    for (const ItemResource& line : bill.lstItemResource.value_or(QList<ItemResource>()))
        draft.lines.append(BillItem::fromItemResource(line));
    // Lines that could not be read still enter the draft, after the readable ones, so the editor
    // holds them too.
    for (const UnreadableBillLine& line : bill.unreadableLines)
        draft.lines.append(BillItem::fromUnreadable(line));
    for (const Document& document : bill.lstDocuments.value_or(QList<Document>()))
        draft.attachments.append(BillAttachment::fromDocument(document));
    return draft;
}

Bill BillDraft::toBill(const std::optional<Bill>& edited, const BillOwner& owner,
    const BillTotals& totals, int tenant, int userId, const QDateTime& now) const
{
    Bill bill;
    // The id 0 stands for a bill not stored yet; a bill given without an id is sent the same way.
    bill.id = edited ? edited->id.value_or(0) : 0;
    bill.idClient = tenant;
    bill.useridCreate = userId;
    bill.isDeleted = 0;
    // Every time the row carries is the attempt's own: a bill read without its creation time
    // would otherwise take the clock's at each sending, and an attempt sent again would differ.
    bill.createDate = edited && edited->createDate ? edited->createDate : now;
    bill.updateDate = now;
    // Numbers are compared and stored without outer spaces.
    bill.billno = billno.trimmed();
    bill.name = name;
    bill.dateBilled = dateBilled;
    if (isExpense) {
        // The other party travels by its kind and its typed name and contact details, so its id is
        // 0.
        bill.idCompany = 0;
        bill.resourceCompany = otherPartyKind;
        bill.idCustomer = owner.id;
        bill.resource = owner.kind;
    } else {
        bill.idCompany = owner.id;
        bill.resourceCompany = owner.kind;
        bill.idCustomer = 0;
        bill.resource = otherPartyKind;
    }
    bill.customerName = customerName;
    bill.customerPhone = customerPhone;
    bill.customerEmail = customerEmail;
    bill.customerAddress = customerAddress;
    bill.totalht = totals.subtotal;
    // Summed to the cent: the two taxes as shown make no binary noise.
    bill.totaltx = Cents::rounded(totals.tps + totals.tvh);
    bill.total = totals.total;
    bill.taxe1 = totals.tps;
    bill.taxe2 = totals.tvh;
    bill.paid = paid ? 1 : 0;
    bill.account = account;
    bill.isQuote = isQuote;
    return bill;
}
