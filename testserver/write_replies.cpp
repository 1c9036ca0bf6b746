/*
 * Turns a kept reply into JSON text stamped with whole seconds for the row store, and parses it
 * back while its age is below the lifetime.
 */
#include "write_replies.h"

#include "row_store.h"

#include <stdexcept>

namespace testserver {

WriteReplies::WriteReplies(RowStore& store, std::chrono::seconds lifetime)
    : m_store(store)
    , m_lifetime(lifetime)
{ }

std::optional<WriteReplies::Kept> WriteReplies::find(std::int64_t tenant, const std::string& key)
{
    const std::optional<RowStore::KeyedWrite> write = m_store.keyedWrite(tenant, key);
    if (!write || _now() - write->writtenAt >= m_lifetime.count())
        return std::nullopt;
    const std::optional<Json> json = readJson(write->reply);
    std::optional<KeptReply> reply = json ? KeptReply::fromJson(*json) : std::nullopt;
    // Returning nullopt here would pass for an unused key, and the caller would write a second
    // time.
    if (!reply)
        throw std::runtime_error("unreadable kept reply");
    return Kept { write->fingerprint, std::move(*reply) };
}

void WriteReplies::keep(std::int64_t tenant, const std::string& key, const Kept& kept)
{
    const std::int64_t now = _now();
    // The + 1 matches the >= in find(): with a lifetime of 86400, a row written at 100 expires at
    // 86500, where the bound is 101.
    m_store.removeKeyedWritesBefore(now - m_lifetime.count() + 1);
    m_store.keepKeyedWrite(tenant, key, { kept.fingerprint, kept.reply.toJson().dump(), now });
}

void WriteReplies::setClock(Clock clock)
{
    std::lock_guard lock(m_clockMutex);
    m_clock = std::move(clock);
}

std::int64_t WriteReplies::_now() const
{
    // Held while m_clock runs, so a clock that calls setClock() would deadlock.
    std::lock_guard lock(m_clockMutex);
    return std::chrono::duration_cast<std::chrono::seconds>(m_clock().time_since_epoch()).count();
}

} // namespace testserver
