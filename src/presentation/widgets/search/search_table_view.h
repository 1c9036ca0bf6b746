#pragma once

#include "data/models/entity.h"

#include <QTableView>

#include <memory>

class SearchTableModel;

// One table of the search panel: no check-box column, single-line cells cut with an ellipsis,
// the row under the pointer lightly highlighted. A single click does nothing; a double click
// asks to open the row's record and a right click asks for its menu at the pointer. From the
// keyboard, Tab reaches the table with its first row current (shown selected), the arrows move
// the current row and Enter opens it as a double click does.
class SearchTableView : public QTableView
{
    Q_OBJECT
public:
    static constexpr int headingHeight = 30;
    static constexpr int rowHeight = 40;

    explicit SearchTableView(SearchTableModel* model, QWidget* parent = nullptr);

    SearchTableModel* searchModel() const { return m_model; }
    // The row under the pointer, -1 for none.
    int hoveredRow() const { return m_hoveredRow; }

signals:
    void openRequested(std::shared_ptr<const Entity> record);
    void menuRequested(std::shared_ptr<const Entity> record, const QPoint& globalPosition);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::shared_ptr<const Entity> _recordAt(const QModelIndex& index) const;
    void _setHoveredRow(int row);

    SearchTableModel* m_model;
    int m_hoveredRow = -1;
};
