/*
 * Puts each text a page posts through the budget, the length limit and a JSON parse, in that
 * order, and emits the original text only when it passes all of them.
 */
#include "presentation/web/form_bridge.h"

#include "data/models/json_text.h"

#include <nlohmann/json.hpp>

void FormBridge::post(const QString& message)
{
    if (m_budget.spent())
        return;
    if (!m_budget.take(message.size())) {
        emit budgetSpent();
        return;
    }
    // The budget has already been charged here, so an oversized message uses up its characters
    // even though it goes no further.
    if (message.size() > maxMessageLength) {
        m_log.warning(QStringLiteral("Message de la page refusé"),
            QStringLiteral("Message de la page refusé : %1 caractères").arg(message.size()));
        return;
    }
    const QByteArray utf8 = message.toUtf8();
    const std::optional<Json> value
        = JsonText::tryParse(std::string_view(utf8.data(), size_t(utf8.size())));
    if (!value || !value->is_object()) {
        m_log.warning(QStringLiteral("Message de la page refusé"),
            QStringLiteral("Message de la page refusé : pas un objet JSON (%1 octets)")
                .arg(utf8.size()));
        return;
    }
    emit messagePosted(message);
}
