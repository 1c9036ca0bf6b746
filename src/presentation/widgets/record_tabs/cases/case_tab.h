#pragma once

#include "data/models/case.h"
#include "data/providers/async_list_notifier.h"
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
// Every list and case read goes through a latest-load holder: a reply that a newer load has
// overtaken is dropped.
class CaseTab : public RecordSubTab
{
    Q_OBJECT
public:
    // Loads at once (after the first turn of the event loop); `clock` answers the current time.
    CaseTab(AppContainer* container, std::shared_ptr<const Entity> record, QString pageStorageKey,
        QWidget* parent = nullptr, std::function<QDateTime()> clock = {});

    // A record read again: the same rows are listed for it.
    void setRecord(std::shared_ptr<const Entity> record) override;

    // The label of a state (priority) key in `texts`; the key itself when it is not one.
    static QString getStateLabel(const QString& key, const S* texts);
    static QString getPriorityLabel(const QString& key, const S* texts);

    const std::shared_ptr<const Entity>& record() const { return m_record; }
    const QString& pageStorageKey() const { return m_pageStorageKey; }
    const QList<Case>& loadedCases() const { return m_loaded; }
    // The loaded cases refiltered and ordered as the list shows them.
    QList<Case> filteredCases() const;
    const std::optional<Case>& selectedCase() const { return m_selected; }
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

private:
    QCoro::Task<> _openCase(Case row);
    QCoro::Task<> _openNewCaseEditor();
    QCoro::Task<> _createCase(Case prepared, CaseHistoryEdit edit);
    QCoro::Task<> _editHistory(CaseHistory line);
    QCoro::Task<> _updateHistory(CaseHistoryEdit edit);
    QCoro::Task<> _deleteHistory(CaseHistory line);
    QCoro::Task<> _deleteCase(Case record);
    QCoro::Task<> _handleSave(Case record);
    QCoro::Task<> _showExportDialog(QList<Case> cases, bool all);
    QCoro::Task<> _handleExportPdf(QList<Case> cases, QString path);

    CaseHistory _newLine(const Case& record) const;
    void _showList();
    void _showSelected();
    void _setSelected(std::optional<Case> record);
    void _setExportRunning(bool running);
    std::optional<QString> _authorOf(const Case& record) const;
    void _start(QCoro::Task<> task, const QString& what);

    AppContainer* m_container;
    std::shared_ptr<const Entity> m_record;
    QString m_pageStorageKey;
    std::function<QDateTime()> m_clock;
    AsyncListNotifier<Case> m_listLoads;
    LatestLoadNotifier<Case> m_caseReads;
    QList<Case> m_loaded;
    std::optional<Case> m_selected;
    bool m_exportRunning = false;

    RecordListFrame* m_frame;
    QPushButton* m_exportFiltered;
    CaseDetailsColumn* m_details;
    CaseLinesPane* m_lines;
};
