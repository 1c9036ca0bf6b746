/*
 * Shows a date as button text and replaces it with the one picked in a calendar; setDate() alone
 * emits no signal.
 */
#include "presentation/widgets/left_sidebar/date_picker_field.h"

#include "presentation/kit/date_picker_dialog.h"

#include <QPointer>

DatePickerField::DatePickerField(const QString& label, const QDate& date, QWidget* parent)
    : PickerField(label, QStyle::SP_FileDialogDetailedView, parent)
{
    setDate(date);
}

void DatePickerField::setDate(const QDate& date)
{
    m_date = date;
    showText(date.toString(QStringLiteral("yyyy-MM-dd")));
}

void DatePickerField::setRange(const QDate& first, const QDate& last)
{
    m_first = first;
    m_last = last;
}

QCoro::Task<> DatePickerField::pick()
{
    const QPointer<DatePickerField> self(this);
    const QDate start = m_date;
    const std::optional<QDate> date = co_await pickDate(this, m_first, m_last, start);
    // The field may be gone after the wait. The comparison uses its present date, not start, as
    // setDate() may have run meanwhile.
    if (!self || !date || *date == self->m_date)
        co_return;
    self->setDate(*date);
    emit self->dateChanged(*date);
}
