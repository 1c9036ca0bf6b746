/*
 * Builds the whole table once, in the constructor, from the rows it is given. Each row gets four
 * text items, a colour cell and a ReferenceActionsCell. The signals of that cell are passed on
 * with the row's index, so whoever listens must look the index up in the same list, in the same
 * order. The row pointers are read during construction and not kept.
 */
#include "presentation/pages/admin/named_items_table.h"

#include "config/themes/fixed_palette.h"
#include "data/providers/admin_data_rules.h"
#include "data/providers/admin_frame_rules.h"
#include "presentation/pages/admin/reference_actions_cell.h"
#include "presentation/pages/admin/template_card_marks.h"
#include "presentation/widgets/shared/plain_text.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>

namespace {
// A missing text shows as "---", while an empty one stays blank. Grey marks both a deleted text
// and an italic one.
QTableWidgetItem* namedItemText(const std::optional<QString>& text, bool deleted, bool italic)
{
    auto* item = new QTableWidgetItem(text.value_or(QStringLiteral("---")));
    QFont font = item->font();
    font.setStrikeOut(deleted);
    font.setItalic(italic);
    item->setFont(font);
    if (deleted || italic)
        item->setForeground(FixedPalette::grey());
    // Enabled is the one flag set, so the cell can be neither selected nor edited.
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}
// These two indexes must match the order of the header labels and the six columns asked for below.
constexpr int colourColumn = 4;
constexpr int actionsColumn = 5;
} // namespace

NamedItemsTable::NamedItemsTable(const QList<const NamedReferenceItem*>& rows, QWidget* parent)
    : QTableWidget(static_cast<int>(rows.size()), 6, parent)
{
    setHorizontalHeaderLabels(
        { QStringLiteral("Français"), QStringLiteral("Anglais"), QStringLiteral("Espagnol"),
            QStringLiteral("Alias"), QStringLiteral("Couleur"), QStringLiteral("Actions") });
    verticalHeader()->hide();
    // This call sets every column, so it has to come before the two exceptions that follow or it
    // would undo them.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The colour and the buttons keep their width; the names share what is left.
    horizontalHeader()->setSectionResizeMode(colourColumn, QHeaderView::ResizeToContents);
    horizontalHeader()->setSectionResizeMode(actionsColumn, QHeaderView::ResizeToContents);
    setSelectionMode(QAbstractItemView::NoSelection);
    for (int index = 0; index < rows.size(); ++index) {
        const NamedReferenceItem& row = *rows[index];
        const bool deleted = AdminDataRules::isDeletedReference(row.isDeleted);
        setItem(index, 0, namedItemText(row.nameFr, deleted, false));
        setItem(index, 1, namedItemText(row.nameEn, deleted, false));
        setItem(index, 2, namedItemText(row.nameEs, deleted, false));
        // The alias is passed as not deleted, so it is never struck through; its italics make it
        // grey in every row.
        setItem(index, 3, namedItemText(row.alias, false, true));
        auto* colour = new QWidget(this);
        auto* line = new QHBoxLayout(colour);
        line->setContentsMargins(4, 0, 4, 0);
        // The disc falls back to white, but the label beside it shows the stored text as it is, or
        // nothing when there is none.
        QColor disc = AdminFrameRules::colorOrDefault(row.color.value_or(QString()), Qt::white);
        if (deleted)
            disc.setAlphaF(0.3f);
        line->addWidget(TemplateCardMarks::dot(disc, colour, 16));
        QLabel* text = plainTextLabel(row.color.value_or(QString()), colour);
        QFont font = text->font();
        font.setStrikeOut(deleted);
        text->setFont(font);
        line->addWidget(text, 1);
        setCellWidget(index, colourColumn, colour);
        auto* actions = new ReferenceActionsCell(row.idClient == 0, deleted, this);
        connect(actions, &ReferenceActionsCell::editRequested, this,
            [this, index] { emit editRequested(index); });
        connect(actions, &ReferenceActionsCell::deleteRequested, this,
            [this, index] { emit deleteRequested(index); });
        setCellWidget(index, actionsColumn, actions);
    }
}
