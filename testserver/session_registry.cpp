/*
 * Issues, finds, renews and ends bearer tokens kept in one in-memory map, keyed by the token's
 * text. Signing in and renewing both end in _issue, which drops expired entries before it adds the
 * new one. The public methods take the mutex for their whole run, and the private helpers rely on
 * it being held already. Times come from the steady clock, so a change of the system's date
 * neither lengthens nor shortens a session.
 */
#include "session_registry.h"

#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace testserver {
namespace {
std::string randomToken()
{
    // The 32 bytes become 64 hex characters, high half first: 0xA7 gives "a7".
    std::array<unsigned char, 32> bytes {};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
        throw std::runtime_error("no random bytes for a token");
    static constexpr char hex[] = "0123456789abcdef";
    std::string token;
    for (unsigned char byte : bytes) {
        token += hex[byte >> 4];
        token += hex[byte & 0x0f];
    }
    return token;
}
} // namespace

SessionRegistry::SessionRegistry(
    std::chrono::seconds lifetime, std::chrono::seconds longestLifetime)
    : m_lifetime(lifetime)
    , m_longestLifetime(longestLifetime)
{ }

std::string SessionRegistry::open(std::int64_t tenant, std::int64_t userId)
{
    std::lock_guard lock(m_mutex);
    return _issue(tenant, userId, std::chrono::steady_clock::now() + m_longestLifetime);
}

std::optional<Session> SessionRegistry::find(const std::string& token)
{
    std::lock_guard lock(m_mutex);
    const auto found = m_sessions.find(token);
    if (found == m_sessions.end())
        return std::nullopt;
    if (found->second.expires <= std::chrono::steady_clock::now()) {
        m_sessions.erase(found);
        return std::nullopt;
    }
    return found->second;
}

std::optional<std::string> SessionRegistry::renew(const std::string& token)
{
    std::lock_guard lock(m_mutex);
    const auto found = m_sessions.find(token);
    if (found == m_sessions.end())
        return std::nullopt;
    // A copy, because the erase below destroys the entry.
    const Session session = found->second;
    // Erased before the expiry check, so the old token is gone whether or not a new one follows.
    m_sessions.erase(found);
    if (session.expires <= std::chrono::steady_clock::now())
        return std::nullopt;
    return _issue(session.tenant, session.userId, session.lastExpiry);
}

void SessionRegistry::endUser(std::int64_t tenant, std::int64_t userId)
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_sessions, [&](const auto& entry) {
        return entry.second.tenant == tenant && entry.second.userId == userId;
    });
}

std::size_t SessionRegistry::size() const
{
    std::lock_guard lock(m_mutex);
    return m_sessions.size();
}

std::string SessionRegistry::_issue(
    std::int64_t tenant, std::int64_t userId, std::chrono::steady_clock::time_point lastExpiry)
{
    _purgeExpired();
    std::string token = randomToken();
    // With a lifetime of 8 hours and a longest of 12, a renewal 6 hours after the sign-in gets 6
    // hours, not 8.
    const auto expires = std::min(std::chrono::steady_clock::now() + m_lifetime, lastExpiry);
    m_sessions[token] = Session { tenant, userId, expires, lastExpiry };
    return token;
}

void SessionRegistry::_purgeExpired()
{
    const auto now = std::chrono::steady_clock::now();
    std::erase_if(m_sessions, [now](const auto& entry) { return entry.second.expires <= now; });
}

} // namespace testserver
