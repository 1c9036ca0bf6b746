#pragma once

#include "data/models/document.h"
#include "data/models/document_source.h"
#include "data/platform/dialog_presenter.h"
#include "data/platform/file_picker.h"
#include "data/providers/async_list_notifier.h"
#include "data/providers/document_list_holder.h"
#include "data/services/write_action.h"
#include "presentation/widgets/shared/record_sub_tab.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class AppContainer;
class DocumentDetailsColumn;
class DocumentViewer;
class QLabel;
class QToolButton;
class RecordListFrame;

// The documents sub-tab ("DOCUMENTS") of a contact, company or product: the record's documents
// of a date window in the list at the left with the details of the selected one under it, and the
// selected document at the right, shown as text, picture or PDF from its own bytes or from the
// file its path names (a web address, a file of this workstation, the document server). It adds
// a document from a picked file, whose bytes travel inside the row, and deactivates and
// reactivates documents; nothing is ever deleted.
//
// What a document holds is recognised once, when it is selected. The documents and the one
// selected are held by a record list holder; list loads and content reads drop a reply that a
// newer one has overtaken.
class DocumentTab : public RecordSubTab
{
    Q_OBJECT
public:
    // Loads at once (after the first turn of the event loop); `clock` answers the current time.
    // The document being added is typed work of the record tab `tabId`.
    DocumentTab(AppContainer* container, std::shared_ptr<const Entity> record, QString tabId,
        QString pageStorageKey, QWidget* parent = nullptr, std::function<QDateTime()> clock = {});
    ~DocumentTab() override;

    // The loaded documents refiltered and ordered as the list shows them.
    QList<Document> filteredDocuments() const;
    const std::optional<Document>& selectedDocument() const { return m_list.selected(); }

    // Loads the list again; completes once its answer is applied or dropped.
    QCoro::Task<> loadDocuments();
    // Selects a listed document, as a tap on its line does.
    void openDocument(int id);

    RecordListFrame* frame() const { return m_frame; }
    DocumentDetailsColumn* detailsColumn() const { return m_details; }
    DocumentViewer* viewer() const { return m_viewer; }
    QToolButton* printButton() const { return m_print; }
    // The save of a document being added is on its way.
    bool isAdding() const { return m_adding > 0; }

signals:
    void documentsLoaded();
    // The selected document was replaced or cleared.
    void selectionChanged();
    // The viewer has settled on the selected document (shown, or the panel).
    void documentShown();
    // An addition, a save or a state switch has ended.
    void operationFinished();

protected:
    // Lists the rows of the record that replaced the tab's.
    void recordReplaced() override;

private:
    void _openNewDocumentDialog();
    // Asks for the name, description and note of `draft` (`proposed` at first) in its dialog,
    // the typed work of the tab, then saves it under `write`. `reopened`: the dialog comes back
    // with what was typed for a save that did not end well.
    void _describeAndSave(Document draft, FormInfo proposed, WriteAction write, bool reopened);
    // Saves the document being added under its dialog's `write`; the list is read again once
    // the server has taken it or may have. A failure is told through the failure reporter, whose
    // "ROUVRIR" brings back the dialog as `typed` under the same action.
    QCoro::Task<> _saveAdded(Document document, FormInfo typed, WriteAction write);
    // Saves a state switch of `document`; loads the list again once the server has taken it,
    // else tells the failure through the failure reporter (`unsaved` names the work for a
    // refused session).
    void _saveDocument(Document document, QString unsaved);
    void _deleteDocument(const Document& document);
    // The selected document's file could not be read: the viewer says so, with a retry.
    void _showReadFailure(const QString& error, const std::optional<QString>& path);
    // A web address is fetched only when `userAsked`; until then the viewer offers to.
    QCoro::Task<> _showDocument(Document document, DocumentSource source, bool userAsked = false);
    QCoro::Task<> _printDocument();

    void _showSelected();
    void _showList();
    void _showHeader();
    void _pdfFailed(const QString& error, const QString& description);
    std::optional<QString> _authorOf(const Document& document) const;
    void _start(QCoro::Task<> task, const QString& what);

    AppContainer* m_container;
    QString m_tabId;
    std::function<QDateTime()> m_clock;
    // The saves of added documents on their way.
    int m_adding = 0;
    // The documents of the record, the one selected, and their saves.
    DocumentListHolder m_list;
    LatestLoadNotifier<QByteArray> m_contentReads;
    // The selected document as the viewer last took it, and where it is read from.
    std::optional<Document> m_viewed;
    std::optional<DocumentSource> m_source;

    RecordListFrame* m_frame;
    DocumentDetailsColumn* m_details;
    QLabel* m_title;
    QToolButton* m_print;
    DocumentViewer* m_viewer;
};
