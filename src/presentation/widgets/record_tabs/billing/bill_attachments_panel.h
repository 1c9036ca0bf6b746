#pragma once

#include "data/models/bill_attachment.h"

#include <QList>
#include <QWidget>

class LazyBatches;
class QPushButton;
class QVBoxLayout;

// The attachments of a bill in its editor, under "DOCUMENTS JOINTS": one row per document with
// its name (clicked, it shows the document) and a delete button. "Ajouter un document" picks a
// file and appends it. A stored attachment that the user removes is kept apart, so that a save
// stores it deleted. A bill may carry thousands of documents: their rows are built a batch at a
// time, the next as the editor is scrolled or tabbed through to the last row built.
class BillAttachmentsPanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int batchSize = 40;

    explicit BillAttachmentsPanel(QList<BillAttachment> attachments, QWidget* parent = nullptr);

    const QList<BillAttachment>& attachments() const { return m_attachments; }
    // The stored attachments that the user removed.
    const QList<BillAttachment>& removedAttachments() const { return m_removed; }
    // Takes the attachments as a save left them (the stored ones carry their ids); the rows shown
    // stay.
    void adoptSaved(QList<BillAttachment> attachments, QList<BillAttachment> removed);

    QPushButton* addButton() const { return m_add; }
    // The rows built: the preview button and the delete button of each.
    QList<QPushButton*> previewButtons() const { return m_previews; }
    QList<QPushButton*> removeButtons() const { return m_removes; }

signals:
    // The user added or removed an attachment.
    void edited();

private:
    void _pickDocument();
    void _append(BillAttachment attachment);
    // Shows attachment `index`, or says that it has no content.
    void _viewDocument(int index);
    void _removeAttachment(int index);
    void _render();
    // Builds the rows of the attachments up to `count` of them.
    void _buildUpTo(qsizetype count);

    QList<BillAttachment> m_attachments;
    QList<BillAttachment> m_removed;
    QPushButton* m_add;
    QWidget* m_rowsHolder;
    QVBoxLayout* m_rows;
    QList<QPushButton*> m_previews;
    QList<QPushButton*> m_removes;
    LazyBatches* m_batches;
};
