#include "presentation/widgets/left_sidebar/date_picker_field.h"

#include "data/services/detached_task.h"
#include "utils/widgets/date_picker_dialog.h"
#include "utils/widgets/plain_text.h"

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

void DatePickerField::setRange(const QDate& first, const QDate& last)
{
    m_first = first;
    m_last = last;
}

QString DatePickerField::text() const
{
    return m_button->text();
}

QCoro::Task<> DatePickerField::_pick()
{
    const QPointer<DatePickerField> self(this);
    const QDate start = m_date;
    const std::optional<QDate> date = co_await pickDate(this, m_first, m_last, start);
    if (!self || !date || *date == self->m_date)
        co_return;
    self->setDate(*date);
    emit self->dateChanged(*date);
}
