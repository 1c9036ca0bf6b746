/*
 * Keeps a bill's attachments as a working list and shows them as rows built in batches. The row at
 * position i stands for attachment i, and the number of preview buttons tells how many rows exist.
 * A user's change goes through _append or _removeAttachment, which alter the list, have _render
 * rebuild the rows and then emit edited(). Scrolling or tabbing to the last row makes m_batches
 * ask _buildUpTo for more. After a save, adoptSaved swaps both lists without touching the rows.
 */
#include "presentation/widgets/record_tabs/billing/bill_attachments_panel.h"

#include "config/themes/record_look.h"
#include "data/platform/file_picker.h"
#include "data/platform/toast_host.h"
#include "data/services/app_logger.h"
#include "data/services/detached_task.h"
#include "data/services/run_for.h"
#include "presentation/kit/dialog_outcome.h"
#include "presentation/kit/lazy_batches.h"
#include "presentation/widgets/record_tabs/billing/attachment_preview_dialog.h"
#include "presentation/widgets/record_tabs/billing/bill_editor_parts.h"
#include "utils/helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Serves both as the failure callback of the pick and as a direct call when there is no picker.
// The failure's own text is left out of the toast, which shows a fixed message.
void tellPickFailed(const QString&)
{
    Helper::showToaster(ToasterColor::red, QStringLiteral("Erreur sélection fichier"));
}
} // namespace

BillAttachmentsPanel::BillAttachmentsPanel(QList<BillAttachment> attachments, QWidget* parent)
    : QWidget(parent)
    , m_attachments(std::move(attachments))
    , m_rowsHolder(new QWidget(this))
    , m_rows(new QVBoxLayout(m_rowsHolder))
    , m_batches(new LazyBatches(
          m_rowsHolder, [this] { return m_previews.size() < m_attachments.size(); }))
{
    auto* column = new QVBoxLayout(this);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(billSectionTitle(QStringLiteral("DOCUMENTS JOINTS"), this));
    m_add = billIconButton(AppIcon::Glyph::attach, QStringLiteral("Ajouter un document"), this);
    titleRow->addWidget(m_add);
    titleRow->addStretch();
    column->addLayout(titleRow);
    m_rows->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_rowsHolder);
    // Asks for one batch beyond the rows that stand: with 40 built, the target is 80.
    connect(m_batches, &LazyBatches::moreWanted, this,
        [this] { _buildUpTo(m_previews.size() + batchSize); });
    connect(m_add, &QPushButton::clicked, this, &BillAttachmentsPanel::_pickDocument);
    _render();
}

// The buttons of the standing rows hold indexes into the old list, so the new list must have the
// same attachments in the same order. No edited() is emitted, since the user changed nothing.
void BillAttachmentsPanel::adoptSaved(
    QList<BillAttachment> attachments, QList<BillAttachment> removed)
{
    m_attachments = std::move(attachments);
    m_removed = std::move(removed);
}

void BillAttachmentsPanel::_pickDocument()
{
    FilePicker* picker = FilePicker::instance();
    if (!picker) {
        AppLogger::error(QStringLiteral("Erreur sélection fichier : Aucun sélecteur de fichiers"));
        tellPickFailed(QString());
        return;
    }
    runFor(
        this, picker->pickFile(FilePicker::Kind::anyFile),
        [this](const std::optional<PickedFile>& picked) {
            if (picked && picked->problem == PickedFile::Problem::tooLarge)
                Helper::showToaster(ToasterColor::red, picked->problemText());
            // No picked file, or one without content, adds no row: _viewDocument would have
            // nothing to show for it.
            if (!picked || picked->content.isEmpty())
                return;
            BillAttachment attachment;
            attachment.name = picked->name;
            attachment.content = picked->content;
            _append(std::move(attachment));
        },
        tellPickFailed, QStringLiteral("Erreur sélection fichier"));
}

void BillAttachmentsPanel::_append(BillAttachment attachment)
{
    m_attachments.append(std::move(attachment));
    _render();
    emit edited();
}

void BillAttachmentsPanel::_viewDocument(int index)
{
    if (index < 0 || index >= m_attachments.size())
        return;
    const BillAttachment& attachment = m_attachments.at(index);
    // The row of a stored document can stand without its content, so the check is made here, at
    // the click, and not when the row is built.
    if (attachment.content.isEmpty()) {
        Helper::showToaster(ToasterColor::orange,
            QStringLiteral("Le contenu du document est vide ou inaccessible."));
        return;
    }
    // The dialog is handed to the coroutine as a parameter, not as a capture: parameters live in
    // the coroutine's frame, while the captures of this temporary lambda would be gone after the
    // first suspension.
    auto* preview = new AttachmentPreviewDialog(attachment.name, attachment.content, this);
    runDetached(
        [](QDialog* dialog) -> QCoro::Task<> { co_await openAndAwaitResult(dialog); }(preview),
        QStringLiteral("Aperçu"));
}

void BillAttachmentsPanel::_removeAttachment(int index)
{
    if (index < 0 || index >= m_attachments.size())
        return;
    // Taken out by value, because it is still needed for m_removed after it has left the list. An
    // attachment without a stored id was never saved, so it is simply forgotten.
    const BillAttachment attachment = m_attachments.takeAt(index);
    if (attachment.storedId)
        m_removed.append(attachment);
    // The rows below the removed one hold indexes that are now one too high, so they are built
    // anew rather than just dropping one row.
    _render();
    emit edited();
}

void BillAttachmentsPanel::_render()
{
    // Read before the lists are cleared, so that a rebuild brings back as many rows as the user
    // had scrolled to. With 80 of 100 rows built and one document removed, 80 of the remaining 99
    // are built again.
    const qsizetype built = m_previews.size();
    // Taking an item out of the layout hands it over to the caller, and deleting the item does not
    // delete its widget, so both are deleted.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_previews.clear();
    m_removes.clear();
    // At least one batch is asked for, so a document appended to a list of 10 gets its row at
    // once.
    _buildUpTo(std::max<qsizetype>(built, batchSize));
}

void BillAttachmentsPanel::_buildUpTo(qsizetype count)
{
    // Capped at the list's length: with 80 rows built out of 100, a request for 120 stops at 100.
    const qsizetype wanted = std::min(count, m_attachments.size());
    // Continues after the last row built, so a count already reached adds nothing.
    for (int index = static_cast<int>(m_previews.size()); index < wanted; ++index) {
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* preview = new QPushButton(
            m_attachments.at(index).name + QStringLiteral("  —  Cliquez pour prévisualiser"), row);
        preview->setFlat(true);
        preview->setStyleSheet(QStringLiteral("text-align: left"));
        QPushButton* remove = billRemoveButton(row);
        layout->addWidget(preview, 1);
        layout->addWidget(remove);
        connect(preview, &QPushButton::clicked, this, [this, index] { _viewDocument(index); });
        connect(remove, &QPushButton::clicked, this, [this, index] { _removeAttachment(index); });
        m_rows->addWidget(row);
        // A row built later still comes, for Tab, right after the row above it, in the look of
        // those built with the editor.
        applyRecordLook(row);
        if (index > 0)
            LazyBatches::chainAfter(m_removes.last(), { row });
        m_previews.append(preview);
        m_removes.append(remove);
    }
    // The last delete button marks the end of the rows built, so it moves with each batch. With no
    // rows there is none to mark.
    m_batches->setLastItem(m_removes.isEmpty() ? nullptr : m_removes.last());
}
