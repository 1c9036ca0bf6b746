#pragma once

#include "data/models/dropped_row.h"

#include <QList>

// Collects the rows that the readers left out while it is alive. A reader that drops a child row
// (one communication of a contact, one appointment of a day) notes it in the innermost report
// alive on its thread; with none alive, the note is lost. Reports nest: the reader of each row
// opens its own, and hands what it holds to the enclosing one only when the row itself is kept,
// so that a dropped row counts once, whatever it carried. A report lives within one synchronous
// read: never across a co_await.
class ReadReport
{
public:
    ReadReport();
    ~ReadReport();
    ReadReport(const ReadReport&) = delete;
    ReadReport& operator=(const ReadReport&) = delete;

    // Notes `row` in the innermost report alive on this thread.
    static void note(DroppedRow row);

    const QList<DroppedRow>& dropped() const { return m_dropped; }
    // Moves what this report holds to the report that was innermost when it began.
    void passUp();

private:
    ReadReport* m_outer;
    QList<DroppedRow> m_dropped;
};
