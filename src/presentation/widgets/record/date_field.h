#pragma once

#include <QDate>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <optional>

class QPushButton;

// The "Date de naissance" field: shows a date as yyyy-MM-dd (empty when none); a tap opens a
// date picker from 1900-01-01 to today, on the date shown or 1990-01-01. A chosen date is
// reported (chosen()); closing the picker changes nothing.
class DateField : public QWidget
{
    Q_OBJECT
public:
    DateField(const QString& label, QWidget* parent = nullptr);

    void setDate(const std::optional<QDate>& date);
    QString text() const;

signals:
    void chosen(const QDate& date);

private:
    QCoro::Task<> _pick();

    QPushButton* m_button;
    std::optional<QDate> m_date;
};
