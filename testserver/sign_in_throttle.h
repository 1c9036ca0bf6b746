#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <string>

namespace testserver {

// Slows the guessing of passwords. After `freeFailures` failed sign-ins in a row for one client
// code and e-mail from one address, the next attempt from that address must wait one second, and
// each further failure doubles the wait, up to five minutes; a success forgets the failures. Safe
// across worker threads.
class SignInThrottle
{
public:
    // Who tries to sign in: the account (client code and e-mail) and the source address.
    struct Attempt
    {
        std::string client;
        std::string email;
        std::string address;
        auto operator<=>(const Attempt&) const = default;
    };

    explicit SignInThrottle(int freeFailures);

    // How long `attempt` must still wait before trying again; zero when it may try.
    std::chrono::seconds waitBefore(const Attempt& attempt);
    void failed(const Attempt& attempt);
    void succeeded(const Attempt& attempt);

private:
    using Clock = std::chrono::steady_clock;
    struct Failures
    {
        int count = 0;
        Clock::time_point lastFailure;
        Clock::time_point notBefore;
    };

    void _forgetStale(Clock::time_point now);

    int m_freeFailures;
    std::mutex m_mutex;
    std::map<Attempt, Failures> m_failures;
};

} // namespace testserver
