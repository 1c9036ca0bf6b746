/*
 * Sends one row under a write action and works out what to tell the user about it. save() gives
 * the action a factory that builds the row for a stored id, if there is one, and returns the call
 * that sends it. The calls leave their reply and failure in one shared Result, which save()
 * completes with the action's outcome and toTell() judges through failureToTell().
 */
#include "data/providers/row_write.h"

#include "data/services/api_service.h"
#include "data/services/unconfirmed_write.h"

#include <QPointer>

#include <memory>

#include <nlohmann/json.hpp>

namespace RowWrite {

QCoro::Task<Result> save(
    ApiService* api, WriteAction action, QString table, int tenant, BuildRow build)
{
    // Shared because the lambdas are copied: each copy then writes to the same Result, which is
    // read after the action ends.
    auto last = std::make_shared<Result>();
    QPointer<ApiService> service(api);
    // Made before the await: a lambda made inside an awaited call is destroyed twice by the
    // compiler we build with.
    const WriteAction::MakeAttempt make
        = [service, last, table, tenant, build](std::optional<int> storedId) {
              // Built outside the inner lambda, so calling that lambda again sends the identical
              // row.
              const Json row = build(storedId);
              return [service, last, table, tenant, row](
                         WriteKey key) -> QCoro::Task<WriteAction::Outcome> {
                  if (!service)
                      co_return WriteAction::Outcome {};
                  try {
                      last->reply = co_await service->saveMap(row, tenant, table, std::move(key));
                  } catch (const std::exception& error) {
                      // A throw brings no reply, so a failed one is put in place of what an
                      // earlier attempt may have left.
                      last->reply = Response::failure();
                      last->failure = RequestFailure::fromException(error);
                      co_return WriteAction::Outcome { WriteAction::endOf(*last->failure), {} };
                  }
                  // Drops the failure of an earlier attempt, which would otherwise outlive this
                  // reply.
                  last->failure.reset();
                  if (!last->reply.success)
                      last->failure = RequestFailure::fromResponse(last->reply);
                  co_return WriteAction::outcomeOf(last->reply);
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
    return failureToTell(outcome, failure, unconfirmed);
}

RequestFailure failureToTell(const WriteAction::Outcome& outcome,
    const std::optional<RequestFailure>& failure, bool unconfirmed)
{
    if (failure && failure->endsSession())
        return *failure;
    // The outcome can report a refused session without a recorded failure that says so; one is
    // then made from text.
    if (outcome.end == WriteAction::End::sessionRefused)
        return RequestFailure::fromText(QStringLiteral("Session expirée (401)"));
    if (unconfirmed)
        return RequestFailure::fromException(
            UnconfirmedWrite(failure ? failure->logText() : QString()));
    return failure.value_or(RequestFailure::fromText(QStringLiteral("Enregistrement refusé")));
}

Json withId(Json row, std::optional<int> storedId)
{
    if (!storedId || !row.is_object())
        return row;
    const auto id = row.find("id");
    // With a stored id of 42, a row whose id is "0", 0, null or absent gets 42, while a row with
    // id 7 keeps 7.
    const bool hasOwn = id != row.end()
        && ((id->is_number() && id->get<double>() != 0)
            || (id->is_string() && !id->get<std::string>().empty()
                && id->get<std::string>() != "0"));
    if (!hasOwn)
        row["id"] = *storedId;
    return row;
}

} // namespace RowWrite
