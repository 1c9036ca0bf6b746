#include "presentation/widgets/agenda/rdv_report_columns.h"

namespace RdvReportColumns {

QStringList all()
{
    return { QStringLiteral("Date"), QStringLiteral("Heure"), QStringLiteral("Nom du client"),
        QStringLiteral("Nom du professionnel"), QStringLiteral("Raison"), QStringLiteral("Site"),
        QStringLiteral("Local"), QStringLiteral("Note"), QStringLiteral("Date de création") };
}

QString value(const Rdv& rdv, const QString& column)
{
    if (column == QLatin1String("Date"))
        return rdv.dateRdv;
    if (column == QLatin1String("Heure"))
        return rdv.startTime + QStringLiteral(" - ") + rdv.endTime;
    if (column == QLatin1String("Nom du client"))
        return rdv.customerName;
    if (column == QLatin1String("Nom du professionnel"))
        return rdv.profName;
    if (column == QLatin1String("Raison"))
        return rdv.reason.value_or(QString());
    if (column == QLatin1String("Site"))
        return rdv.site.value_or(QString());
    if (column == QLatin1String("Local"))
        return rdv.local.value_or(QString());
    if (column == QLatin1String("Note"))
        return rdv.note.value_or(QString());
    // The day as the server wrote it, in the zone it was written in (as the month calendar
    // reads its dates): a UTC date is not moved to local time.
    if (column == QStringLiteral("Date de création"))
        return rdv.createDate && rdv.createDate->isValid()
            ? rdv.createDate->date().toString(Qt::ISODate)
            : QString();
    return QString();
}

ReportTable table(const QList<Rdv>& rdvs, const QStringList& columns, const QString& closingLine)
{
    return ReportTable::of(rdvs, columns, closingLine, &value);
}

} // namespace RdvReportColumns
