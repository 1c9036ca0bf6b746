#pragma once

#include "presentation/widgets/record/section_frame.h"
#include "presentation/widgets/record/sub_record_row_data.h"

#include <QList>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;
class SubRecordRow;

// A card that lists one kind of sub-record of a record (companies, relations, addresses,
// communications, extra information, product lines): the rows that the general tab's rule lets
// through, in list order, or "Aucune donnée" when the list is absent or no row is let through.
// The header ends with the optional extra control and the "+" button ("Ajouter").
class SectionListCard : public SectionFrame
{
    Q_OBJECT
public:
    SectionListCard(const QString& title, const QIcon& icon, QWidget* parent = nullptr);

    // Run by "+"; without an action the button shows disabled.
    void setAddAction(std::function<void()> action);
    // Placed before "+"; owned by the card.
    void setExtraAction(QWidget* control);
    // Replaces the rows.
    void setRows(const std::optional<QList<SubRecordRowData>>& rows, const SubRecordRowRule& rule);

    QList<SubRecordRow*> rows() const;
    bool isEmptyTextShown() const;
    QPushButton* addButton() const { return m_add; }

private:
    QPushButton* m_add;
    std::function<void()> m_addAction;
    QWidget* m_rowsHolder;
    QVBoxLayout* m_rowsLayout;
    QLabel* m_empty;
};
