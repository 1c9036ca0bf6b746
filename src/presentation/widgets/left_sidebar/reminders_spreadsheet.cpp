// The spreadsheet of the reminders export.
#include "presentation/widgets/left_sidebar/reminders_widget.h"

#include "data/services/app_exception.h"

#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

namespace {
lxw_row_t rowIndex(qsizetype row)
{
    return static_cast<lxw_row_t>(row);
}

lxw_col_t columnIndex(qsizetype column)
{
    return static_cast<lxw_col_t>(column);
}

void check(lxw_error error)
{
    // Turns the library's error code into an exception that carries its message.
    if (error != LXW_NO_ERROR)
        throw AppException(QString::fromUtf8(lxw_strerror(error)));
}
} // namespace

QByteArray RemindersWidget::_generateExcelReminders(const QList<Reminder>& reminders,
    const QStringList& columns, const ReminderExportColumns::Facts& facts)
{
    // The writer puts the workbook into a file: a private folder holds it until it is read.
    QTemporaryDir folder;
    if (!folder.isValid())
        throw AppException(QStringLiteral("Dossier temporaire indisponible"));
    // The bytes are kept in a variable because the pointer given to the library is valid only as
    // long as they are.
    const QByteArray path = QFile::encodeName(folder.filePath(QStringLiteral("rappels.xlsx")));
    lxw_workbook* workbook = workbook_new(path.constData());
    if (!workbook)
        throw AppException(QStringLiteral("Classeur impossible à créer"));
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Sheet1");
    lxw_format* heading = workbook_add_format(workbook);
    format_set_bold(heading);
    format_set_pattern(heading, LXW_PATTERN_SOLID);
    format_set_bg_color(heading, 0xEEEEEE);
    for (qsizetype c = 0; c < columns.size(); ++c)
        worksheet_write_string(
            sheet, 0, columnIndex(c), columns.at(c).toUtf8().constData(), heading);
    // Row 0 holds the headings, so reminder r goes to row r + 1.
    for (qsizetype r = 0; r < reminders.size(); ++r) {
        for (qsizetype c = 0; c < columns.size(); ++c) {
            const QByteArray text
                = ReminderExportColumns::value(reminders.at(r), columns.at(c), facts.sites)
                      .toUtf8();
            worksheet_write_string(
                sheet, rowIndex(r + 1), columnIndex(c), text.constData(), nullptr);
        }
    }
    const QByteArray line = ReminderExportColumns::generatedLine(facts).toUtf8();
    // Leaves one empty row before the line: three reminders fill rows 1 to 3, row 4 stays empty
    // and the line goes to row 5.
    worksheet_write_string(sheet, rowIndex(reminders.size() + 2), 0, line.constData(), nullptr);
    // Closing is what writes the file, so it comes before the reading; it also frees the workbook,
    // whose sheet and format must not be used afterwards.
    check(workbook_close(workbook));
    QFile file(folder.filePath(QStringLiteral("rappels.xlsx")));
    if (!file.open(QIODevice::ReadOnly))
        throw AppException(file.errorString());
    // The content is read into memory before the return, as the folder and its file are removed
    // when `folder` is destroyed.
    return file.readAll();
}
