/*
 * Lists the forms of a record and saves a filled one. The load condition and the choice of rows
 * are handed to the base holder as callbacks that read m_listFilter when they run, so each call
 * sees the current window and switch. A save goes through RowWrite and answers a Stored value
 * without changing the list itself.
 */
#include "data/providers/form_list_holder.h"

#include "data/providers/record_list_load.h"
#include "data/providers/row_write.h"
#include "data/services/api_service.h"

#include <nlohmann/json.hpp>

// The callbacks use m_listFilter, which is built after the base class, so the base must not call
// them from its constructor.
FormListHolder::FormListHolder(AppContainer* container, RecordListTexts texts,
    RecordListSetup setup, Keep keep, QObject* parent)
    : RecordListHolder<FormModel>(
        container, std::move(texts),
        recordListLoad<FormModel>(
            container, QStringLiteral("public.form"),
            [](const Json& row) { return std::optional<FormModel>(FormModel::fromMap(row)); },
            [this] { return m_listFilter.condition(); }),
        [this, keep](const QList<FormModel>& loaded) {
            return keep(loaded, m_listFilter.window(), m_listFilter.inactive());
        },
        parent)
    , m_container(container)
    , m_listFilter(container, std::move(setup))
{ }

QCoro::Task<FormListHolder::Stored> FormListHolder::store(
    FormModel form, QDateTime now, WriteAction action)
{
    ApiService* api = m_container->apiServiceProvider();
    const Json row = form.toJson();
    const RowWrite::BuildRow build
        = [row](std::optional<int> storedId) { return RowWrite::withId(row, storedId); };
    const RowWrite::Result result = co_await RowWrite::save(
        api, std::move(action), QStringLiteral("public.form"), form.idClient, build);
    Stored stored { std::move(form), result.toTell(), result.unconfirmed };
    FormModel& saved = stored.form;
    // A failed save gives the form back with its id and update moment untouched. Otherwise a form
    // at id 0 whose row got 42 leaves with 42, and a missing moment taken from 10:15:30.789
    // becomes 10:15:30.000.
    if (stored.failure) {
        AppLogger::error(
            QStringLiteral("Erreur lors de la sauvegarde : ") + stored.failure->logText());
        co_return stored;
    }
    // The writer stamped the moment of saving; the form shown says it, as the row does.
    if (!saved.updateDate)
        saved.updateDate = now.addMSecs(-now.time().msec());
    // Later saves of this page update the row stored, whichever attempt created it.
    if (saved.id.value_or(0) < 1 && result.outcome.storedId)
        saved.id = *result.outcome.storedId;
    co_return stored;
}
