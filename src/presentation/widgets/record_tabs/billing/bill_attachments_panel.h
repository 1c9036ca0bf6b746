#pragma once

#include "data/models/bill_attachment.h"

#include <QList>
#include <QWidget>

class QPushButton;
class QVBoxLayout;

// The attachments of a bill in its editor, under "DOCUMENTS JOINTS": one row per document with
// its name (clicked, it shows the document) and a delete button. "Ajouter un document" picks a
// file and appends it. A stored attachment that the user removes is kept apart, so that a save
// stores it deleted.
class BillAttachmentsPanel : public QWidget
{
    Q_OBJECT
public:
    explicit BillAttachmentsPanel(QList<BillAttachment> attachments, QWidget* parent = nullptr);

    const QList<BillAttachment>& attachments() const { return m_attachments; }
    // The stored attachments that the user removed.
    const QList<BillAttachment>& removedAttachments() const { return m_removed; }
    // Takes the attachments as a save left them (the stored ones carry their ids); the rows shown
    // stay.
    void adoptSaved(QList<BillAttachment> attachments, QList<BillAttachment> removed);

    QPushButton* addButton() const { return m_add; }
    // The rows shown: the preview button and the delete button of each.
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

    QList<BillAttachment> m_attachments;
    QList<BillAttachment> m_removed;
    QPushButton* m_add;
    QVBoxLayout* m_rows;
    QList<QPushButton*> m_previews;
    QList<QPushButton*> m_removes;
};
