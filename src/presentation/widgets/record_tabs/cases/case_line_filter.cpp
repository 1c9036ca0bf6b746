/*
 * Sorts out a case's deleted lines, giving back copies so that the caller's own case keeps every
 * line.
 */
#include "presentation/widgets/record_tabs/cases/case_line_filter.h"

namespace CaseLineFilter {

bool isDeleted(const CaseHistory& line)
{
    // A missing flag reads as 0, so the line counts as not deleted.
    return line.isDeleted.value_or(0) == 1;
}

QList<CaseHistory> shown(const QList<CaseHistory>& lines, bool withDeleted)
{
    if (withDeleted)
        return lines;
    QList<CaseHistory> kept;
    kept.reserve(lines.size());
    for (const CaseHistory& line : lines) {
        if (!isDeleted(line))
            kept.append(line);
    }
    return kept;
}

Case withShownLines(Case record, bool withDeleted)
{
    record.lstCaseHistory = shown(record.lstCaseHistory, withDeleted);
    return record;
}

} // namespace CaseLineFilter
