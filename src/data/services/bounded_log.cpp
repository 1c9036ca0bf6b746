/*
 * Keeps one counter per kind and passes a line on to AppLogger only while that counter is within
 * the quota.
 */
#include "data/services/bounded_log.h"

BoundedLog::BoundedLog(int perKind)
    : m_perKind(perKind)
{ }

void BoundedLog::info(const QString& kind, const QString& message)
{
    _log(LogLevel::info, kind, message);
}

void BoundedLog::warning(const QString& kind, const QString& message)
{
    _log(LogLevel::warning, kind, message);
}

void BoundedLog::reset()
{
    m_counts.clear();
}

void BoundedLog::_log(LogLevel level, const QString& kind, const QString& message)
{
    int& count = m_counts[kind];
    // The counter stops at m_perKind + 1: with 5, lines one to five pass, the sixth logs the
    // omission, later ones return here.
    if (count > m_perKind)
        return;
    if (++count > m_perKind)
        AppLogger::warning(QStringLiteral("Lignes « %1 » suivantes omises").arg(kind));
    else if (level == LogLevel::warning)
        AppLogger::warning(message);
    else
        AppLogger::info(message);
}
