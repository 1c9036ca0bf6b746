#pragma once

#include "data/models/bill.h"
#include "data/models/bill_attachment.h"
#include "data/models/bill_item.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

struct BillOwner;
struct BillTotals;

// What the bill editor holds of one bill, as typed: its texts, the other party's kind, the paid
// mark, its lines and attachments, and its kind (sale, expense or quote) fixed when it opened.
struct BillDraft
{
    QString billno;
    QString name;
    // "yyyy-MM-dd".
    QString dateBilled;
    QString customerName;
    QString customerPhone;
    QString customerEmail;
    QString customerAddress;
    QString account;
    // "company" or "person".
    QString otherPartyKind = QStringLiteral("company");
    bool paid = false;
    // 1 for a quote.
    int isQuote = 0;
    bool isExpense = false;
    QList<BillItem> lines;
    QList<BillAttachment> attachments;

    // A new bill of `today`.
    static BillDraft fresh(const QDate& today, bool isExpense, int isQuote);
    // `bill` as the editor opens it: its texts (a missing date is `today`), its lines and its
    // stored documents. The other party is on the side the record is not on.
    static BillDraft fromBill(const Bill& bill, const QDate& today, bool isExpense, int isQuote);

    // The bill to send: `edited`'s id and creation time (none: a new bill, created `now`), the
    // typed texts (the number without outer spaces) and the totals unrounded. A sale or a quote
    // puts `owner` on the company side and the other party's kind on the customer side; an expense
    // puts `owner` on the customer side and the other party's kind on the company side. No line or
    // document travels inside.
    Bill toBill(const std::optional<Bill>& edited, const BillOwner& owner, const BillTotals& totals,
        int tenant, int userId, const QDateTime& now) const;
};
