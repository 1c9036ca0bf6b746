/*
 * Shows a time on a button and lets the user pick another in a dialog. m_time is the value and the
 * button's text its display; setTime writes both and emits nothing. timeChanged comes from _pick
 * alone, after a confirmed and different choice. _pick waits for the dialog, so it tests that the
 * field and the editor still exist before using them.
 */
#include "presentation/widgets/left_sidebar/time_picker_field.h"

#include "data/services/detached_task.h"
#include "utils/widgets/dialog_outcome.h"
#include "utils/widgets/plain_text.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTimeEdit>
#include <QVBoxLayout>

TimePickerField::TimePickerField(const QString& label, const QTime& time, QWidget* parent)
    : QWidget(parent)
    , m_button(new QPushButton(this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(plainTextLabel(label, this));
    m_button->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    column->addWidget(m_button);
    setTime(time);
    connect(m_button, &QPushButton::clicked, this,
        [this] { runDetached(_pick(), QStringLiteral("TimePickerField::pick")); });
}

void TimePickerField::setTime(const QTime& time)
{
    m_time = time;
    m_button->setText(QLocale().toString(time, QLocale::ShortFormat));
}

QString TimePickerField::text() const
{
    return m_button->text();
}

QCoro::Task<> TimePickerField::_pick()
{
    const QPointer<TimePickerField> self(this);
    auto* dialog = new QDialog(window());
    auto* layout = new QVBoxLayout(dialog);
    auto* editor = new QTimeEdit(m_time, dialog);
    editor->setDisplayFormat(QStringLiteral("HH:mm"));
    layout->addWidget(editor);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    const QPointer<QTimeEdit> picked(editor);
    const int result = co_await openAndAwaitResult(dialog);
    if (!self || result != QDialog::Accepted || !picked)
        co_return;
    const QTime time = picked->time();
    // Only hour and minute are compared, as the editor shows no seconds: a field at 10:15:42
    // confirmed at 10:15 keeps its 42 seconds and reports nothing.
    if (time.hour() == self->m_time.hour() && time.minute() == self->m_time.minute())
        co_return;
    // Stored before the signal, so a slot that calls time() reads the new value.
    self->setTime(time);
    emit self->timeChanged(time);
}
