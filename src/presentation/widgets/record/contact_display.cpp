#include "presentation/widgets/record/contact_display.h"

#include "config/themes/record_palette.h"
#include "data/models/contact.h"
#include "data/providers/reference_data_notifier.h"
#include "utils/helper.h"

QString ContactDisplay::orDashes(const std::optional<QString>& text)
{
    return text && !text->isEmpty() ? *text : QStringLiteral("---");
}

QString ContactDisplay::statusText(const Contact& contact)
{
    return contact.status ? Helper::getTraduction(*contact.status) : QString();
}

QColor ContactDisplay::statusColor(
    const Contact& contact, const ReferenceDataNotifier* referenceData)
{
    if (referenceData && referenceData->state().bundle && contact.status) {
        for (const Status& status : referenceData->state().bundle->lstStatus) {
            if (status.resource == QLatin1String("person") && status.name == contact.status) {
                if (status.color && !status.color->isEmpty())
                    return Helper::getVelkinColor(*status.color);
                break;
            }
        }
    }
    return contact.isDeleted == 0 ? RecordPalette::greenAccent() : RecordPalette::redAccent();
}

QString ContactDisplay::siteName(const Contact& contact, const ReferenceDataNotifier* referenceData)
{
    if (referenceData && contact.idSite) {
        if (const std::optional<Site> site = referenceData->getSiteById(*contact.idSite))
            return orDashes(site->name);
    }
    return QStringLiteral("---");
}

QString ContactDisplay::localName(
    const Contact& contact, const ReferenceDataNotifier* referenceData)
{
    if (referenceData) {
        if (const std::optional<Local> local
            = referenceData->getLocalById(contact.idLocal.value_or(0)))
            return orDashes(local->name);
    }
    return orDashes(contact.local);
}

QString ContactDisplay::creatorName(
    const Contact& contact, const ReferenceDataNotifier* referenceData)
{
    if (referenceData && contact.useridCreate) {
        if (const std::optional<User> user = referenceData->getUserById(*contact.useridCreate))
            return user->key;
    }
    return QStringLiteral("Système");
}
