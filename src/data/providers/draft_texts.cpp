#include "data/providers/draft_texts.h"

std::optional<QString> DraftTexts::pending(const QString& key) const
{
    const auto found = m_pending.constFind(key);
    if (found == m_pending.constEnd())
        return std::nullopt;
    return *found;
}

QString DraftTexts::shown(const QString& key, const QString& stored) const
{
    return m_pending.value(key, stored);
}

void DraftTexts::type(const QString& key, const QString& text, const QString& stored)
{
    const std::optional<QString> before = pending(key);
    if (text == stored)
        m_pending.remove(key);
    else
        m_pending.insert(key, text);
    if (pending(key) != before)
        emit changed();
}

void DraftTexts::saved(const QString& key)
{
    if (m_pending.remove(key) > 0)
        emit changed();
}
