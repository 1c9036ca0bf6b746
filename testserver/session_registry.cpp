#include "session_registry.h"

#include <openssl/rand.h>

#include <array>
#include <stdexcept>

namespace testserver {
namespace {
std::string randomToken()
{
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

SessionRegistry::SessionRegistry(std::chrono::seconds lifetime)
    : m_lifetime(lifetime)
{ }

std::string SessionRegistry::open(std::int64_t tenant, std::int64_t userId)
{
    std::lock_guard lock(m_mutex);
    return _issue(tenant, userId);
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
    const Session session = found->second;
    m_sessions.erase(found);
    if (session.expires <= std::chrono::steady_clock::now())
        return std::nullopt;
    return _issue(session.tenant, session.userId);
}

std::size_t SessionRegistry::size() const
{
    std::lock_guard lock(m_mutex);
    return m_sessions.size();
}

std::string SessionRegistry::_issue(std::int64_t tenant, std::int64_t userId)
{
    _purgeExpired();
    std::string token = randomToken();
    m_sessions[token] = Session { tenant, userId, std::chrono::steady_clock::now() + m_lifetime };
    return token;
}

void SessionRegistry::_purgeExpired()
{
    const auto now = std::chrono::steady_clock::now();
    std::erase_if(m_sessions, [now](const auto& entry) { return entry.second.expires <= now; });
}

} // namespace testserver
