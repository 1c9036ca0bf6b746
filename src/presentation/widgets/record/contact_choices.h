#pragma once

#include "presentation/kit/choice_box.h"

#include <QList>

class ReferenceDataNotifier;

// The items of the contact forms' dropdowns, from the reference data readable now (none while
// it is not loaded).
class ContactChoices
{
public:
    ContactChoices() = delete;

    // The statuses of resource "person" not deleted, in list order: value the name, shown the
    // name in `language`.
    static QList<ChoiceBox::Item> statuses(
        const ReferenceDataNotifier* referenceData, const QString& language);
    // "Masculin" (male), "Féminin" (female), "Autre" (other).
    static QList<ChoiceBox::Item> sexes();
    // The sites not deleted: value the id, shown the name.
    static QList<ChoiceBox::Item> sites(const ReferenceDataNotifier* referenceData);
    // The rooms not deleted, of every site: value the id, shown the name.
    static QList<ChoiceBox::Item> locals(const ReferenceDataNotifier* referenceData);
    // "Masculin", "Féminin", "Autre" or "---".
    static QString sexText(const std::optional<QString>& sex);
};
