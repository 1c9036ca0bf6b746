#pragma once

#include "data/models/json.h"
#include "data/services/request_failure.h"
#include "data/services/write_action.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class ApiService;

// The save of one line of a case by the note editor, with its case before it when the case is new
// or its title, state or priority changed, under the editor's write action (write_action.h). The
// case and the line go under the action's parts "case" and "line". An attempt whose reply was
// lost is sent again as it was before anything else; the ids that the attempts stored are kept,
// so that the next attempt updates the case and the line instead of storing them a second time.
namespace CaseNoteWrite {

// The ids of the case and the line that the editor's attempts stored: shared by its attempts.
struct Stored
{
    std::optional<int> caseId;
    std::optional<int> lineId;
};

// Builds a row from what the editor holds now and the ids stored so far.
using BuildRow = std::function<Json(const Stored& stored)>;

// What one attempt sends: the case's row when the case is sent (none when it is not), and the
// line's row; a line sent with its case takes the case's stored id.
struct Rows
{
    BuildRow caseRow;
    BuildRow lineRow;
};

struct Result
{
    WriteAction::Outcome outcome;
    // Why the last request did not succeed; none when it did.
    std::optional<RequestFailure> failure;
    // The action is left unconfirmed: what it sent may be stored.
    bool unconfirmed = false;
    // The case was stored, and its reply named no id: the line could not be attached.
    bool caseWithoutId = false;
    // The last request that failed was the case's.
    bool caseFailed = false;

    bool saved() const { return outcome.end == WriteAction::End::confirmed && !caseWithoutId; }
    // What to tell the user: a refused session as such, else an unconfirmed action as
    // unconfirmed, else the failure; none after a success.
    std::optional<RequestFailure> toTell() const;
};

// Saves the rows that `rows` build for `tenant` under `action`; `stored` keeps the ids across
// the editor's saves. Never throws.
QCoro::Task<Result> save(
    ApiService* api, WriteAction action, int tenant, std::shared_ptr<Stored> stored, Rows rows);

} // namespace CaseNoteWrite
