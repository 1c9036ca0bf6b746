#pragma once

#include "data/models/json.h"
#include "data/models/response.h"
#include "data/services/request_failure.h"
#include "data/services/write_action.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class ApiService;

// The save of one row by an editor, through the generic save (ApiService::saveMap) under the
// editor's write action: a row that an attempt created while its reply was lost is found again
// by sending that attempt again (write_action.h), and the row built for the next attempt carries
// its id, so that the correction updates it rather than storing a second row.
namespace RowWrite {

struct Result
{
    WriteAction::Outcome outcome;
    // The reply of the last attempt sent (a failed one as the generic save answers it).
    Response reply;
    // Why the last attempt did not succeed; none when it did.
    std::optional<RequestFailure> failure;
    // The action is left unconfirmed: what it sent may be stored, whatever the last attempt met
    // (a refused session included).
    bool unconfirmed = false;

    bool saved() const { return outcome.end == WriteAction::End::confirmed; }
    // What to tell the user: a refused session as such (it locks the window), else an
    // unconfirmed action as unconfirmed, else the failure; none after a success.
    std::optional<RequestFailure> toTell() const;
};

// Builds the row to send; `storedId` is the id of the row that an earlier unconfirmed attempt
// stored, which the row must carry when it has none of its own (withId).
using BuildRow = std::function<Json(std::optional<int> storedId)>;

// Saves the row that `build` makes to `table` for `tenant` under `action`. Never throws: a
// failure that the generic save throws (a refused session) is answered in the result.
QCoro::Task<Result> save(
    ApiService* api, WriteAction action, QString table, int tenant, BuildRow build);

// What to tell of an action that did not end confirmed: a refused session as such (it locks
// the window), else an unconfirmed action as unconfirmed, else the last attempt's `failure`.
// Every editor's save that ends short tells it this way.
RequestFailure failureToTell(const WriteAction::Outcome& outcome,
    const std::optional<RequestFailure>& failure, bool unconfirmed);

// `row` with the id `storedId` when it has none of its own (absent, 0 or "0").
Json withId(Json row, std::optional<int> storedId);

} // namespace RowWrite
