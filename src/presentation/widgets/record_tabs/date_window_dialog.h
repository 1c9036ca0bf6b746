#pragma once

#include "data/providers/record_list_rules.h"

#include <QDialog>

class QDateEdit;

// Picks the date window of a record list tab by typing its two days (text entry), each between
// 1 January 2000 and today. "OK" answers the first day at midnight to the second at midnight
// (the days put in order).
class DateWindowDialog : public QDialog
{
    Q_OBJECT
public:
    DateWindowDialog(
        const RecordListWindow& initial, const QDate& today, QWidget* parent = nullptr);

    RecordListWindow window() const;
    QDateEdit* startEdit() const { return m_start; }
    QDateEdit* endEdit() const { return m_end; }

private:
    QDateEdit* m_start;
    QDateEdit* m_end;
};
