/*
 * Keeps an allowance of messages and one of characters, both refilled with elapsed time up to
 * their burst, and stays spent once either falls below zero.
 */
#include "presentation/web/message_budget.h"

#include <algorithm>

MessageBudget::MessageBudget(Clock::time_point start)
    : m_last(start)
{ }

bool MessageBudget::take(qsizetype characters, Clock::time_point now)
{
    if (m_spent)
        return false;
    const double seconds = std::chrono::duration<double>(now - m_last).count();
    if (seconds > 0) {
        m_messages = std::min(burstMessages, m_messages + seconds * messagesPerSecond);
        m_characters = std::min(burstCharacters, m_characters + seconds * charactersPerSecond);
        m_last = now;
    }
    m_messages -= 1;
    m_characters -= double(characters);
    // Exactly zero still passes: with no time between them, 1000 empty messages are taken and the
    // 1001st is refused.
    m_spent = m_messages < 0 || m_characters < 0;
    return !m_spent;
}
