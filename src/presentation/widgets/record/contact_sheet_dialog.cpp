/*
 * Lets the user pick and order the sections of the contact sheet. The constructor fills a list
 * widget from defaultSections and stores each section's code in its item beside the visible label,
 * so the widget itself holds both the order and the ticks. chosenSections reads them back from top
 * to bottom, and the export calls it once the dialog is accepted. moveEntry and setTicked change
 * the same items from code.
 */
#include "presentation/widgets/record/contact_sheet_dialog.h"

#include "config/themes/record_look.h"
#include "presentation/widgets/shared/plain_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The code is stored in its item under this role, so a drag moves it along with the label.
constexpr int idRole = Qt::UserRole;
} // namespace

ContactSheetDialog::ContactSheetDialog(QWidget* parent)
    : QDialog(parent)
    , m_list(new QListWidget(this))
    , m_generate(new QPushButton(QStringLiteral("Générer le PDF"), this))
{
    setWindowTitle(QStringLiteral("Exporter le dossier contact"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* content = new QWidget(this);
    content->setFixedSize(400, 450);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    QLabel* hint
        = plainTextLabel(QStringLiteral("Sélectionnez et ordonnez les informations à inclure :"));
    QFont font = hint->font();
    font.setPixelSize(13);
    hint->setFont(font);
    hint->setWordWrap(true);
    column->addWidget(hint);
    column->addSpacing(12);
    // Dragging reorders entries inside this list only; the move action takes the entry from its
    // old place instead of copying it, so no code appears twice.
    m_list->setDragDropMode(QAbstractItemView::InternalMove);
    m_list->setDefaultDropAction(Qt::MoveAction);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    for (const Section& section : defaultSections()) {
        auto* item = new QListWidgetItem(section.label, m_list);
        item->setData(idRole, section.id);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled);
        item->setCheckState(Qt::Checked);
    }
    column->addWidget(m_list, 1);
    layout->addWidget(content);

    auto* actions = new QHBoxLayout;
    actions->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("Annuler"), this);
    cancel->setFlat(true);
    actions->addWidget(cancel);
    actions->addWidget(m_generate);
    layout->addLayout(actions);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_generate, &QPushButton::clicked, this, &QDialog::accept);
    applyRecordLook(this);
}

const QList<ContactSheetDialog::Section>& ContactSheetDialog::defaultSections()
{
    // The codes must match those that addSection in contact_sheet_writer.cpp compares: an unknown
    // code adds nothing to the sheet and raises no error.
    static const QList<Section> sections {
        { QStringLiteral("photo"), QStringLiteral("Photos") },
        { QStringLiteral("general"), QStringLiteral("Information générale") },
        { QStringLiteral("emplacement"), QStringLiteral("Emplacement") },
        { QStringLiteral("items"), QStringLiteral("Produits") },
        { QStringLiteral("extra"), QStringLiteral("Extra Informations") },
        { QStringLiteral("comm"), QStringLiteral("Communications") },
        { QStringLiteral("address"), QStringLiteral("Adresses") },
        { QStringLiteral("relations"), QStringLiteral("Relations") },
        { QStringLiteral("companies"), QStringLiteral("Compagnies") },
    };
    return sections;
}

QStringList ContactSheetDialog::chosenSections() const
{
    QStringList codes;
    for (int row = 0; row < m_list->count(); ++row) {
        const QListWidgetItem* item = m_list->item(row);
        if (item->checkState() == Qt::Checked)
            codes << item->data(idRole).toString();
    }
    return codes;
}

void ContactSheetDialog::moveEntry(int from, int to)
{
    // A `from` outside the list changes nothing, whereas `to` is brought into range further down.
    if (from < 0 || from >= m_list->count())
        return;
    // A drop below the entry's own place counts the entry itself, which leaves first.
    if (from < to)
        --to;
    // The count below is read after this removal. With nine entries, moving 0 to 3 inserts at 2,
    // and moving 0 to 9 inserts at 8, the new end.
    QListWidgetItem* item = m_list->takeItem(from);
    m_list->insertItem(qBound(0, to, m_list->count()), item);
}

void ContactSheetDialog::setTicked(int row, bool ticked)
{
    // item() answers null for a row outside the list, and the call then does nothing.
    if (QListWidgetItem* item = m_list->item(row))
        item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}
