#pragma once

#include "data/models/dropped_row.h"

#include <QList>
#include <QString>

// The one way a reader tells of the rows it left out: each is logged with its table, id and
// reason, and the user gets one notice for the whole read, on the screen that asked for it.
namespace UnreadableRowsNotice {

// "1 ligne illisible ignorée", "3 lignes illisibles ignorées".
QString text(qsizetype count);
// Logs each row of `dropped` and, when there is any, shows text(count) as a warning notice.
void tell(const QList<DroppedRow>& dropped);

} // namespace UnreadableRowsNotice
