/*
 * Shows a time as text and lets the user change it in a dialog run as a coroutine. pick() suspends
 * while the dialog is open, so whatever it touches afterwards is held by guarded pointers and
 * checked first. Only a confirmed, different time is stored and then reported.
 */
#include "presentation/kit/time_picker_field.h"

#include "presentation/kit/app_icon.h"
#include "presentation/kit/dialog_outcome.h"
#include "presentation/kit/popup_placement.h"
#include "presentation/kit/time_edit.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

TimePickerField::TimePickerField(const QString& label, const QTime& time, QWidget* parent)
    : PickerField(label, {}, parent)
{
    button()->setIcon(
        AppIcon::icon(AppIcon::Glyph::schedule, palette().color(QPalette::ButtonText), 18));
    setTime(time);
}

void TimePickerField::setTime(const QTime& time)
{
    // Emits nothing: timeChanged() comes from pick() alone, so setting the time from code does not
    // report back.
    m_time = time;
    showText(QLocale().toString(time, QLocale::ShortFormat));
}

QCoro::Task<> TimePickerField::pick()
{
    const QPointer<TimePickerField> self(this);
    // The dialog belongs to the window, not to this field, so the field may be destroyed while it
    // is open.
    auto* dialog = new QDialog(window());
    auto* layout = new QVBoxLayout(dialog);
    auto* editor = new TimeEdit(m_time, dialog);
    layout->addWidget(editor);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    // The picker opens under the field, where the eye already is, and covers none of the
    // fields above it.
    PopupPlacement::place(dialog, button());
    const QPointer<TimeEdit> picked(editor);
    const int result = co_await openAndAwaitResult(dialog);
    if (!self || result != QDialog::Accepted || !picked)
        co_return;
    // OK or Enter takes the time as shown, even one still being typed.
    const QTime time = picked->shownTime();
    // Seconds do not count: 09:30:20 against 09:30:00 is no change.
    if (time.hour() == self->m_time.hour() && time.minute() == self->m_time.minute())
        co_return;
    // Stored before the signal, so that a listener calling time() reads the new value.
    self->setTime(time);
    emit self->timeChanged(time);
}
