#include "presentation/widgets/left_sidebar/date_picker_field.h"

#include "data/services/detached_task.h"
#include "utils/widgets/dialog_outcome.h"
#include "utils/widgets/plain_text.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

DatePickerField::DatePickerField(const QString& label, const QDate& date, QWidget* parent)
    : QWidget(parent)
    , m_button(new QPushButton(this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(plainTextLabel(label, this));
    m_button->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    column->addWidget(m_button);
    setDate(date);
    connect(m_button, &QPushButton::clicked, this,
        [this] { runDetached(_pick(), QStringLiteral("DatePickerField::pick")); });
}

void DatePickerField::setDate(const QDate& date)
{
    m_date = date;
    m_button->setText(date.toString(QStringLiteral("yyyy-MM-dd")));
}

QString DatePickerField::text() const
{
    return m_button->text();
}

QCoro::Task<> DatePickerField::_pick()
{
    const QPointer<DatePickerField> self(this);
    auto* dialog = new QDialog(window());
    auto* layout = new QVBoxLayout(dialog);
    auto* calendar = new QCalendarWidget(dialog);
    calendar->setDateRange(QDate(2000, 1, 1), QDate(2100, 1, 1));
    calendar->setSelectedDate(m_date);
    layout->addWidget(calendar);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    connect(calendar, &QCalendarWidget::activated, dialog, &QDialog::accept);
    const QPointer<QCalendarWidget> picked(calendar);
    const int result = co_await openAndAwaitResult(dialog);
    if (!self || result != QDialog::Accepted || !picked)
        co_return;
    const QDate date = picked->selectedDate();
    if (date == self->m_date)
        co_return;
    self->setDate(date);
    emit self->dateChanged(date);
}
