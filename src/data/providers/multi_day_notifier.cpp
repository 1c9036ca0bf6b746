/*
 * Keeps the day view's column list in step with the settings, the user, the selected professional
 * and the selected date. Each change goes through MultiDayRules, which makes a new list from the
 * old one, and setState publishes it. Building the list needs loaded settings, so _initialize is
 * tried at construction and again at settings changes until it succeeds; m_initialised then keeps
 * later settings changes from rebuilding the list.
 */
#include "data/providers/multi_day_notifier.h"

#include "data/models/ordered_text_map.h"
#include "data/models/reference_data.h"
#include "data/providers/agenda_providers.h"
#include "data/providers/app_container.h"
#include "data/providers/record_providers.h"
#include "data/providers/reference_data_notifier.h"
#include "data/providers/selected_professional_id_notifier.h"
#include "data/providers/settings_notifier2.h"
#include "data/services/app_logger.h"
#include "data/services/detached_task.h"

#include <QTimer>

#include <algorithm>

MultiDayNotifier::MultiDayNotifier(AgendaProviders* agenda, QObject* parent)
    : StateNotifier(QList<DayColumnConfig>(), parent)
    , m_agenda(agenda)
    , m_container(agenda->container())
{
    _initialize();
    connect(m_container->appSettingsProvider(), &NotifierBase::changed, this, [this] {
        if (!m_initialised)
            _initialize();
    });
    connect(m_container->userProvider(), &NotifierBase::changed, this, &MultiDayNotifier::_restart);
    connect(agenda->selectedProfessionalIdProvider(), &NotifierBase::changed, this,
        &MultiDayNotifier::_followProfessional);
    connect(agenda->selectedDateProvider(), &NotifierBase::changed, this,
        [this] { updateAllDates(m_agenda->selectedDateProvider()->state()); });
}

void MultiDayNotifier::_initialize()
{
    if (!m_container->appSettingsProvider()->state().hasValue())
        return;
    m_initialised = true;
    const QDateTime selected = m_agenda->selectedDateProvider()->state();
    const QString stored = m_container->appSettingsProvider()->getSetting<QString>(
        QStringLiteral("multiDayProfessionalIds"), QString());
    // Restored columns are not saved again, since they come from the setting. A setting without a
    // usable id falls through to the initial column, which then replaces it.
    if (const auto columns = MultiDayRules::restored(stored, selected)) {
        AppLogger::info(QStringLiteral("Chargement des colonnes de jour sauvegardées : ") + stored);
        setState(*columns);
        return;
    }
    setState(
        { MultiDayRules::initial(selected, m_agenda->selectedProfessionalIdProvider()->state()) });
    // The save waits for the event loop, so it does not start inside the constructor or the
    // settings' own change signal.
    QTimer::singleShot(0, this, &MultiDayNotifier::_saveToSettings);
}

void MultiDayNotifier::_restart()
{
    // A new user: the list is built again from the setting, as by a new holder.
    m_initialised = false;
    // Emptied first because the settings may not be loaded: _initialize then returns at once, and
    // the former user's columns must not stay on show meanwhile.
    setState({});
    _initialize();
}

void MultiDayNotifier::_followProfessional()
{
    const int professional = m_agenda->selectedProfessionalIdProvider()->state();
    // A first column already on this professional is left alone, which also spares a save, since
    // updateColumn stores any professional it is given.
    if (!state().isEmpty() && state().first().profId != professional)
        updateColumn(state().first().id, std::nullopt, professional);
}

// Stores the list as it stands at the call, so callers publish the new one first.
void MultiDayNotifier::_saveToSettings()
{
    OrderedTextMap changes;
    changes.insert(QStringLiteral("multiDayProfessionalIds"), MultiDayRules::storedText(state()));
    runDetached(m_container->appSettingsProvider()->saveSettingsLocalServer(changes),
        QStringLiteral("Colonnes du jour"));
}

void MultiDayNotifier::addColumn()
{
    if (state().isEmpty()) {
        AppLogger::warning(QStringLiteral(
            "Tentative d'ajout d'une colonne alors que la liste est vide. Opération annulée."));
        return;
    }
    QList<std::optional<int>> active;
    const std::optional<ReferenceData> reference
        = m_container->records()->referenceDataNotifierProvider()->state().bundle;
    // Without reference data `active` stays empty and the new column repeats the last
    // professional. A missing deletion mark counts as not deleted.
    if (reference) {
        for (const User& user : reference->lstUsers) {
            if (user.isProfessional() && user.isDeleted.value_or(0) == 0)
                active.append(user.idContact);
        }
    }
    const DayColumnConfig& last = state().last();
    QList<DayColumnConfig> columns = state();
    columns.append({ QStringLiteral("col_") + QString::number(QDateTime::currentMSecsSinceEpoch()),
        last.date, MultiDayRules::nextProfessional(last.profId, active) });
    // Two columns added within the same millisecond still get distinct ids.
    while (std::count_if(columns.begin(), columns.end(), [&](const DayColumnConfig& column) {
        return column.id == columns.last().id;
    }) > 1)
        columns.last().id += QLatin1Char('+');
    setState(columns);
    _saveToSettings();
}

void MultiDayNotifier::removeColumn(const QString& id)
{
    if (state().size() <= 1)
        return;
    setState(MultiDayRules::removed(state(), id));
    _saveToSettings();
}

void MultiDayNotifier::updateColumn(
    const QString& id, std::optional<QDateTime> newDate, std::optional<int> newProfId)
{
    // The setting holds only professional ids, so a new date alone leaves its text the same and
    // needs no save.
    setState(MultiDayRules::updated(state(), id, newDate, newProfId));
    if (newProfId)
        _saveToSettings();
}

void MultiDayNotifier::updateAllDates(const QDateTime& date)
{
    setState(MultiDayRules::dated(state(), date));
}
