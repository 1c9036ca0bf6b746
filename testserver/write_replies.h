#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace testserver {

// The replies of the writes that carried an "Idempotency-Key", per tenant and key, so that a
// write sent again (the client's network layer replaying a request whose connection closed
// before the reply, or the user's retry) is answered with the reply of the first one and writes
// nothing. Only a write that succeeded (2xx) is kept: a refused or failed one wrote nothing, so
// the same key sent again is handled anew. One tenant's keys never answer another's. A reply is
// kept for `lifetime` (24 hours unless given) after its write, in memory: like the sessions, the
// replies are forgotten when the server restarts. Safe across worker threads.
class WriteReplies
{
public:
    struct Reply
    {
        int status = 200;
        std::string body;
        std::string contentType;
    };

    using Clock = std::chrono::steady_clock;

    explicit WriteReplies(std::chrono::seconds lifetime = std::chrono::hours(24));

    // The reply kept for `key` in `tenant`, if it is younger than the lifetime.
    std::optional<Reply> find(std::int64_t tenant, const std::string& key);
    // Keeps `reply` as the answer to `key` in `tenant`, and lets go of the replies past their
    // lifetime.
    void remember(std::int64_t tenant, const std::string& key, Reply reply);
    // Forgets `key` in `tenant` (its write was rolled back after all).
    void forget(std::int64_t tenant, const std::string& key);

    // The clock by which replies age; steady_clock::now until a test sets another.
    void setClock(std::function<Clock::time_point()> clock);

private:
    struct Kept
    {
        Reply reply;
        Clock::time_point written;
    };

    std::mutex m_mutex;
    std::chrono::seconds m_lifetime;
    std::function<Clock::time_point()> m_clock = [] { return Clock::now(); };
    std::map<std::pair<std::int64_t, std::string>, Kept> m_replies;
};

} // namespace testserver
