// The two files of the reminders export.
#include "presentation/widgets/left_sidebar/reminders_widget.h"

#include "presentation/widgets/shared/report_pdf.h"
#include "presentation/widgets/shared/report_workbook.h"
#include "utils/helper.h"

// The two days serve only the title, as in "Liste des Rappels du 2024-04-03 au 2024-07-02"; the
// reminders are written as given, without being filtered by them.
QByteArray RemindersWidget::_generatePdfReminders(const QDateTime& firstDay,
    const QDateTime& lastDay, const QList<Reminder>& reminders, const QStringList& columns,
    const ReminderExportColumns::Facts& facts)
{
    return ReportPdf::write(QStringLiteral("Liste des Rappels du ")
            + Helper::getStringFromDatetime(firstDay) + QStringLiteral(" au ")
            + Helper::getStringFromDatetime(lastDay),
        ReportPdf::HeadingStyle::underlined,
        ReminderExportColumns::table(reminders, columns, facts));
}

// Built from the same table as the PDF, so both have the same columns and cell texts.
QByteArray RemindersWidget::_generateExcelReminders(const QList<Reminder>& reminders,
    const QStringList& columns, const ReminderExportColumns::Facts& facts)
{
    return ReportWorkbook::write(ReminderExportColumns::table(reminders, columns, facts));
}
