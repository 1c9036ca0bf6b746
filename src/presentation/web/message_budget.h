#pragma once

#include <QtGlobal>

#include <chrono>

// How much one page may post to the host, counted as the posts arrive: bursts of up to
// burstMessages messages and burstCharacters characters, given back at messagesPerSecond and
// charactersPerSecond. A real form posts one message per edit (some thirty a second while a key
// is held down), one when it has loaded and one per save, of at most a few hundred thousand
// characters with its signatures; the budget is many times that. A page past it is looping: once
// spent, the budget stays spent.
class MessageBudget
{
public:
    using Clock = std::chrono::steady_clock;

    static constexpr double burstMessages = 1000;
    static constexpr double messagesPerSecond = 100;
    // Two messages at the bridge's size limit.
    static constexpr double burstCharacters = 64.0 * 1024 * 1024;
    static constexpr double charactersPerSecond = 4.0 * 1024 * 1024;

    explicit MessageBudget(Clock::time_point start = Clock::now());

    // Counts one message of `characters` posted at `now`; false when it goes past the budget,
    // and for every message after that.
    bool take(qsizetype characters, Clock::time_point now = Clock::now());
    bool spent() const { return m_spent; }

private:
    double m_messages = burstMessages;
    double m_characters = burstCharacters;
    Clock::time_point m_last;
    bool m_spent = false;
};
