/*
 * Keeps a count of failed sign-ins per account and address, and turns it into a moment before
 * which no new try is due. Nothing here blocks: the wait holds only if the caller asks waitBefore
 * ahead of a sign-in, then reports the outcome through failed or succeeded.
 */
#include "sign_in_throttle.h"

#include <algorithm>

namespace testserver {
namespace {

constexpr std::chrono::seconds longestWait = std::chrono::minutes(5);
// Failures older than this, and no longer waited for, are forgotten.
constexpr std::chrono::minutes failureMemory { 15 };

} // namespace

SignInThrottle::SignInThrottle(int freeFailures)
    : m_freeFailures(freeFailures)
{ }

std::chrono::seconds SignInThrottle::waitBefore(const Attempt& attempt)
{
    std::lock_guard lock(m_mutex);
    const auto found = m_failures.find(attempt);
    if (found == m_failures.end())
        return std::chrono::seconds(0);
    const auto left = found->second.notBefore - Clock::now();
    if (left <= Clock::duration::zero())
        return std::chrono::seconds(0);
    // Rounded up: an answer of zero would invite an attempt that is still refused.
    return std::chrono::ceil<std::chrono::seconds>(left);
}

void SignInThrottle::failed(const Attempt& attempt)
{
    std::lock_guard lock(m_mutex);
    const Clock::time_point now = Clock::now();
    // Done before the lookup, so a count last raised over 15 minutes ago starts again at 1.
    _forgetStale(now);
    Failures& failures = m_failures[attempt];
    ++failures.count;
    failures.lastFailure = now;
    // With 5 free failures, the 5th gives 1 second, the 6th 2, the 13th 256 and the 14th the cap
    // of 300. The test against 9 also keeps the shift within an int.
    const int beyond = failures.count - m_freeFailures;
    if (beyond >= 0) {
        const std::chrono::seconds wait = beyond >= 9
            ? longestWait
            : std::min<std::chrono::seconds>(std::chrono::seconds(1 << beyond), longestWait);
        failures.notBefore = now + wait;
    }
}

void SignInThrottle::succeeded(const Attempt& attempt)
{
    std::lock_guard lock(m_mutex);
    m_failures.erase(attempt);
}

void SignInThrottle::_forgetStale(Clock::time_point now)
{
    std::erase_if(m_failures, [now](const auto& entry) {
        return entry.second.notBefore <= now && now - entry.second.lastFailure > failureMemory;
    });
}

} // namespace testserver
