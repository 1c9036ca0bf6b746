#pragma once

#include <QCoro/QCoroTask>
#include <QDate>
#include <QString>

#include <optional>

class QCalendarWidget;
class QWidget;

// Asks for a day in a small window-modal calendar dialog over `parent`'s window, limited to
// [first, last] and opened on `start`. A double click on a day or "OK" answers it; "Cancel", or
// the window going away, answers nothing. A `title` shows as the window's title and as the heading
// inside it.
QCoro::Task<std::optional<QDate>> pickDate(
    QWidget* parent, QDate first, QDate last, QDate start, QString title = QString());

// Gives `calendar`'s weekend days a red that reads on its grid in the current look.
void showReadableWeekends(QCalendarWidget* calendar);
