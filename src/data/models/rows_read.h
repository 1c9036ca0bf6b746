#pragma once

#include "data/models/dropped_row.h"
#include "data/models/read_errors.h"
#include "data/models/read_report.h"

#include <QList>

#include <cstddef>
#include <limits>

// The rows of a list that could be read, and those left out: the rows refused, and the children
// refused inside the rows kept.
template<typename T> struct RowsRead
{
    QList<T> rows;
    QList<DroppedRow> dropped;
};

namespace JsonRead {

// Reads at most `limit` elements of `elements`, each by `read` (a Json -> T), in its own
// ReadReport: an element that is not an object, or that `read` rejects by throwing, is left out
// and listed as dropped under `table`; the children dropped inside a kept element are listed too.
// A value that is not an array reads nothing. Needs the full JSON header.
template<typename T, typename Elements, typename Reader>
RowsRead<T> readRows(const Elements& elements, const QString& table, Reader read,
    std::size_t limit = std::numeric_limits<std::size_t>::max())
{
    RowsRead<T> result;
    if (!elements.is_array())
        return result;
    std::size_t index = 0;
    for (const auto& element : elements) {
        if (index++ >= limit)
            break;
        ReadReport rowReport;
        try {
            if (!element.is_object())
                throw JsonTypeError("the row is not a JSON object");
            result.rows.append(read(element));
            result.dropped.append(rowReport.dropped());
        } catch (const std::exception& error) {
            result.dropped.append(DroppedRow::of(table, element, error));
        }
    }
    return result;
}

} // namespace JsonRead
