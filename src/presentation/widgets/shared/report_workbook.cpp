/*
 * Writes a report as an xlsx file through libxlsxwriter and answers the file's bytes. write
 * obtains the library's functions from writerFunctions, which loads them on first use, then fills
 * one sheet. The file is complete only after closeWorkbook, so it is read back after that call. A
 * library that cannot be loaded, a workbook that cannot be created or closed and a file that
 * cannot be opened all reach the caller as AppException.
 */
#include "presentation/widgets/shared/report_workbook.h"

#include "data/services/app_exception.h"
#include "presentation/widgets/shared/report_table.h"
#include "utils/runtime_library.h"

#include <QFile>
#include <QTemporaryDir>

#include <optional>

#include <xlsxwriter.h>

namespace {
lxw_row_t rowIndex(qsizetype row)
{
    return static_cast<lxw_row_t>(row);
}

// libxlsxwriter holds a column in 16 unsigned bits and a row in 32, and the casts check nothing:
// column 65536 would become 0.
lxw_col_t columnIndex(qsizetype column)
{
    return static_cast<lxw_col_t>(column);
}

// The spreadsheet writer's functions, loaded with the first workbook written, so that the program
// starts without the writer (nor the libraries the writer itself needs).
struct WriterFunctions
{
    // decltype takes each pointer's type from the library's header without evaluating the
    // function's name, so calls are type-checked while the program does not link to the library.
    decltype(&workbook_new) newWorkbook = nullptr;
    decltype(&workbook_add_worksheet) addWorksheet = nullptr;
    decltype(&workbook_add_format) addFormat = nullptr;
    decltype(&workbook_close) closeWorkbook = nullptr;
    decltype(&format_set_bold) setBold = nullptr;
    decltype(&format_set_pattern) setPattern = nullptr;
    decltype(&format_set_bg_color) setBackground = nullptr;
    decltype(&worksheet_write_string) writeString = nullptr;
    decltype(&lxw_strerror) errorText = nullptr;
};

const WriterFunctions& writerFunctions()
{
    // A static local is initialised once, on the first call, even with several threads. An empty
    // result is kept as well, so later calls throw without trying to load again.
    static const std::optional<WriterFunctions> loaded
        = RuntimeLibrary::load<WriterFunctions>(QStringLiteral("xlsxwriter"),
            QStringLiteral(LXW_SOVERSION), QStringLiteral("Écriture des classeurs indisponible"),
            [](RuntimeLibrary& library, WriterFunctions& functions) {
                // A function added to WriterFunctions needs its line here too, or its pointer
                // stays null.
                library.resolve("workbook_new", functions.newWorkbook);
                library.resolve("workbook_add_worksheet", functions.addWorksheet);
                library.resolve("workbook_add_format", functions.addFormat);
                library.resolve("workbook_close", functions.closeWorkbook);
                library.resolve("format_set_bold", functions.setBold);
                library.resolve("format_set_pattern", functions.setPattern);
                library.resolve("format_set_bg_color", functions.setBackground);
                library.resolve("worksheet_write_string", functions.writeString);
                library.resolve("lxw_strerror", functions.errorText);
            });
    if (!loaded)
        throw AppException(QStringLiteral("Écriture des classeurs indisponible"));
    return *loaded;
}

void check(const WriterFunctions& writer, lxw_error error)
{
    if (error != LXW_NO_ERROR)
        throw AppException(QString::fromUtf8(writer.errorText(error)));
}
} // namespace

namespace ReportWorkbook {

QByteArray write(const ReportTable& table)
{
    // The writer puts the workbook into a file: a private folder holds it until it is read.
    QTemporaryDir folder;
    // The folder and its content are removed when `folder` goes out of scope, also when an
    // exception leaves the function.
    if (!folder.isValid())
        throw AppException(QStringLiteral("Dossier temporaire indisponible"));
    const QString name = folder.filePath(QStringLiteral("rapport.xlsx"));
    const QByteArray path = QFile::encodeName(name);
    const WriterFunctions& writer = writerFunctions();
    lxw_workbook* workbook = writer.newWorkbook(path.constData());
    if (!workbook)
        throw AppException(QStringLiteral("Classeur impossible à créer"));
    lxw_worksheet* sheet = writer.addWorksheet(workbook, "Sheet1");
    lxw_format* heading = writer.addFormat(workbook);
    writer.setBold(heading);
    writer.setPattern(heading, LXW_PATTERN_SOLID);
    writer.setBackground(heading, 0xEEEEEE);
    for (qsizetype c = 0; c < table.header.size(); ++c)
        writer.writeString(
            sheet, 0, columnIndex(c), table.header.at(c).toUtf8().constData(), heading);
    // Rows count from 0 and the header has row 0, so record 0 goes to index 1, which a spreadsheet
    // shows as row 2.
    for (qsizetype r = 0; r < table.rows.size(); ++r) {
        const QStringList& cells = table.rows.at(r);
        for (qsizetype c = 0; c < cells.size(); ++c)
            writer.writeString(
                sheet, rowIndex(r + 1), columnIndex(c), cells.at(c).toUtf8().constData(), nullptr);
    }
    const QByteArray line = table.closingLine.toUtf8();
    // With three records in indexes 1 to 3, the closing line goes to index 5 and index 4 stays
    // empty.
    writer.writeString(sheet, rowIndex(table.rows.size() + 2), 0, line.constData(), nullptr);
    // Closing writes the file and frees the workbook with its sheet and formats, so none of those
    // pointers may be used afterwards.
    check(writer, writer.closeWorkbook(workbook));
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        throw AppException(file.errorString());
    return file.readAll();
}

} // namespace ReportWorkbook
