/*
 * Turns the reference data into dropdown items, pairing the text shown with the value stored. Each
 * call builds its list afresh from the bundle held at that moment, so callers must ask again after
 * the data or the language changes.
 */
#include "presentation/widgets/record/contact_choices.h"

#include "data/providers/reference_data_notifier.h"

namespace {
// Points into the notifier's own state, so use the result at once and do not keep it. Null stands
// both for no notifier and for a bundle not yet loaded.
const ReferenceData* bundleOf(const ReferenceDataNotifier* referenceData)
{
    return referenceData && referenceData->state().bundle ? &*referenceData->state().bundle
                                                          : nullptr;
}

// A record without an id gives an invalid variant rather than 0.
QVariant idOf(const MotherObject& record)
{
    return record.id ? QVariant(*record.id) : QVariant();
}
} // namespace

QList<ChoiceBox::Item> ContactChoices::statuses(
    const ReferenceDataNotifier* referenceData, const QString& language)
{
    QList<ChoiceBox::Item> items;
    if (const ReferenceData* bundle = bundleOf(referenceData)) {
        for (const Status& status : bundle->lstStatus) {
            // The name is the item's value, so a status without one is left out, whereas a site or
            // room without a name is kept with an empty text. The value does not depend on the
            // language.
            if (status.resource == QLatin1String("person") && status.isDeleted == 0 && status.name)
                items.append({ status.getName(language), *status.name });
        }
    }
    return items;
}

QList<ChoiceBox::Item> ContactChoices::sexes()
{
    return { { QStringLiteral("Masculin"), QStringLiteral("male") },
        { QStringLiteral("Féminin"), QStringLiteral("female") },
        { QStringLiteral("Autre"), QStringLiteral("other") } };
}

QList<ChoiceBox::Item> ContactChoices::sites(const ReferenceDataNotifier* referenceData)
{
    QList<ChoiceBox::Item> items;
    if (const ReferenceData* bundle = bundleOf(referenceData)) {
        for (const Site& site : bundle->lstSites) {
            if (site.isDeleted == 0)
                items.append({ site.name.value_or(QString()), idOf(site) });
        }
    }
    return items;
}

QList<ChoiceBox::Item> ContactChoices::locals(const ReferenceDataNotifier* referenceData)
{
    QList<ChoiceBox::Item> items;
    if (const ReferenceData* bundle = bundleOf(referenceData)) {
        for (const Local& local : bundle->lstLocals) {
            if (local.isDeleted == 0)
                items.append({ local.name.value_or(QString()), idOf(local) });
        }
    }
    return items;
}

QString ContactChoices::sexText(const std::optional<QString>& sex)
{
    for (const ChoiceBox::Item& item : sexes()) {
        // The match is exact: "female" gives "Féminin", while "Female" or a missing value falls
        // through to the dashes.
        if (sex && item.value.toString() == *sex)
            return item.text;
    }
    return QStringLiteral("---");
}
