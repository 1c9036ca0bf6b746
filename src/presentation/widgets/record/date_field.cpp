#include "presentation/widgets/record/date_field.h"

#include "data/services/detached_task.h"
#include "presentation/widgets/record/field_caption.h"
#include "utils/widgets/dialog_outcome.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

DateField::DateField(const QString& label, QWidget* parent)
    : QWidget(parent)
    , m_button(new QPushButton(this))
{
    QVBoxLayout* layout = addCaptionedColumn(this, label);
    layout->addWidget(m_button);
    connect(m_button, &QPushButton::clicked, this,
        [this] { runDetached(_pick(), QStringLiteral("DateField::pick")); });
}

void DateField::setDate(const std::optional<QDate>& date)
{
    m_date = date;
    m_button->setText(date ? date->toString(QStringLiteral("yyyy-MM-dd")) : QString());
}

QString DateField::text() const
{
    return m_button->text();
}

QCoro::Task<> DateField::_pick()
{
    const QPointer<DateField> self(this);
    auto* dialog = new QDialog(window());
    dialog->setWindowTitle(QStringLiteral("Date de naissance"));
    auto* layout = new QVBoxLayout(dialog);
    auto* calendar = new QCalendarWidget(dialog);
    calendar->setDateRange(QDate(1900, 1, 1), QDate::currentDate());
    calendar->setSelectedDate(m_date.value_or(QDate(1990, 1, 1)));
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
    emit chosen(picked->selectedDate());
}
