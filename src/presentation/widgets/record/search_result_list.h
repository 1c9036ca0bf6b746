#pragma once

#include "presentation/kit/app_icon.h"

#include <QListWidget>

class QLineEdit;

// The framed list of a type-ahead search's results under its field: at most 200 pixels high
// (it scrolls beyond), thin lines between rows, each row an icon, a title and an optional
// second line. Hidden while it has no row. A tap on a row reports its index, as Enter in the
// field does for the current row (PickerListKeys: Down and Up move it, Escape closes the list).
class SearchResultList : public QListWidget
{
    Q_OBJECT
public:
    struct Row
    {
        QString title;
        QString subtitle;
    };

    // `field` is the search field above the list; each row shows `symbol` in the faint ink of
    // the look the list stands in.
    SearchResultList(AppIcon::Symbol symbol, QLineEdit* field, QWidget* parent = nullptr);

    void setRows(const QList<Row>& rows);

signals:
    void picked(int index);

private:
    AppIcon::Symbol m_symbol;
};
