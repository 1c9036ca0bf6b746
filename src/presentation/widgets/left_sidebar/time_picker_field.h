#pragma once

#include <QTime>
#include <QWidget>

#include <QCoro/QCoroTask>

class QPushButton;

// The time field of the reminder editor: its label above the hour and minute in the interface's
// time format with a clock icon. A tap opens a time picker on the time shown; a picked time that
// differs is shown and reported.
class TimePickerField : public QWidget
{
    Q_OBJECT
public:
    TimePickerField(const QString& label, const QTime& time, QWidget* parent = nullptr);

    QTime time() const { return m_time; }
    void setTime(const QTime& time);
    QString text() const;

signals:
    void timeChanged(const QTime& time);

private:
    QCoro::Task<> _pick();

    QTime m_time;
    QPushButton* m_button;
};
