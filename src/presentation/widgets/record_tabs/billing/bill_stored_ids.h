#pragma once

#include "data/models/bill_attachment.h"
#include "data/models/bill_item.h"

#include <QList>

// What the bill editor takes in of a save that ended while the user went on editing: the lines
// and attachments that the save stored give their ids to the ones shown, and the removals that it
// stored are no longer to be sent. Lines and attachments are never changed in place (only added or
// removed), so a shown one is the sent one that has the same content and no id yet, taken in order.
namespace BillStoredIds {

// `shown` where each line without an id that `stored` (the lines a save sent, with the ids it
// stored) holds takes its id.
QList<BillItem> lines(QList<BillItem> shown, const QList<BillItem>& stored);
// `shown` where each attachment not stored that `stored` holds takes its stored id.
QList<BillAttachment> attachments(QList<BillAttachment> shown, const QList<BillAttachment>& stored);

// `removed` without the lines of `sent` (the removals a save sent) that are not in `left` (those
// it did not store).
QList<BillItem> removedLines(
    QList<BillItem> removed, const QList<BillItem>& sent, const QList<BillItem>& left);
QList<BillAttachment> removedAttachments(QList<BillAttachment> removed,
    const QList<BillAttachment>& sent, const QList<BillAttachment>& left);

} // namespace BillStoredIds
