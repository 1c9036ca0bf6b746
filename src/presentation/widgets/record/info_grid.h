#pragma once

#include <QList>
#include <QMap>
#include <QWidget>

class InfoRow;

// The read view of a general tab's card: read-only values (InfoRow) laid out in lines over a
// grid of equal columns, a thin divider before the lines that ask for one. Each value is found
// by its label.
class InfoGrid : public QWidget
{
    Q_OBJECT
public:
    struct Cell
    {
        const char* label;
        // The columns it takes.
        int span;
    };
    struct Line
    {
        QList<Cell> cells;
        bool dividerBefore;
    };

    InfoGrid(const QList<Line>& lines, int columns, QWidget* parent = nullptr);

    InfoRow* row(const QString& label) const { return m_rows.value(label); }

private:
    QMap<QString, InfoRow*> m_rows;
};
