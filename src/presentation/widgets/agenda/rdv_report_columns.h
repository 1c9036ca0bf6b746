#pragma once

#include "data/models/rdv.h"
#include "presentation/widgets/shared/report_table.h"

#include <QList>
#include <QString>
#include <QStringList>

// The columns that the appointment report can write.
namespace RdvReportColumns {

// The columns in their first order; each name is both its heading and its key.
QStringList all();

// The text of `column` for `rdv`: the stored texts as they are, the times as "start - end", the
// creation day as "yyyy-MM-dd". Empty text when the value is missing (or the column unknown).
QString value(const Rdv& rdv, const QString& column);

// The report of `rdvs`, in their order, in `columns`, closed by `closingLine`.
ReportTable table(const QList<Rdv>& rdvs, const QStringList& columns, const QString& closingLine);

} // namespace RdvReportColumns
