#pragma once

#include <QDateTime>
#include <QDialog>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <functional>

class DateField;
class QListWidget;
class QPushButton;

// The dialog of a report export: the period (from "Du" to "Au") and the columns, ticked and put
// in order by dragging them by the handle on the right. "PDF" and "Excel" run the export with
// what the dialog shows and close it when the export has finished, whether it succeeded or not;
// with no column ticked they are disabled. "Annuler" exports nothing.
class ReportExportDialog : public QDialog
{
    Q_OBJECT
public:
    enum class Format { pdf, excel };
    struct Request
    {
        Format format;
        QDateTime firstDay;
        QDateTime lastDay;
        // The ticked columns in the order shown.
        QStringList columns;
    };
    using Exporter = std::function<QCoro::Task<>(Request)>;

    // What the dialog shows when it opens: every column ticked, in the order given.
    struct Setup
    {
        QString title;
        // The line above the column list.
        QString columnsHint;
        QStringList columns;
        QDateTime firstDay;
        QDateTime lastDay;
    };

    ReportExportDialog(const Setup& setup, Exporter exporter, QWidget* parent = nullptr);

    // "PDF" or "Excel".
    static QString formatWord(Format format);

    // The columns in the order shown, and which are ticked.
    QStringList columnOrder() const;
    QStringList tickedColumns() const;
    void setTicked(const QString& column, bool ticked);
    // Moves the row taken at `from` to the drop position `to` (0 to the row count): before `to`
    // when it was above, at `to` otherwise.
    void moveColumn(int from, int to);
    QDateTime firstDay() const { return m_firstDay; }
    QDateTime lastDay() const { return m_lastDay; }

    QPushButton* pdfButton() const { return m_pdf; }
    QPushButton* excelButton() const { return m_excel; }

    // Runs the export in `format` and closes the dialog once it has finished.
    void exportAs(Format format);

private:
    void _refreshButtons();

    QDateTime m_firstDay;
    QDateTime m_lastDay;
    Exporter m_exporter;
    DateField* m_from;
    DateField* m_to;
    QListWidget* m_columns;
    QPushButton* m_pdf;
    QPushButton* m_excel;
};
