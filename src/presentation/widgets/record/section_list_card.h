#pragma once

#include "presentation/widgets/record/section_frame.h"
#include "presentation/widgets/record/sub_record_row_data.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <optional>

class LazyBatches;
class ListFocusKeeper;
class QLabel;
class QPushButton;
class QVBoxLayout;
class SubRecordRow;

// A card that lists one kind of sub-record of a record (companies, relations, addresses,
// communications, extra information, product lines): the rows that the general tab's rule lets
// through, in list order, or "Aucune donnée" when the list is absent or no row is let through.
// The header ends with the optional extra control and the "+" button ("Ajouter").
//
// A record may hold thousands of rows: the card builds them in batches, a first one at once,
// the next as the end of those built comes within a page of the part of the tab on show, or as
// Tab reaches the last row built. The rows follow the header's "+" in the Tab order; when the row
// that holds the keyboard goes (the rows made again after a change), the keyboard goes to the row
// that takes its place.
class SectionListCard : public SectionFrame
{
    Q_OBJECT
public:
    static constexpr int batchSize = 40;

    SectionListCard(const QString& title, const QIcon& icon, QWidget* parent = nullptr);

    // Run by "+"; without an action the button shows disabled.
    void setAddAction(std::function<void()> action);
    // Placed before "+"; owned by the card.
    void setExtraAction(QWidget* control);
    // Replaces the rows. As many rows as were built are built again (a first batch at least),
    // so that what the tab shows stays in place.
    void setRows(const std::optional<QList<SubRecordRowData>>& rows, const SubRecordRowRule& rule);

    // The rows built so far, in list order.
    QList<SubRecordRow*> rows() const { return m_rows; }
    // How many rows the card lists, built or not.
    qsizetype listedCount() const { return m_listed.size(); }
    bool isEmptyTextShown() const;
    QPushButton* addButton() const { return m_add; }

private:
    void _buildUpTo(qsizetype count);

    QPushButton* m_add;
    std::function<void()> m_addAction;
    QWidget* m_rowsHolder;
    QVBoxLayout* m_rowsLayout;
    QLabel* m_empty;
    QList<SubRecordRowData> m_listed;
    QList<SubRecordRow*> m_rows;
    // The rows of each build, in a holder of their own: a holder shows once, its rows with it,
    // and the card's layout sees one item for all of them.
    QList<QWidget*> m_blocks;
    // The last control of the rows built, for Tab.
    QPointer<QWidget> m_tabTail;
    LazyBatches* m_batches;
    ListFocusKeeper* m_focusKeeper;
};
