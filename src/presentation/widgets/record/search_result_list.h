#pragma once

#include "presentation/kit/app_icon.h"

#include <QListWidget>

// The framed list of a type-ahead search's results under its field: at most 200 pixels high
// (it scrolls beyond), thin lines between rows, each row an icon, a title and an optional
// second line. Hidden while it has no row. A tap on a row reports its index.
class SearchResultList : public QListWidget
{
    Q_OBJECT
public:
    struct Row
    {
        QString title;
        QString subtitle;
    };

    // Each row shows `symbol` in the faint ink of the look the list stands in.
    SearchResultList(AppIcon::Symbol symbol, QWidget* parent = nullptr);

    void setRows(const QList<Row>& rows);

signals:
    void picked(int index);

private:
    AppIcon::Symbol m_symbol;
};
