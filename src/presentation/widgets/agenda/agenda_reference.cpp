/*
 * Reads the reference bundle from the container on each call and passes its users or rooms through
 * the filters of `AgendaViewRules`. Nothing is cached here, so a caller sees the bundle of the
 * moment, and an empty list while there is none.
 */
#include "presentation/widgets/agenda/agenda_reference.h"

#include "data/models/reference_data.h"
#include "data/providers/app_container.h"
#include "data/providers/record_providers.h"
#include "data/providers/reference_data_notifier.h"
#include "data/providers/signed_in_session.h"
#include "presentation/widgets/agenda/agenda_view_rules.h"

namespace AgendaReference {

namespace {
std::optional<ReferenceData> bundleOf(AppContainer* container)
{
    return container->records()->referenceDataNotifierProvider()->state().bundle;
}
} // namespace

QList<User> activeProfessionals(AppContainer* container)
{
    const std::optional<ReferenceData> reference = bundleOf(container);
    return reference ? AgendaViewRules::activeProfessionals(reference->lstUsers) : QList<User>();
}

QList<User> dayProfessionals(AppContainer* container)
{
    // The rule called below appends "Tous" even to an empty list; leaving early keeps "Tous" from
    // standing alone.
    const QList<User> active = activeProfessionals(container);
    if (active.isEmpty())
        return {};
    return AgendaViewRules::dayProfessionals(active, container->signedInSession()->userTous());
}

QList<Local> bookableRooms(AppContainer* container)
{
    const std::optional<ReferenceData> reference = bundleOf(container);
    return reference ? AgendaViewRules::bookableRooms(reference->lstLocals) : QList<Local>();
}

} // namespace AgendaReference
