#pragma once

#include "data/models/case.h"

#include <QList>

// Which lines of a case the notes tab shows and exports: a deleted line (stored with
// "is_deleted" 1) only while the user asks for inactive items.
namespace CaseLineFilter {

bool isDeleted(const CaseHistory& line);
// The lines of `lines` to show, in their order.
QList<CaseHistory> shown(const QList<CaseHistory>& lines, bool withDeleted);
// `record` with only the lines to show.
Case withShownLines(Case record, bool withDeleted);

} // namespace CaseLineFilter
