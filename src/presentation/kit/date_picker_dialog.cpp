/*
 * Builds a calendar dialog, suspends until it ends, and turns its result into a day or nothing.
 * The weekend colouring is a separate function, so that other calendars can use it too.
 */
#include "presentation/kit/date_picker_dialog.h"

#include "data/models/readable_ink.h"
#include "presentation/kit/dialog_heading.h"
#include "presentation/kit/dialog_outcome.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPointer>
#include <QTextCharFormat>
#include <QVBoxLayout>

// The parent is used only before the wait, to find the window, so it may go away while the
// calendar is open.
QCoro::Task<std::optional<QDate>> pickDate(
    QWidget* parent, QDate first, QDate last, QDate start, QString title)
{
    auto* dialog = new QDialog(parent->window());
    auto* layout = new QVBoxLayout(dialog);
    // The title inside too: a window manager may draw none, and "Début" and "Fin" of a period
    // would then look alike.
    if (!title.isEmpty()) {
        dialog->setWindowTitle(title);
        layout->addWidget(dialogHeading(dialog));
    }
    auto* calendar = new QCalendarWidget(dialog);
    // With the range in place first, a start day outside it is brought to the nearest bound when
    // selected.
    calendar->setDateRange(first, last);
    calendar->setSelectedDate(start);
    showReadableWeekends(calendar);
    layout->addWidget(calendar);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    QObject::connect(calendar, &QCalendarWidget::activated, dialog, &QDialog::accept);
    // An accepted dialog is deleted through deleteLater(), which leaves the calendar readable
    // after the wait; the guard covers a dialog destroyed before that.
    const QPointer<QCalendarWidget> picked(calendar);
    const int result = co_await openAndAwaitResult(dialog);
    if (result != QDialog::Accepted || !picked)
        co_return std::nullopt;
    co_return picked->selectedDate();
}

void showReadableWeekends(QCalendarWidget* calendar)
{
    // The red is worked out from the palette at the time of the call, so a calendar that outlives
    // a change of look needs another call.
    const QColor ink = ReadableInk::toward(calendar->palette().color(QPalette::Base), Qt::red);
    for (const Qt::DayOfWeek day : { Qt::Saturday, Qt::Sunday }) {
        // Starts from the day's present format, so that only its text colour changes.
        QTextCharFormat format = calendar->weekdayTextFormat(day);
        format.setForeground(ink);
        calendar->setWeekdayTextFormat(day, format);
    }
}
