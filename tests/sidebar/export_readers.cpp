/*
 * Runs command-line tools on an exported file and turns what they print into text, a map of cells
 * or a page count. The workbook functions call unzip for one archive member at a time; the cell
 * reader needs the shared string table first, because cells refer to it by index. The PDF
 * functions call pdftotext and pdfinfo. The machine that runs the tests must have these tools
 * installed.
 */
#include "export_readers.h"

#include "generous_waits.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>

namespace {
// A failure or a timeout prints a warning and no more: the caller gets whatever reached standard
// output, so a missing tool shows up as empty cells, empty text or 0 pages.
QByteArray output(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(TestWaits::receiptMs) || process.exitCode() != 0)
        qWarning("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
    return process.readAllStandardOutput();
}

// Each `si` item adds one entry, even an empty one, since an entry's position is the index the
// cells use.
QStringList sharedStrings(const QByteArray& xml)
{
    QStringList strings;
    QXmlStreamReader reader(xml);
    QString current;
    bool inItem = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("si")) {
            inItem = true;
            current.clear();
        } else if (reader.isEndElement() && reader.name() == QLatin1String("si")) {
            inItem = false;
            strings << current;
        } else if (inItem && reader.isStartElement() && reader.name() == QLatin1String("t")) {
            // An item with mixed formatting is split into several `t` pieces: "Rap" and "port"
            // join to "Rapport".
            current += reader.readElementText();
        }
    }
    return strings;
}
} // namespace

namespace ExportReaders {

QString workbookPart(const QString& workbookPath, const QString& part)
{
    return QString::fromUtf8(
        output(QStringLiteral("unzip"), { QStringLiteral("-p"), workbookPath, part }));
}

QMap<QString, QString> sheetCells(const QString& workbookPath)
{
    const QStringList strings = sharedStrings(output(QStringLiteral("unzip"),
        { QStringLiteral("-p"), workbookPath, QStringLiteral("xl/sharedStrings.xml") }));
    QXmlStreamReader reader(output(QStringLiteral("unzip"),
        { QStringLiteral("-p"), workbookPath, QStringLiteral("xl/worksheets/sheet1.xml") }));
    QMap<QString, QString> cells;
    QString reference;
    QString type;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        if (reader.name() == QLatin1String("c")) {
            reference = reader.attributes().value(QLatin1String("r")).toString();
            type = reader.attributes().value(QLatin1String("t")).toString();
            // Entered empty first, so a cell without a value is still in the map and contains()
            // tells it from an absent one.
            cells.insert(reference, QString());
        } else if (reader.name() == QLatin1String("v")) {
            // Type `s` makes the value an index: 3 means the fourth shared string, and an index
            // past the end gives an empty string.
            const QString value = reader.readElementText();
            cells.insert(
                reference, type == QLatin1String("s") ? strings.value(value.toInt()) : value);
        } else if (reader.name() == QLatin1String("t")) {
            cells.insert(reference, reader.readElementText());
        }
    }
    return cells;
}

QString pdfText(const QString& pdfPath, int first, int last)
{
    QStringList arguments { QStringLiteral("-layout") };
    if (first > 0)
        arguments << QStringLiteral("-f") << QString::number(first) << QStringLiteral("-l")
                  << QString::number(last);
    arguments << pdfPath << QStringLiteral("-");
    return QString::fromUtf8(output(QStringLiteral("pdftotext"), arguments));
}

int pdfPageCount(const QString& pdfPath)
{
    const QString info = QString::fromUtf8(output(QStringLiteral("pdfinfo"), { pdfPath }));
    const QRegularExpressionMatch pages
        = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return pages.hasMatch() ? pages.captured(1).toInt() : 0;
}

} // namespace ExportReaders
