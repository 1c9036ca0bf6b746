/*
 * Wraps the throwing colour parser: a failed text is answered with white, and m_logged keeps it so
 * that later reads skip the warning.
 */
#include "presentation/widgets/agenda/agenda_colours.h"

#include "data/services/app_logger.h"
#include "utils/helper.h"

#include <exception>

QColor AgendaColours::read(const QString& text)
{
    try {
        return Helper::getVelkinColor(text);
    } catch (const std::exception&) {
        if (!m_logged.contains(text)) {
            m_logged.insert(text);
            AppLogger::warning(QStringLiteral("Couleur illisible: \"") + text
                + QStringLiteral("\", affichée en blanc"));
        }
        return Qt::white;
    }
}
