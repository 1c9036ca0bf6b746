#pragma once

#include "data/services/write_key.h"

#include <QPointer>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class QObject;
class RequestFailure;
class Response;

// One user action that writes (an editor's save), from its first attempt until the server has
// confirmed or refused it.
//
// Every attempt carries the action's key (write_key.h). An attempt whose outcome is unknown (sent,
// and then no reply, a deadline, or a gateway's 502, 503 or 504) is kept: before anything else is
// sent for the action, it is sent again exactly as it was, under the same key, so that the server
// answers what it stored for it (or stores it now), and the id of the row it stored is handed to
// the next attempt, built only then, which updates that row instead of creating a second one. So
// a retry stores nothing twice, whatever the user corrected in between. The key is renewed once
// an attempt is confirmed or refused: the next save is another action.
//
// Copies share one action: a dialog reopened with what was typed goes on with the same key and
// the same unconfirmed attempt.
class WriteAction
{
public:
    // How one attempt ended, as its own code reads the reply.
    enum class End {
        // The server stored it.
        confirmed,
        // The server refused it: nothing was stored by it.
        refused,
        // Sent, and no reply told what became of it: stored or not.
        unconfirmed,
        // The server holds another request under the key (422): an earlier attempt of the action
        // was stored, and this program no longer knows which one.
        storedAlready,
        // The server no longer takes the session's token: nothing was stored by it.
        sessionRefused,
    };
    struct Outcome
    {
        End end = End::refused;
        // The id of the row that the attempt stored (its main row), when the reply gave one.
        std::optional<int> storedId;
    };
    // Sends one attempt of the action under `key` and reads its reply; it checks that its editor
    // still exists before it touches it (it may take the stored ids of child rows into it).
    using Attempt = std::function<QCoro::Task<Outcome>(WriteKey key)>;
    // Builds an attempt from what the editor holds now; `earlierId` is the id of the row that an
    // earlier unconfirmed attempt of the action turned out to have stored, which the new attempt
    // updates (none when there was no such attempt).
    using MakeAttempt = std::function<Attempt(std::optional<int> earlierId)>;

    // A new action of `editor`: while the editor exists, an attempt that ends unconfirmed is sent
    // once more at once, to learn what became of it.
    explicit WriteAction(QObject* editor = nullptr);

    // The key of the action's attempts.
    const WriteKey& key() const;
    // An attempt was sent and nothing has told since whether it was stored. Stays so until an
    // attempt of the action is confirmed or refused by the server (a refused session does not
    // change it).
    bool isUnconfirmed() const;

    // The action goes on for `editor` (a dialog reopened with what was typed).
    void adopt(QObject* editor);

    // Sends the attempt that `make` builds. An unconfirmed attempt is sent again first; while it
    // stays unanswered nothing else is sent and the answer is unconfirmed. Answers the outcome of
    // the last attempt sent (of the earlier one answered again when the new one ended unconfirmed
    // and was answered in turn). When the server refused the session while it was asked again
    // for an unconfirmed attempt, the answer is that refusal and the action stays unconfirmed:
    // what was sent earlier may be stored.
    QCoro::Task<Outcome> send(MakeAttempt make);
    // Sends the unconfirmed attempt again, if any, and answers its outcome (confirmed when none
    // is kept).
    QCoro::Task<Outcome> resolve();

    // The end of an attempt whose save answered `reply` (a failure of the generic save included).
    static End endOf(const Response& reply);
    // The end of an attempt that failed with `failure`.
    static End endOf(const RequestFailure& failure);
    // The outcome of a generic save that answered `reply`: its end, and the id of the row that
    // its "data" holds.
    static Outcome outcomeOf(const Response& reply);

private:
    struct State;

    // Keeps the key or renews it after `end`, and keeps `attempt` when its end is unknown.
    static void _settle(State& state, End end, const Attempt& attempt);

    std::shared_ptr<State> m_state;
};
