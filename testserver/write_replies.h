#pragma once

#include "kept_reply.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace testserver {

class RowStore;

// The reason given (422) for a key already kept for another request.
inline constexpr const char* keyReusedReason
    = "Clé d'idempotence déjà utilisée pour une autre requête";

// The writes that carried an "Idempotency-Key", per tenant and key, so that a write sent again
// (the client's network layer replaying a request whose connection closed before the reply, or
// the user's retry) writes nothing and is answered from the rows the first one wrote. A key is
// kept with the fingerprint of its request (requestFingerprint), by which a repeat is told from
// another request under the same key, and with the first reply as a KeptReply (status and row
// ids, never bodies). One tenant's keys never answer another's.
// Keys are kept in the server's database, in the write's own transaction: find() and keep() are
// called inside the write's RowStore::atomically(), so that the check, the write and the key are
// one unit, a rolled back write keeps no key, two requests under one key never both write, and
// the keys survive a restart on the same database. A key is kept for `lifetime` (24 hours unless
// given) after its write; the expired ones are removed as new ones are kept.
class WriteReplies
{
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    struct Kept
    {
        std::string fingerprint;
        KeptReply reply;
    };

    explicit WriteReplies(RowStore& store, std::chrono::seconds lifetime = std::chrono::hours(24));

    // What is kept under `key` in `tenant`, if it is younger than the lifetime.
    std::optional<Kept> find(std::int64_t tenant, const std::string& key);
    // Keeps `kept` under `key` in `tenant`, and removes the keys past their lifetime.
    void keep(std::int64_t tenant, const std::string& key, const Kept& kept);

    // The clock by which keys age; the system's until a test sets another. Safe across threads.
    void setClock(Clock clock);

private:
    std::int64_t _now() const;

    RowStore& m_store;
    std::chrono::seconds m_lifetime;
    mutable std::mutex m_clockMutex;
    Clock m_clock = [] { return std::chrono::system_clock::now(); };
};

} // namespace testserver
