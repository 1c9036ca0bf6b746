#pragma once

#include "data/models/case.h"
#include "data/models/case_history_edit.h"
#include "data/providers/case_note_write.h"
#include "data/providers/record_list_filter.h"
#include "data/providers/record_list_holder.h"
#include "data/services/request_failure.h"
#include "data/services/write_action.h"

#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

// The cases of a record's notes tab (see RecordListHolder), and what opening a case, creating
// one, saving or deleting one of its lines does. Each failure is told through the container's
// failure reporter, each success by a toast once the server has confirmed it.
class CaseListHolder : public RecordListHolder<Case>
{
    Q_OBJECT
public:
    // The cases of an export, with their lines, or why their lines could not be read.
    struct ExportCases
    {
        QList<Case> cases;
        std::optional<RequestFailure> failure;
    };

    // Lists the cases that `setup` and the filter's window and switch say; `clock` answers the
    // current time.
    CaseListHolder(AppContainer* container, RecordListSetup setup,
        std::function<QDateTime()> clock = {}, QObject* parent = nullptr);

    // The record, window and switch of the list.
    RecordListFilter* listFilter() { return &m_listFilter; }

    // Reads `row` with its lines and selects it as selectRead does.
    QCoro::Task<bool> open(Case row);
    // Stores `prepared` with what the note editor holds, then its first line, under the editor's
    // `action` (case_note_write.h); `stored` keeps the ids that its saves stored, so that the
    // next save updates them rather than storing them anew. Once stored, the cases are loaded
    // again and the new one opened. Answers whether both were saved. A save that the server did
    // not confirm is told once the cases (or the selected case) are read again.
    QCoro::Task<bool> create(Case prepared, CaseHistoryEdit edit, WriteAction action,
        std::shared_ptr<CaseNoteWrite::Stored> stored);
    // Saves the selected case when the editor changed its title, state or priority, then the
    // line, under the editor's `action` as create does; opens the case again once both are
    // saved. Answers whether both were saved.
    QCoro::Task<bool> updateLine(
        CaseHistoryEdit edit, WriteAction action, std::shared_ptr<CaseNoteWrite::Stored> stored);
    // Deactivates `line`; opens the selected case again once saved.
    QCoro::Task<> deleteLine(CaseHistory line, WriteKey key);
    // `cases` with their lines as the server holds them.
    QCoro::Task<ExportCases> withLinesRead(QList<Case> cases);

signals:
    // A creation, a line save or a line deletion has ended, its overlay lowered.
    void operationFinished();

private:
    AppContainer* m_container;
    RecordListFilter m_listFilter;
};
