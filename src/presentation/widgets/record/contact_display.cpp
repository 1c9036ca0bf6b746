/*
 * Works out the texts and the colour that need more than a plain field of the contact: a
 * translation, or a lookup by id in the reference data. Each function accepts a null notifier.
 */
#include "presentation/widgets/record/contact_display.h"

#include "data/models/contact.h"
#include "data/providers/reference_data_notifier.h"
#include "presentation/widgets/record/record_display.h"
#include "utils/helper.h"

QString ContactDisplay::statusText(const Contact& contact, const QString& language)
{
    return contact.status ? Helper::getTraductionIn(*contact.status, language) : QString();
}

QColor ContactDisplay::statusColor(
    const Contact& contact, const ReferenceDataNotifier* referenceData)
{
    return RecordDisplay::statusColor(
        QStringLiteral("person"), contact.status, contact.isDeleted == 0, referenceData);
}

QString ContactDisplay::siteName(const Contact& contact, const ReferenceDataNotifier* referenceData)
{
    // The site has no stored name to fall back on here: an id that is not found gives dashes.
    if (referenceData && contact.idSite) {
        if (const std::optional<Site> site = referenceData->getSiteById(*contact.idSite))
            return RecordDisplay::orDashes(site->name);
    }
    return QStringLiteral("---");
}

QString ContactDisplay::localName(
    const Contact& contact, const ReferenceDataNotifier* referenceData)
{
    if (referenceData) {
        // A missing room id is looked up as 0. A room that is found decides the answer even if it
        // has no name; the contact's stored room name is used only when the lookup finds nothing.
        if (const std::optional<Local> local
            = referenceData->getLocalById(contact.idLocal.value_or(0)))
            return RecordDisplay::orDashes(local->name);
    }
    return RecordDisplay::orDashes(contact.local);
}
