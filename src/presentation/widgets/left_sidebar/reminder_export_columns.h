#pragma once

#include "data/models/reminder.h"
#include "data/models/site.h"
#include "presentation/widgets/shared/report_table.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// The columns that the reminders export can write, and what it writes around them.
namespace ReminderExportColumns {

// The columns in their first order; each name is both its heading and its key.
QStringList all();

// The text of `column` for `reminder`: the stored texts as they are, the name of the site whose
// id is the reminder's site among `sites`, the creation day as "yyyy-MM-dd". Empty text when the
// value is missing (or the column unknown).
QString value(const Reminder& reminder, const QString& column, const QList<Site>& sites);

// What an export writes besides the reminders: the sites of the "Site" column and the
// generation line's moment and login.
struct Facts
{
    QList<Site> sites;
    QDateTime generatedAt;
    QString login;
};

// The report of `reminders` in `columns`, closed by the generation line of `facts`.
ReportTable table(const QList<Reminder>& reminders, const QStringList& columns, const Facts& facts);

} // namespace ReminderExportColumns
