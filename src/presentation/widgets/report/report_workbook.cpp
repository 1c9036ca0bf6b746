/*
 * Turns a report table into the bytes of an xlsx file with libxlsxwriter. The header takes row 0,
 * the data rows follow from row 1 and the closing line comes last. The file is complete only after
 * workbook_close, so it is read back after that call, while the temporary folder still exists.
 */
#include "presentation/widgets/report/report_workbook.h"

#include "data/services/app_exception.h"
#include "presentation/widgets/report/report_table.h"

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

// Turns a library error code into an AppException that carries the library's own text for it.
void check(lxw_error error)
{
    if (error != LXW_NO_ERROR)
        throw AppException(QString::fromUtf8(lxw_strerror(error)));
}
} // namespace

namespace ReportWorkbook {

QByteArray write(const ReportTable& table)
{
    // The writer puts the workbook into a file: a private folder holds it until it is read.
    QTemporaryDir folder;
    if (!folder.isValid())
        throw AppException(QStringLiteral("Dossier temporaire indisponible"));
    const QString name = folder.filePath(QStringLiteral("rapport.xlsx"));
    const QByteArray path = QFile::encodeName(name);
    lxw_workbook* workbook = workbook_new(path.constData());
    if (!workbook)
        throw AppException(QStringLiteral("Classeur impossible à créer"));
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Sheet1");
    lxw_format* heading = workbook_add_format(workbook);
    format_set_bold(heading);
    format_set_pattern(heading, LXW_PATTERN_SOLID);
    format_set_bg_color(heading, 0xEEEEEE);
    for (qsizetype c = 0; c < table.header.size(); ++c)
        worksheet_write_string(
            sheet, 0, columnIndex(c), table.header.at(c).toUtf8().constData(), heading);
    for (qsizetype r = 0; r < table.rows.size(); ++r) {
        const QStringList& cells = table.rows.at(r);
        for (qsizetype c = 0; c < cells.size(); ++c)
            worksheet_write_string(
                sheet, rowIndex(r + 1), columnIndex(c), cells.at(c).toUtf8().constData(), nullptr);
    }
    const QByteArray line = table.closingLine.toUtf8();
    // One row is left empty before the closing line: three data rows fill rows 1 to 3, row 4 stays
    // blank and the line lands in row 5.
    worksheet_write_string(sheet, rowIndex(table.rows.size() + 2), 0, line.constData(), nullptr);
    // Closing writes the file and frees the workbook, so the sheet and the heading format must not
    // be used past this point.
    check(workbook_close(workbook));
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        throw AppException(file.errorString());
    return file.readAll();
}

} // namespace ReportWorkbook
