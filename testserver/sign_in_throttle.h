#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace testserver {

// Slows the guessing of passwords. After `freeFailures` failed sign-ins in a row for one client
// code and e-mail, the next attempt must wait one second, and each further failure doubles the
// wait, up to five minutes; a success forgets the failures. Safe across worker threads.
class SignInThrottle
{
public:
    explicit SignInThrottle(int freeFailures);

    // How long `client` and `email` must still wait before trying again; zero when they may try.
    std::chrono::seconds waitBefore(const std::string& client, const std::string& email);
    void failed(const std::string& client, const std::string& email);
    void succeeded(const std::string& client, const std::string& email);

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
    std::map<std::pair<std::string, std::string>, Failures> m_failures;
};

} // namespace testserver
