/*
 * Sends a case's row, when there is one, and then a line's row, as two requests under one write
 * action. save() hands the action a function that makes an attempt; each run of that attempt goes
 * through sendNote, which calls saveNoteRow once a row. The runs share the stored ids, the
 * attempt's progress and the Result in which failures are noted, and save() copies that Result out
 * once the action has ended.
 */
#include "data/providers/case_note_write.h"

#include "data/models/response.h"
#include "data/models/save_reply_id.h"
#include "data/providers/row_write.h"
#include "data/services/api_service.h"

#include <QPointer>

#include <nlohmann/json.hpp>

namespace {

const QString noteCaseTable = QStringLiteral("public.case");
const QString noteLineTable = QStringLiteral("public.case_history");

// The rows of one attempt, built once: every run of the attempt sends the same.
struct NoteRows
{
    std::optional<Json> caseRow;
    Json lineRow;
};

// How far the runs of one attempt went: a case confirmed once is not sent again.
struct NoteProgress
{
    // Kept apart from Stored::caseId, which may be set by an earlier attempt while this one still
    // has its case row to send.
    bool caseStored = false;
};

// How the save of one row ended.
struct NoteRowEnd
{
    WriteAction::End end = WriteAction::End::refused;
    std::optional<int> id;
};

QCoro::Task<NoteRowEnd> saveNoteRow(QPointer<ApiService> api, Json row, int tenant, QString table,
    WriteKey key, std::shared_ptr<CaseNoteWrite::Result> last)
{
    // Checked for each row, since the service can be destroyed while the case's reply is awaited;
    // the pointer is then null.
    if (!api) {
        last->failure = RequestFailure::fromText(QStringLiteral("server access gone"));
        co_return NoteRowEnd {};
    }
    Response reply;
    try {
        reply = co_await api->saveMap(std::move(row), tenant, std::move(table), std::move(key));
    } catch (const std::exception& error) {
        // A refused session is thrown.
        last->failure = RequestFailure::fromException(error);
        co_return NoteRowEnd { WriteAction::endOf(*last->failure), std::nullopt };
    }
    const WriteAction::Outcome outcome = WriteAction::outcomeOf(reply);
    // A confirmed row wipes the failure that an earlier run noted, so that it is not told after a
    // success.
    if (outcome.end == WriteAction::End::confirmed)
        last->failure.reset();
    else
        last->failure = RequestFailure::fromResponse(reply);
    co_return NoteRowEnd { outcome.end, outcome.storedId };
}

QCoro::Task<WriteAction::Outcome> sendNote(QPointer<ApiService> api, int tenant, NoteRows rows,
    std::shared_ptr<CaseNoteWrite::Stored> stored, std::shared_ptr<NoteProgress> progress,
    std::shared_ptr<CaseNoteWrite::Result> last, WriteKey key)
{
    // A rerun writes to the same Result, so the flags of the run before are cleared first.
    last->caseWithoutId = false;
    last->caseFailed = false;
    if (rows.caseRow && !progress->caseStored) {
        const NoteRowEnd saved = co_await saveNoteRow(
            api, *rows.caseRow, tenant, noteCaseTable, key.part(QStringLiteral("case")), last);
        if (saved.end != WriteAction::End::confirmed) {
            last->caseFailed = true;
            co_return WriteAction::Outcome { saved.end, std::nullopt };
        }
        progress->caseStored = true;
        // A reply without an id leaves a known one in place: with caseId 12 from an earlier save,
        // the line still goes to case 12.
        if (saved.id)
            stored->caseId = saved.id;
    }
    Json line = rows.lineRow;
    if (rows.caseRow) {
        if (!stored->caseId) {
            // The end is confirmed because the case is stored; this flag alone makes saved()
            // answer false.
            last->caseWithoutId = true;
            co_return WriteAction::Outcome { WriteAction::End::confirmed, std::nullopt };
        }
        // The line's row was built before the case was sent, so a new case's id is only known
        // here: a reply with id 42 sets id_case to 42.
        line["id_case"] = *stored->caseId;
    }
    const NoteRowEnd saved = co_await saveNoteRow(
        api, std::move(line), tenant, noteLineTable, key.part(QStringLiteral("line")), last);
    if (saved.end == WriteAction::End::confirmed && saved.id)
        stored->lineId = saved.id;
    co_return WriteAction::Outcome { saved.end, saved.id };
}

} // namespace

namespace CaseNoteWrite {

QCoro::Task<Result> save(
    ApiService* api, WriteAction action, int tenant, std::shared_ptr<Stored> stored, Rows build)
{
    auto last = std::make_shared<Result>();
    QPointer<ApiService> service(api);
    // Made before the await: a lambda made inside an awaited call is destroyed twice by the
    // compiler we build with.
    const WriteAction::MakeAttempt make
        = [service, tenant, stored, build, last](std::optional<int>) -> WriteAction::Attempt {
        // Built once: every run of the attempt sends the same rows.
        NoteRows rows { std::nullopt, build.lineRow(*stored) };
        if (build.caseRow)
            rows.caseRow = build.caseRow(*stored);
        // New for each attempt, shared by its runs: a rerun skips a confirmed case, while the next
        // attempt sends its own case row.
        auto progress = std::make_shared<NoteProgress>();
        return [service, tenant, rows, stored, progress, last](WriteKey key) {
            return sendNote(service, tenant, rows, stored, progress, last, std::move(key));
        };
    };
    const WriteAction::Outcome outcome = co_await action.send(make);
    Result result = *last;
    result.outcome = outcome;
    result.unconfirmed = action.isUnconfirmed();
    if (outcome.end == WriteAction::End::confirmed)
        result.failure.reset();
    co_return result;
}

std::optional<RequestFailure> Result::toTell() const
{
    if (saved())
        return std::nullopt;
    // Tested first because a case stored without an id ends as confirmed with no failure noted.
    if (caseWithoutId)
        return RequestFailure::fromText(QStringLiteral("case stored without an id"));
    return RowWrite::failureToTell(outcome, failure, unconfirmed);
}

} // namespace CaseNoteWrite
