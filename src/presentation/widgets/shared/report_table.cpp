/*
 * Words the closing line of a report from the time and the author given.
 */
#include "presentation/widgets/shared/report_table.h"

#include "utils/helper.h"

QString ReportTable::generatedLine(const QDateTime& at, const QString& author)
{
    return QStringLiteral("Rapport généré le ") + Helper::getStringFromDatetimeWithtime(at)
        + QStringLiteral(" par ") + author;
}
