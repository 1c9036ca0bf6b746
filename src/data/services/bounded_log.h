#pragma once

#include "data/models/core_export.h"
#include "data/services/app_logger.h"

#include <QHash>
#include <QString>

// The log lines of one source that may repeat without end (a form page, whose scripts come from
// the server), bounded per kind: the first `perKind` lines of each kind reach the application
// log, one more line then says that the next ones of that kind are left out, and the rest are
// dropped until reset(). A kind is the caller's short name for a family of lines
// ("Message de la page ignoré"); the left-out line names it.
class AUMIRA_CORE_EXPORT BoundedLog
{
public:
    static constexpr int defaultPerKind = 5;

    explicit BoundedLog(int perKind = defaultPerKind);

    void info(const QString& kind, const QString& message);
    void warning(const QString& kind, const QString& message);
    // Every kind may log its first lines again (a new page in the source's place).
    void reset();

private:
    void _log(LogLevel level, const QString& kind, const QString& message);

    int m_perKind;
    QHash<QString, int> m_counts;
};
