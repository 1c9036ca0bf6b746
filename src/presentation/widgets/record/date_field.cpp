/*
 * Shows an optional date on a button and runs the picker as a detached coroutine on a click. A
 * picked date is only emitted: the button keeps its old text until setDate() is called.
 */
#include "presentation/widgets/record/date_field.h"

#include "data/services/detached_task.h"
#include "presentation/kit/date_picker_dialog.h"
#include "presentation/kit/field_caption.h"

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
    // Kept beside the text so that _pick() can start from it without parsing the button.
    m_date = date;
    m_button->setText(date ? date->toString(QStringLiteral("yyyy-MM-dd")) : QString());
}

QString DateField::text() const
{
    return m_button->text();
}

QCoro::Task<> DateField::_pick()
{
    // The field may be destroyed while the picker is open; this pointer then becomes null, and is
    // tested before the signal is emitted.
    const QPointer<DateField> self(this);
    const QDate start = m_date.value_or(QDate(1990, 1, 1));
    const QString title = QStringLiteral("Date de naissance");
    const std::optional<QDate> date
        = co_await pickDate(this, QDate(1900, 1, 1), QDate::currentDate(), start, title);
    if (!self || !date)
        co_return;
    emit self->chosen(*date);
}
