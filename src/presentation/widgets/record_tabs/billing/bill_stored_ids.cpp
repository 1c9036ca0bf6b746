/*
 * Brings the outcome of a save into lists that may have changed since it was sent. withIds() pairs
 * items by content, because the shown ones have no id yet, while withoutDone() compares ids. The
 * public functions only choose the id member and, for pairing, the comparison. Each works on its
 * own copy of the list, so the caller must take the returned one.
 */
#include "presentation/widgets/record_tabs/billing/bill_stored_ids.h"

#include <algorithm>

namespace {

// The id is left out on purpose: it is what the shown line lacks and the stored one has.
bool sameLine(const BillItem& a, const BillItem& b)
{
    return a.name == b.name && a.description == b.description && a.quantity == b.quantity
        && a.unitPrice == b.unitPrice && a.taxable == b.taxable && a.unreadable == b.unreadable;
}

bool sameAttachment(const BillAttachment& a, const BillAttachment& b)
{
    return a.name == b.name && a.content == b.content;
}

// `shown`, each item without an id taking the id of the first unused item of `stored` that
// `same` pairs with it. Read by `id`.
template<typename Item, typename Id, typename Same>
QList<Item> withIds(QList<Item> shown, const QList<Item>& stored, Id id, Same same)
{
    // Keeps equal items apart: two identical new lines, stored as 7 and 8, get 7 and then 8
    // instead of both getting 7.
    QList<bool> used(stored.size(), false);
    for (Item& item : shown) {
        if (item.*id)
            continue;
        for (qsizetype index = 0; index < stored.size(); ++index) {
            // A stored item without an id has nothing to give and is passed over.
            if (used[index] || !(stored[index].*id) || !same(item, stored[index]))
                continue;
            item.*id = stored[index].*id;
            used[index] = true;
            break;
        }
    }
    return shown;
}

// Drops a removal only if it was sent and is not among those left. With 3, 4 and 5 removed, 3 and
// 4 sent and 4 left, the result is 4 and 5: 4 failed and 5 was not part of that save.
template<typename Item, typename Id>
QList<Item> withoutDone(
    QList<Item> removed, const QList<Item>& sent, const QList<Item>& left, Id id)
{
    const auto holds = [id](const QList<Item>& items, const Item& item) {
        return std::any_of(items.begin(), items.end(),
            [id, &item](const Item& other) { return other.*id == item.*id; });
    };
    removed.removeIf([&](const Item& item) { return holds(sent, item) && !holds(left, item); });
    return removed;
}

} // namespace

namespace BillStoredIds {

QList<BillItem> lines(QList<BillItem> shown, const QList<BillItem>& stored)
{
    return withIds(std::move(shown), stored, &BillItem::id, sameLine);
}

QList<BillAttachment> attachments(QList<BillAttachment> shown, const QList<BillAttachment>& stored)
{
    return withIds(std::move(shown), stored, &BillAttachment::storedId, sameAttachment);
}

QList<BillItem> removedLines(
    QList<BillItem> removed, const QList<BillItem>& sent, const QList<BillItem>& left)
{
    return withoutDone(std::move(removed), sent, left, &BillItem::id);
}

QList<BillAttachment> removedAttachments(QList<BillAttachment> removed,
    const QList<BillAttachment>& sent, const QList<BillAttachment>& left)
{
    return withoutDone(std::move(removed), sent, left, &BillAttachment::storedId);
}

} // namespace BillStoredIds
