#pragma once

#include <QDate>
#include <QWidget>

#include <QCoro/QCoroTask>

class QPushButton;

// A date field of the reminders' and appointments' dialogs: its label above the date written
// "yyyy-MM-dd" with a calendar icon. A tap opens a calendar (from 1 January 2000 to 1 January
// 2100 unless setRange says otherwise) on the date shown; a picked date that differs is shown
// and reported; closing the calendar changes nothing.
class DatePickerField : public QWidget
{
    Q_OBJECT
public:
    DatePickerField(const QString& label, const QDate& date, QWidget* parent = nullptr);

    // The calendar's first and last dates.
    void setRange(const QDate& first, const QDate& last);

    QDate date() const { return m_date; }
    void setDate(const QDate& date);
    QString text() const;
    QPushButton* button() const { return m_button; }

signals:
    void dateChanged(const QDate& date);

private:
    QCoro::Task<> _pick();

    QDate m_date;
    QDate m_first { 2000, 1, 1 };
    QDate m_last { 2100, 1, 1 };
    QPushButton* m_button;
};
