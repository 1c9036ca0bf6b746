/*
 * Turns raw record values into display texts and colours, looking statuses and users up in the
 * reference data when it is available and falling back to fixed values otherwise.
 */
#include "presentation/widgets/record/record_display.h"

#include "config/themes/fixed_palette.h"
#include "data/models/mother_object.h"
#include "data/providers/reference_data_notifier.h"
#include "utils/helper.h"

QString RecordDisplay::orDashes(const std::optional<QString>& text)
{
    return text && !text->isEmpty() ? *text : QStringLiteral("---");
}

QColor RecordDisplay::statusColor(const QString& resource, const std::optional<QString>& status,
    bool active, const ReferenceDataNotifier* referenceData)
{
    // Without a status name the lookup is skipped, so an absent status cannot match a candidate
    // that has no name.
    if (referenceData && referenceData->state().bundle && status) {
        for (const Status& candidate : referenceData->state().bundle->lstStatus) {
            if (candidate.resource == resource && candidate.name == status) {
                if (candidate.color && !candidate.color->isEmpty())
                    return Helper::getVelkinColor(*candidate.color);
                // The first match decides: if it has no colour, later statuses of the same name
                // are not tried and the active flag picks the colour.
                break;
            }
        }
    }
    return active ? FixedPalette::greenAccent() : FixedPalette::redAccent();
}

QString RecordDisplay::creatorName(
    const MotherObject& record, const ReferenceDataNotifier* referenceData)
{
    if (referenceData && record.useridCreate) {
        if (const std::optional<User> user = referenceData->getUserById(*record.useridCreate))
            return user->key;
    }
    return QStringLiteral("Système");
}

// The order matches the labels of RecordHeader::ownerLook, whose values are paired by position.
QStringList RecordDisplay::recordDetails(
    const MotherObject& record, const ReferenceDataNotifier* referenceData)
{
    return { Helper::getStringFromDatetime(record.createDate), creatorName(record, referenceData),
        Helper::getStringFromDatetime(record.updateDate) };
}
