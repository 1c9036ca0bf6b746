#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// What a report file holds, whatever its format: the column names, one row of texts per record
// under them, and the closing line that says when and by whom it was made.
struct ReportTable
{
    QStringList header;
    QList<QStringList> rows;
    QString closingLine;

    // The table of `records`, in their order: under each of `columns`, `value(record, column)`.
    template<typename Record, typename Value>
    static ReportTable of(const QList<Record>& records, const QStringList& columns,
        const QString& closingLine, Value value)
    {
        ReportTable report { columns, {}, closingLine };
        for (const Record& record : records) {
            QStringList cells;
            for (const QString& column : columns)
                cells << value(record, column);
            report.rows.append(cells);
        }
        return report;
    }

    // "Rapport généré le <yyyy-MM-dd HH:mm:ss> par <author>".
    static QString generatedLine(const QDateTime& at, const QString& author);
};
