#pragma once

#include <QByteArray>

struct ReportTable;

// A report as a workbook of one sheet "Sheet1": the column names in row 1, in bold on a grey
// fill, one row of text cells per record from row 2, an empty row and the closing line in the
// first column.
namespace ReportWorkbook {
// The xlsx file's bytes. Throws AppException when the workbook cannot be written.
QByteArray write(const ReportTable& table);
} // namespace ReportWorkbook
