#pragma once

#include <QMap>
#include <QString>

// Reads back what the exports wrote, through the tools a user would have: the cells of the first
// sheet of a workbook by their reference ("A1") from its XML, unzipped, and the text of a PDF's
// pages in their layout.
namespace ExportReaders {
QMap<QString, QString> sheetCells(const QString& workbookPath);
// One file of the workbook's archive ("xl/styles.xml").
QString workbookPart(const QString& workbookPath, const QString& part);
// The pages from `first` to `last` (every page when 0).
QString pdfText(const QString& pdfPath, int first = 0, int last = 0);
int pdfPageCount(const QString& pdfPath);
} // namespace ExportReaders
