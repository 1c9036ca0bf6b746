#pragma once

#include <QDate>
#include <QWidget>

#include <QCoro/QCoroTask>

class QPushButton;

// A date field of the reminders' dialogs: its label above the date written "yyyy-MM-dd" with a
// calendar icon. A tap opens a calendar from 1 January 2000 to 1 January 2100 on the date shown;
// a picked date that differs is shown and reported; closing the calendar changes nothing.
class DatePickerField : public QWidget
{
    Q_OBJECT
public:
    DatePickerField(const QString& label, const QDate& date, QWidget* parent = nullptr);

    QDate date() const { return m_date; }
    void setDate(const QDate& date);
    QString text() const;
    QPushButton* button() const { return m_button; }

signals:
    void dateChanged(const QDate& date);

private:
    QCoro::Task<> _pick();

    QDate m_date;
    QPushButton* m_button;
};
