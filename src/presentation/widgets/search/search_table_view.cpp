#include "presentation/widgets/search/search_table_view.h"

#include "presentation/widgets/search/search_table_model.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {
// Paints the row under the pointer with a light wash before the cell itself.
class HoverRowDelegate : public QStyledItemDelegate
{
public:
    explicit HoverRowDelegate(SearchTableView* view)
        : QStyledItemDelegate(view)
        , m_view(view)
    { }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
        const QModelIndex& index) const override
    {
        if (index.row() == m_view->hoveredRow()) {
            QColor wash = option.palette.color(QPalette::Highlight);
            wash.setAlpha(40);
            painter->fillRect(option.rect, wash);
        }
        // The current row is drawn in full while the table has the focus and in the quiet
        // selection colour otherwise (the style's part).
        QStyleOptionViewItem plain = option;
        plain.state &= ~QStyle::State_MouseOver;
        plain.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, plain, index);
    }

private:
    SearchTableView* m_view;
};
} // namespace

SearchTableView::SearchTableView(SearchTableModel* model, QWidget* parent)
    : QTableView(parent)
    , m_model(model)
{
    model->setParent(this);
    setModel(model);
    setItemDelegate(new HoverRowDelegate(this));
    // The current row shows as selected: the keyboard's place in the list.
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::StrongFocus);
    // Tab leaves the table; the arrows move between its rows.
    setTabKeyNavigation(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setShowGrid(false);
    setMouseTracking(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(rowHeight);
    horizontalHeader()->setFixedHeight(headingHeight);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    horizontalHeader()->setHighlightSections(false);
    setContextMenuPolicy(Qt::CustomContextMenu);

    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (auto record = _recordAt(index))
            emit openRequested(std::move(record));
    });
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        if (auto record = _recordAt(indexAt(position)))
            emit menuRequested(std::move(record), viewport()->mapToGlobal(position));
    });
    connect(model, &QAbstractItemModel::modelReset, this, [this] { _setHoveredRow(-1); });
}

void SearchTableView::mouseMoveEvent(QMouseEvent* event)
{
    _setHoveredRow(indexAt(event->position().toPoint()).row());
    QTableView::mouseMoveEvent(event);
}

void SearchTableView::leaveEvent(QEvent* event)
{
    _setHoveredRow(-1);
    QTableView::leaveEvent(event);
}

void SearchTableView::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    // The base class may already have made the first row current without selecting it, and an
    // unselected current row does not show.
    if (!currentIndex().isValid() && m_model->rowCount() > 0)
        setCurrentIndex(m_model->index(0, 0));
    if (currentIndex().isValid() && !selectionModel()->isRowSelected(currentIndex().row(), {}))
        selectionModel()->select(
            currentIndex(), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    viewport()->update();
}

void SearchTableView::focusOutEvent(QFocusEvent* event)
{
    QTableView::focusOutEvent(event);
    // The whole current row turns from the focus's colour to the light wash.
    viewport()->update();
}

void SearchTableView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (auto record = _recordAt(currentIndex()))
            emit openRequested(std::move(record));
        return;
    }
    QTableView::keyPressEvent(event);
}

std::shared_ptr<const Entity> SearchTableView::_recordAt(const QModelIndex& index) const
{
    if (!index.isValid())
        return nullptr;
    return m_model->recordAt(index);
}

void SearchTableView::_setHoveredRow(int row)
{
    if (row == m_hoveredRow)
        return;
    m_hoveredRow = row;
    viewport()->update();
}
