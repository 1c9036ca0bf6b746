#pragma once

#include "data/models/case.h"
#include "data/providers/case_list_holder.h"
#include "presentation/widgets/record_tabs/cases/case_history_editor_dialog.h"
#include "presentation/widgets/shared/record_sub_tab.h"

#include <QDateTime>
#include <QList>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class AppContainer;
class CaseDetailsColumn;
class CaseLinesPane;
class QPushButton;
class RecordListFrame;
class S;

// The notes sub-tab ("NOTES") of a contact, company or product: the record's cases of a date
// window in the list at the left with the details of the selected one under it, the selected
// case's lines at the right. It creates a case with its first line, adds, edits and deletes
// lines through the note editor, deactivates and reactivates cases, and exports one case or the
// listed ones to PDF. It lives as long as the record's tab; nothing of it is stored.
//
// The cases and the one selected are held by a record list holder, whose loads and case reads
// drop a reply that a newer one has overtaken; the tab renders what it holds.
class CaseTab : public RecordSubTab
{
    Q_OBJECT
public:
    // Loads at once (after the first turn of the event loop); `clock` answers the current time.
    CaseTab(AppContainer* container, std::shared_ptr<const Entity> record, QString pageStorageKey,
        QWidget* parent = nullptr, std::function<QDateTime()> clock = {});

    // The label of a state (priority) key in `texts`; the key itself when it is not one.
    static QString getStateLabel(const QString& key, const S* texts);
    static QString getPriorityLabel(const QString& key, const S* texts);

    const QList<Case>& loadedCases() const { return m_list.loaded(); }
    // The loaded cases refiltered and ordered as the list shows them.
    QList<Case> filteredCases() const;
    const std::optional<Case>& selectedCase() const { return m_list.selected(); }
    bool exportRunning() const { return m_exportRunning; }

    // Loads the list again; completes once its answer is applied or dropped.
    QCoro::Task<> loadCases();

    RecordListFrame* frame() const { return m_frame; }
    CaseDetailsColumn* detailsColumn() const { return m_details; }
    CaseLinesPane* linesPane() const { return m_lines; }
    QPushButton* exportFilteredButton() const { return m_exportFiltered; }

signals:
    // A list load was applied.
    void casesLoaded();
    // The selected case was replaced (opened, read again, saved).
    void selectionChanged();
    // A creation, a line save or deletion, a case save or an export has ended.
    void operationFinished();

protected:
    // Lists the rows of the record that replaced the tab's.
    void recordReplaced() override;

private:
    QCoro::Task<> _openCase(Case row);
    void _openNewCaseEditor();
    // Each answers whether the server took what the note editor holds; a failure is told
    // through the failure reporter and the editor stays open.
    QCoro::Task<bool> _createCase(Case prepared, CaseHistoryEdit edit, WriteAction write,
        std::shared_ptr<CaseNoteWrite::Stored> stored);
    void _editHistory(const CaseHistory& line);
    QCoro::Task<bool> _updateHistory(
        CaseHistoryEdit edit, WriteAction write, std::shared_ptr<CaseNoteWrite::Stored> stored);
    void _deleteHistory(const CaseHistory& line);
    void _deleteCase(const Case& record);
    void _handleSave(Case record);
    void _showExportDialog(const QList<Case>& cases, bool all);
    // Writes `cases` to the PDF at `path`, their lines read first when `readLines`; the deleted
    // lines are printed only while the inactive items are shown. A failed read writes nothing.
    void _handleExportPdf(QList<Case> cases, const QString& path, bool readLines);
    void _writeExport(QList<Case> cases, const QString& path);

    CaseHistory _newLine(const Case& record) const;
    void _showList();
    void _showSelected();
    void _setExportRunning(bool running);
    std::optional<QString> _authorOf(const Case& record) const;
    void _start(QCoro::Task<> task, const QString& what);

    AppContainer* m_container;
    std::function<QDateTime()> m_clock;
    // The cases of the record, the one selected, and their saves.
    CaseListHolder m_list;
    bool m_exportRunning = false;

    RecordListFrame* m_frame;
    QPushButton* m_exportFiltered;
    CaseDetailsColumn* m_details;
    CaseLinesPane* m_lines;
};
