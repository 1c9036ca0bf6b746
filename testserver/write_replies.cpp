#include "write_replies.h"

namespace testserver {

WriteReplies::WriteReplies(std::chrono::seconds lifetime)
    : m_lifetime(lifetime)
{ }

std::optional<WriteReplies::Reply> WriteReplies::find(std::int64_t tenant, const std::string& key)
{
    std::lock_guard lock(m_mutex);
    const auto found = m_replies.find({ tenant, key });
    if (found == m_replies.end() || m_clock() - found->second.written >= m_lifetime)
        return std::nullopt;
    return found->second.reply;
}

void WriteReplies::remember(std::int64_t tenant, const std::string& key, Reply reply)
{
    std::lock_guard lock(m_mutex);
    const Clock::time_point now = m_clock();
    std::erase_if(
        m_replies, [&](const auto& entry) { return now - entry.second.written >= m_lifetime; });
    m_replies[{ tenant, key }] = Kept { std::move(reply), now };
}

void WriteReplies::forget(std::int64_t tenant, const std::string& key)
{
    std::lock_guard lock(m_mutex);
    m_replies.erase({ tenant, key });
}

void WriteReplies::setClock(std::function<Clock::time_point()> clock)
{
    std::lock_guard lock(m_mutex);
    m_clock = std::move(clock);
}

} // namespace testserver
