#pragma once

#include <QByteArray>
#include <QString>

struct ReportTable;

// A report as a PDF document: A4 landscape pages with margins of 20 points, the heading, 10
// points of space, the table (its header row in bold, repeated on every page the table
// continues on), 20 points of space, a thin grey rule and the closing line in small grey italics.
namespace ReportPdf {
enum class HeadingStyle {
    // Body text with a black rule under it.
    underlined,
    // A first-level title.
    title,
};

QByteArray write(const QString& heading, HeadingStyle style, const ReportTable& table);
} // namespace ReportPdf
