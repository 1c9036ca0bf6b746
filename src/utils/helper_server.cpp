#include "utils/helper.h"

#include "data/providers/app_container.h"
#include "data/providers/settings_notifier2.h"
#include "data/services/app_exception.h"

namespace {
// The setting "api.baseUrl" of the container's settings, none while there are none.
std::optional<QString> configuredBaseUrl(AppContainer* container)
{
    if (!container)
        return std::nullopt;
    const AsyncValue<SettingsState2>& settings = container->appSettingsProvider()->state();
    if (settings.hasValue())
        return settings.value().appSettings.get(
            QStringLiteral("api.baseUrl"), Helper::defaultBaseUrl());
    if (settings.hasError())
        throw AppException(settings.error());
    return std::nullopt;
}
} // namespace

QString Helper::defaultBaseUrl()
{
    return QStringLiteral("http://127.0.0.1:8080/api");
}

QString Helper::baseUrl()
{
    return baseUrl(appContainerRef());
}

QString Helper::baseUrl(AppContainer* container)
{
    return configuredBaseUrl(container).value_or(defaultBaseUrl());
}

const QList<std::pair<QString, QString>>& Helper::classNameTable()
{
    static const QList<std::pair<QString, QString>> table {
        { QStringLiteral("Rdv"), QStringLiteral("agenda.rdv") },
        { QStringLiteral("Period"), QStringLiteral("agenda.periode") },
        { QStringLiteral("DayTemplate"), QStringLiteral("agenda.day_template") },
        { QStringLiteral("ServerSetting"), QStringLiteral("public.settings") },
        { QStringLiteral("FormModel"), QStringLiteral("public.form") },
        { QStringLiteral("Case"), QStringLiteral("public.case") },
        { QStringLiteral("CaseHistory"), QStringLiteral("public.case_history") },
        { QStringLiteral("Reminder"), QStringLiteral("public.reminder") },
        { QStringLiteral("Type"), QStringLiteral("public.type") },
        { QStringLiteral("Status"), QStringLiteral("public.status") },
        { QStringLiteral("Document"), QStringLiteral("public.document") },
        { QStringLiteral("Category"), QStringLiteral("public.category") },
        { QStringLiteral("Log"), QStringLiteral("public.log") },
        { QStringLiteral("Site"), QStringLiteral("location.site") },
        { QStringLiteral("Local"), QStringLiteral("location.local") },
        { QStringLiteral("Bill"), QStringLiteral("account.bill") },
        { QStringLiteral("Item"), QStringLiteral("product.item") },
        { QStringLiteral("ItemResource"), QStringLiteral("product.item_resource") },
    };
    return table;
}
