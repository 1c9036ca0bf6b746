#pragma once

#include "presentation/kit/picker_field.h"

#include <QTime>

// The time field of the reminder editor and the appointment dialog: its label above the hour and
// minute in the interface's time format with a clock icon. A tap opens a time picker (a TimeEdit,
// typed or stepped with the arrows) on the time shown, just under the field; OK or Enter takes the
// time the picker shows, and one that differs is shown and reported.
class TimePickerField : public PickerField
{
    Q_OBJECT
public:
    TimePickerField(const QString& label, const QTime& time, QWidget* parent = nullptr);

    QTime time() const { return m_time; }
    void setTime(const QTime& time);

signals:
    void timeChanged(const QTime& time);

protected:
    QCoro::Task<> pick() override;

private:
    QTime m_time;
};
