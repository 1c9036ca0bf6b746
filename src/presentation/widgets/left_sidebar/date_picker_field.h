#pragma once

#include "presentation/widgets/left_sidebar/picker_field.h"

#include <QDate>

// A date field of the reminders' and appointments' dialogs: its label above the date written
// "yyyy-MM-dd" with a calendar icon. A tap opens a calendar (from 1 January 2000 to 1 January
// 2100 unless setRange says otherwise) on the date shown; a picked date that differs is shown
// and reported; closing the calendar changes nothing.
class DatePickerField : public PickerField
{
    Q_OBJECT
public:
    DatePickerField(const QString& label, const QDate& date, QWidget* parent = nullptr);

    // The calendar's first and last dates.
    void setRange(const QDate& first, const QDate& last);

    QDate date() const { return m_date; }
    void setDate(const QDate& date);

signals:
    void dateChanged(const QDate& date);

protected:
    QCoro::Task<> pick() override;

private:
    QDate m_date;
    QDate m_first { 2000, 1, 1 };
    QDate m_last { 2100, 1, 1 };
};
