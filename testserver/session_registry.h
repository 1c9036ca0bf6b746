#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace testserver {

// Who a bearer token speaks for.
struct Session
{
    std::int64_t tenant = 0;
    std::int64_t userId = 0;
    std::chrono::steady_clock::time_point expires;
    // No renewal reaches past it: the sign-in's time plus the registry's longest lifetime.
    std::chrono::steady_clock::time_point lastExpiry;
};

// The bearer tokens handed out by /login, each a random text valid for a fixed time, renewable
// up to a longest lifetime counted from the sign-in. Safe to use from the server's worker
// threads.
class SessionRegistry
{
public:
    explicit SessionRegistry(std::chrono::seconds lifetime,
        std::chrono::seconds longestLifetime = std::chrono::hours(12));

    // A new random token for the user of `tenant`.
    std::string open(std::int64_t tenant, std::int64_t userId);
    // The session of a token that is known and not expired.
    std::optional<Session> find(const std::string& token);
    // A new token for the session of `token`, which stops working; none when `token` is not
    // valid. The new token ends no later than the session's longest lifetime.
    std::optional<std::string> renew(const std::string& token);
    // Ends every token of the user of `tenant`.
    void endUser(std::int64_t tenant, std::int64_t userId);
    // How many sessions are kept: expired ones are dropped whenever a token is issued.
    std::size_t size() const;

private:
    std::string _issue(
        std::int64_t tenant, std::int64_t userId, std::chrono::steady_clock::time_point lastExpiry);
    void _purgeExpired();

    std::chrono::seconds m_lifetime;
    std::chrono::seconds m_longestLifetime;
    mutable std::mutex m_mutex;
    std::map<std::string, Session> m_sessions;
};

} // namespace testserver
