#pragma once

#include <QDate>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <optional>

class QLabel;
class QPushButton;

// The "Date" field of the extra-information editors: the chosen day as yyyy-MM-dd, or nothing;
// at its end a calendar button when there is no day, a clear button when there is one. A tap
// on the field opens a date picker from 2000-01-01 to 2100-01-01, on the chosen day or today
// (today also for a stored day outside that range); a cancelled picker changes nothing.
class OptionalDateField : public QWidget
{
    Q_OBJECT
public:
    explicit OptionalDateField(const QString& label, QWidget* parent = nullptr);

    static QDate firstDate() { return QDate(2000, 1, 1); }
    static QDate lastDate() { return QDate(2100, 1, 1); }
    // The day the picker starts on for `date`.
    static QDate pickerStart(const std::optional<QDate>& date);

    void setDate(const std::optional<QDate>& date);
    const std::optional<QDate>& date() const { return m_date; }
    QString text() const;
    QPushButton* clearButton() const { return m_clear; }
    QPushButton* pickButton() const { return m_pick; }

private:
    QCoro::Task<> _pick();

    std::optional<QDate> m_date;
    QPushButton* m_pick;
    QPushButton* m_clear;
};
