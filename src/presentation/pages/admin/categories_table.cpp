/*
 * Builds a five-column table from a list of categories, filling each row once in the constructor.
 * Text goes into table items, while the picture, the colour dot and the buttons are widgets placed
 * over their cells. Requests from a row's buttons are sent on as the table's own signals with the
 * row's index, which is also the position in the list given at construction. The receiver must
 * therefore look the index up in that same list.
 */
#include "presentation/pages/admin/categories_table.h"

#include "config/themes/fixed_palette.h"
#include "data/providers/admin_data_rules.h"
#include "data/providers/admin_frame_rules.h"
#include "presentation/kit/app_icon.h"
#include "presentation/kit/ink_keeper.h"
#include "presentation/pages/admin/reference_actions_cell.h"
#include "presentation/pages/admin/template_card_marks.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>

namespace {
// Falls back to the folder glyph in three cases: no picture, an empty one, or bytes that Qt can't
// decode.
QWidget* categoryIconCell(const Category& row, QWidget* parent)
{
    auto* icon = new QLabel(parent);
    icon->setFixedSize(32, 32);
    QPixmap picture;
    // The order of the tests matters: the optional is checked before it is dereferenced, and
    // loadFromData fills the pixmap that the next statement scales. Scaling by expanding fills the
    // square: a 100 by 50 picture becomes 64 by 32, of which the label has room for 32 across.
    if (row.bytePhotos && !row.bytePhotos->isEmpty() && picture.loadFromData(*row.bytePhotos))
        icon->setPixmap(
            picture.scaled(32, 32, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
    else
        InkKeeper::keepGlyph(
            icon, AppIcon::Glyph::folderOpen, LookInk::readableOf(FixedPalette::grey()), 24);
    return icon;
}
} // namespace

CategoriesTable::CategoriesTable(const QList<Category>& rows, QWidget* parent)
    : QTableWidget(static_cast<int>(rows.size()), 5, parent)
{
    setHorizontalHeaderLabels({ QStringLiteral("Icône"), QStringLiteral("Nom"),
        QStringLiteral("Alias"), QStringLiteral("Couleur"), QStringLiteral("Actions") });
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(40);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    setSelectionMode(QAbstractItemView::NoSelection);
    for (int index = 0; index < rows.size(); ++index) {
        const Category& row = rows[index];
        const bool deleted = AdminDataRules::isDeletedReference(row.isDeleted);
        setCellWidget(index, 0, categoryIconCell(row, this));
        // The dashes stand for a missing name only; a name stored as empty text stays empty.
        auto* name = new QTableWidgetItem(row.name.value_or(QStringLiteral("---")));
        QFont struck = name->font();
        struck.setStrikeOut(deleted);
        name->setFont(struck);
        if (deleted)
            name->setForeground(FixedPalette::grey());
        // Enabled without the editable or selectable flag, so a double click can't open an editor
        // on the cell.
        name->setFlags(Qt::ItemIsEnabled);
        setItem(index, 1, name);
        auto* alias = new QTableWidgetItem(row.alias.value_or(QStringLiteral("---")));
        QFont italic = alias->font();
        italic.setItalic(true);
        alias->setFont(italic);
        alias->setForeground(FixedPalette::grey());
        alias->setFlags(Qt::ItemIsEnabled);
        setItem(index, 2, alias);
        setCellWidget(index, 3,
            TemplateCardMarks::dot(
                AdminFrameRules::colorOrDefault(row.color.value_or(QString()), Qt::white), this,
                16));
        auto* actions = new ReferenceActionsCell(row.idClient == 0, deleted, this);
        // The index is captured by value, because the loop variable is gone by the time a button
        // is pressed.
        connect(actions, &ReferenceActionsCell::editRequested, this,
            [this, index] { emit editRequested(index); });
        connect(actions, &ReferenceActionsCell::deleteRequested, this,
            [this, index] { emit deleteRequested(index); });
        setCellWidget(index, 4, actions);
    }
}
