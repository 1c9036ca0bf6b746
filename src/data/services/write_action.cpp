#include "data/services/write_action.h"

#include "data/models/response.h"
#include "data/models/save_reply_id.h"
#include "data/services/request_failure.h"

#include <QObject>

struct WriteAction::State
{
    WriteKey key;
    // The attempt sent without a known outcome.
    Attempt unconfirmed;
    QPointer<QObject> editor;
};

WriteAction::WriteAction(QObject* editor)
    : m_state(std::make_shared<State>())
{
    m_state->editor = editor;
}

const WriteKey& WriteAction::key() const
{
    return m_state->key;
}

bool WriteAction::isUnconfirmed() const
{
    return static_cast<bool>(m_state->unconfirmed);
}

void WriteAction::adopt(QObject* editor)
{
    m_state->editor = editor;
}

void WriteAction::_settle(State& state, End end, const Attempt& attempt)
{
    switch (end) {
    case End::confirmed:
    case End::refused:
    case End::storedAlready:
        // Told by the server: the next save is another action.
        state.unconfirmed = {};
        state.key = WriteKey();
        return;
    case End::unconfirmed:
        state.unconfirmed = attempt;
        return;
    case End::sessionRefused:
        // Nothing stored by this attempt; an earlier unconfirmed one stays as it was.
        return;
    }
}

QCoro::Task<WriteAction::Outcome> WriteAction::resolve()
{
    // Held by the coroutine: the action lives on while its editor may go.
    const std::shared_ptr<State> state = m_state;
    if (!state->unconfirmed)
        co_return Outcome { End::confirmed, std::nullopt };
    const Attempt again = state->unconfirmed;
    const Outcome outcome = co_await again(state->key);
    _settle(*state, outcome.end, again);
    co_return outcome;
}

QCoro::Task<WriteAction::Outcome> WriteAction::send(MakeAttempt make)
{
    const std::shared_ptr<State> state = m_state;
    std::optional<int> earlierId;
    if (state->unconfirmed) {
        const Outcome earlier = co_await resolve();
        if (earlier.end == End::unconfirmed || earlier.end == End::sessionRefused)
            co_return Outcome { earlier.end, std::nullopt };
        if (earlier.end == End::confirmed)
            earlierId = earlier.storedId;
    }
    const Attempt attempt = make(earlierId);
    Outcome outcome = co_await attempt(state->key);
    _settle(*state, outcome.end, attempt);
    if (outcome.end == End::unconfirmed && state->editor)
        outcome = co_await resolve();
    co_return outcome;
}

WriteAction::End WriteAction::endOf(const Response& reply)
{
    return reply.success ? End::confirmed : endOf(RequestFailure::fromResponse(reply));
}

WriteAction::End WriteAction::endOf(const RequestFailure& failure)
{
    switch (failure.kind()) {
    case RequestFailure::Kind::unconfirmed:
        return End::unconfirmed;
    case RequestFailure::Kind::storedAlready:
        return End::storedAlready;
    case RequestFailure::Kind::sessionExpired:
    // Sent under the token of a session that ended meanwhile: the server took nothing of this
    // attempt, and an earlier one of the action may still be stored.
    case RequestFailure::Kind::endedSession:
        return End::sessionRefused;
    default:
        // A refusal, a server error, an unreadable reply, or a request never sent: nothing was
        // stored by it.
        return End::refused;
    }
}

WriteAction::Outcome WriteAction::outcomeOf(const Response& reply)
{
    return { endOf(reply), reply.success ? savedIdFromReply(reply.data) : std::nullopt };
}
