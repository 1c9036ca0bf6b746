/*
 * Keeps, per path, the steps that tests have set and a record of the calls that came in. A call
 * goes through take, which records it and picks its step; pause and awaitRelease block the calling
 * thread on one condition variable until time runs out, a release comes or interrupt is called.
 * One mutex guards all of this state, and the waits give it up while they sleep, so other threads
 * can still script, count and release.
 */
#include "fault_injector.h"

namespace testserver {

void FaultInjector::scriptNext(const std::string& path, const ScriptedCall& call, int count)
{
    std::lock_guard lock(m_mutex);
    for (int i = 0; i < count; ++i)
        m_scripts[path].push_back(call);
}

void FaultInjector::scriptEvery(const std::string& path, const ScriptedCall& call)
{
    std::lock_guard lock(m_mutex);
    m_standing[path] = call;
}

// Counts, kept calls, unused releases and row refusals stay as they are.
void FaultInjector::clearScripts(const std::string& path)
{
    std::lock_guard lock(m_mutex);
    m_scripts.erase(path);
    m_standing.erase(path);
}

std::optional<ScriptedCall> FaultInjector::take(const std::string& path, SeenCall seen)
{
    std::lock_guard lock(m_mutex);
    ++m_counts[path];
    std::deque<SeenCall>& recent = m_recentCalls[path];
    recent.push_back(std::move(seen));
    // The 17th call pushes out the first, while the count goes on to 17.
    if (recent.size() > keptCalls)
        recent.pop_front();
    auto found = m_scripts.find(path);
    // A used-up queue stays in the map, empty, so both cases lead to the standing step. After
    // scriptNext with a count of 2, the third call gets here.
    if (found == m_scripts.end() || found->second.empty()) {
        const auto standing = m_standing.find(path);
        if (standing == m_standing.end())
            return std::nullopt;
        return standing->second;
    }
    ScriptedCall next = found->second.front();
    found->second.pop_front();
    return next;
}

void FaultInjector::refuseNextRow(const RowRefusal& refusal)
{
    std::lock_guard lock(m_mutex);
    m_rowRefusals.push_back(refusal);
}

std::optional<RowRefusal> FaultInjector::takeRowRefusal(const std::string& table, const Json& row)
{
    std::lock_guard lock(m_mutex);
    for (auto refusal = m_rowRefusals.begin(); refusal != m_rowRefusals.end(); ++refusal) {
        if (refusal->table != table)
            continue;
        const auto found = row.find(refusal->key);
        if (found == row.end() || !found->is_string()
            || found->get<std::string>() != refusal->value)
            continue;
        // Copied first, because erasing destroys the element that the iterator points to. A
        // refusal for every row stays in the queue and, being found first, hides later ones that
        // match the same row.
        RowRefusal taken = *refusal;
        if (!taken.everyRow)
            m_rowRefusals.erase(refusal);
        return taken;
    }
    return std::nullopt;
}

int FaultInjector::callCount(const std::string& path) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_counts.find(path);
    return found == m_counts.end() ? 0 : found->second;
}

int FaultInjector::callCountContaining(const std::string& part) const
{
    std::lock_guard lock(m_mutex);
    int count = 0;
    for (const auto& [path, calls] : m_counts) {
        if (path.find(part) != std::string::npos)
            count += calls;
    }
    return count;
}

void FaultInjector::endDelay(const std::string& path)
{
    std::lock_guard lock(m_mutex);
    ++m_endedDelays[path];
}

int FaultInjector::endedDelays(const std::string& path) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_endedDelays.find(path);
    return found == m_endedDelays.end() ? 0 : found->second;
}

std::optional<SeenCall> FaultInjector::lastCall(const std::string& path) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_recentCalls.find(path);
    if (found == m_recentCalls.end() || found->second.empty())
        return std::nullopt;
    return found->second.back();
}

std::deque<SeenCall> FaultInjector::recentCalls(const std::string& path) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_recentCalls.find(path);
    return found == m_recentCalls.end() ? std::deque<SeenCall>() : found->second;
}

bool FaultInjector::pause(std::chrono::milliseconds delay)
{
    std::unique_lock lock(m_mutex);
    // The wait returns the flag's value, true when interrupted, hence the negation: a full pause
    // gives true.
    return !m_wake.wait_for(lock, delay, [this] { return m_interrupted; });
}

bool FaultInjector::awaitRelease(const std::string& path)
{
    std::unique_lock lock(m_mutex);
    m_wake.wait(lock, [&] { return m_interrupted || m_releases[path] > 0; });
    // A stop wins over a release that is also there, which is then left untaken.
    if (m_interrupted)
        return false;
    --m_releases[path];
    return true;
}

void FaultInjector::release(const std::string& path)
{
    {
        std::lock_guard lock(m_mutex);
        ++m_releases[path];
    }
    // Threads held on different paths, and paused ones, share this condition variable; waking just
    // one could pick a thread that has to go on waiting.
    m_wake.notify_all();
}

void FaultInjector::interrupt()
{
    {
        std::lock_guard lock(m_mutex);
        m_interrupted = true;
    }
    m_wake.notify_all();
}

} // namespace testserver
