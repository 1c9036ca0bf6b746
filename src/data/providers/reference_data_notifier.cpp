/*
 * Fetches the reference bundle, publishes it as state and answers lookups from it. start() and
 * invalidate() run refresh() detached; refresh() publishes a loading state and hands over to
 * _fetch(), which publishes either the new bundle or the error beside the old one. The lookups
 * read through _bundle() whatever bundle the state holds, so an earlier one goes on answering
 * during a later fetch and after a failed one.
 */
#include "data/providers/reference_data_notifier.h"

#include "data/services/request_failure.h"

#include "data/models/pure_helper.h"
#include "data/providers/app_container.h"
#include "data/providers/settings_notifier2.h"
#include "data/services/app_exception.h"
#include "data/services/detached_task.h"
#include "data/services/reference_data_repository.h"

#include <QPointer>

#include <chrono>

namespace {
constexpr int defaultDaysBefore = 30;
constexpr int defaultDaysAfter = 90;

// The whole trimmed text must be an integer: " 45 " gives 45, while "4.5" or "abc" gives the
// fallback.
int wholeNumberOr(const QString& text, int fallback)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

QString daysFrom(const QDateTime& now, int days)
{
    using namespace std::chrono;
    return PureHelper::getStringFromDatetime(now.addDuration(hours(24) * days));
}

// The first record of `list` with that id; none for none.
template<typename T> std::optional<T> findById(const QList<T>& list, int id)
{
    // Records without an id are passed over before the id is read. The match is returned as a
    // copy, so it stays usable after the bundle is replaced.
    for (const T& record : list) {
        if (record.id && *record.id == id)
            return record;
    }
    return std::nullopt;
}

QString loadError(const std::exception& error)
{
    return QStringLiteral("Erreur de chargement des données de référence: ") + exceptionText(error)
        + QStringLiteral(" ReferenceDataNotifier::_fetch");
}
} // namespace

std::pair<QString, QString> referenceWindow(
    const QDateTime& now, const QString& daysBefore, const QString& daysAfter)
{
    // The days before are negated to count backwards. At noon on 15 June, "30" and "90" give 16
    // May and 13 September; "abc" and "90" give the same window, because the first text falls back
    // to 30.
    return { daysFrom(now, -wholeNumberOr(daysBefore, defaultDaysBefore)),
        daysFrom(now, wholeNumberOr(daysAfter, defaultDaysAfter)) };
}

ReferenceDataNotifier::ReferenceDataNotifier(
    AppContainer* container, ReferenceDataRepository* repository, QObject* parent)
    : StateNotifier<ReferenceDataState>(ReferenceDataState {}, parent)
    , m_container(container)
    , m_repository(repository)
{ }

void ReferenceDataNotifier::start()
{
    invalidate();
}

void ReferenceDataNotifier::invalidate()
{
    runDetached(refresh(), QStringLiteral("Données de référence"));
}

QCoro::Task<> ReferenceDataNotifier::refresh()
{
    // Published before the task of _fetch() is made, so the loading state shows at once. Both
    // bundles are carried over, while the error of the previous fetch is cleared.
    setState(
        ReferenceDataState { state().bundle, true, std::nullopt, std::nullopt, state().stored });
    return _fetch();
}

QCoro::Task<> ReferenceDataNotifier::_fetch()
{
    // The holder may be destroyed while the fetch is awaited. The result is therefore gathered in
    // locals, and no member is touched after the await until this pointer has been checked.
    const QPointer<ReferenceDataNotifier> self(this);
    std::optional<ReferenceData> fetched;
    std::optional<QString> failure;
    std::optional<RequestFailure> kind;
    // The settings and the session check are inside the try as well, so a failure before the
    // request also ends in a published error instead of a state that stays loading.
    try {
        const SettingsNotifier2* settings = m_container->appSettingsProvider();
        const auto [first, last] = referenceWindow(QDateTime::currentDateTime(),
            settings->getSetting<QString>(
                QStringLiteral("reminder.nbrDayBefore"), QStringLiteral("30")),
            settings->getSetting<QString>(
                QStringLiteral("reminder.nbrDayAfter"), QStringLiteral("90")));
        // The lists are read for a signed-in user only.
        if (!m_container->userProvider()->state())
            throw ReferenceDataRepository::missingSessionError();
        fetched = co_await m_repository->fetchAllReferenceData(m_container, first, last);
    } catch (const std::exception& error) {
        failure = loadError(error);
        kind = RequestFailure::fromException(error);
    }
    if (!self)
        co_return;
    // A failure keeps the earlier bundle, so hasFailed() is true only when there was none to keep.
    if (fetched)
        self->setState(ReferenceDataState::loaded(*fetched));
    else
        self->setState(ReferenceDataState {
            self->state().bundle, false, failure, kind, self->state().stored });
}

const ReferenceData* ReferenceDataNotifier::_bundle() const
{
    // The pointer returned leads into the held state, so use it before the next setState().
    const std::optional<ReferenceData>& bundle = state().bundle;
    return bundle ? &*bundle : nullptr;
}

std::optional<ReferenceData> ReferenceDataNotifier::getReferenceData() const
{
    // A failed later fetch does not throw here: the earlier bundle is still returned, and the
    // error is found only in the state.
    if (state().hasFailed())
        throw AppException(*state().error);
    return state().bundle;
}

std::optional<Local> ReferenceDataNotifier::getLocalById(int id) const
{
    const ReferenceData* bundle = _bundle();
    if (!bundle)
        return std::nullopt;
    // The bundle's own rooms come first, so they win when a site lists a room with the same id.
    if (std::optional<Local> room = findById(bundle->lstLocals, id))
        return room;
    for (const Site& site : bundle->lstSites) {
        if (std::optional<Local> room = findById(site.lstLocals, id))
            return room;
    }
    return std::nullopt;
}

std::optional<Local> ReferenceDataNotifier::getLocalByName(const QString& name) const
{
    const ReferenceData* bundle = _bundle();
    if (!bundle)
        return std::nullopt;
    for (const Local& room : bundle->lstLocals) {
        if (room.name && *room.name == name)
            return room;
    }
    return std::nullopt;
}

std::optional<Site> ReferenceDataNotifier::getSiteById(int id) const
{
    const ReferenceData* bundle = _bundle();
    return bundle ? findById(bundle->lstSites, id) : std::nullopt;
}

std::optional<Type> ReferenceDataNotifier::getTypeById(int id) const
{
    const ReferenceData* bundle = _bundle();
    return bundle ? findById(bundle->lstTypes, id) : std::nullopt;
}

std::optional<Category> ReferenceDataNotifier::getCategoryById(int id) const
{
    const ReferenceData* bundle = _bundle();
    return bundle ? findById(bundle->lstCategories, id) : std::nullopt;
}

std::optional<Status> ReferenceDataNotifier::getStatusByName(const QString& name) const
{
    const ReferenceData* bundle = _bundle();
    // Without a bundle, a failed first fetch gives none and a running one gives the default
    // status. A new fetch after that failure clears the error, so the default is given again while
    // it runs.
    if (!bundle)
        return state().hasFailed() ? std::nullopt : std::optional(getDefaultStatus());
    for (const Status& status : bundle->lstStatus) {
        if (status.alias == name || status.nameFr == name || status.nameEn == name
            || status.nameEs == name)
            return status;
    }
    return std::nullopt;
}

Status ReferenceDataNotifier::getDefaultStatus()
{
    Status status;
    status.id = 0;
    status.idClient = 0;
    status.name = QStringLiteral("S/O");
    status.color = QStringLiteral("#FFFFFF");
    return status;
}

std::optional<User> ReferenceDataNotifier::getUserById(int id) const
{
    const ReferenceData* bundle = _bundle();
    return bundle ? findById(bundle->lstUsers, id) : std::nullopt;
}

std::optional<FormModel> ReferenceDataNotifier::getFormById(int id) const
{
    const ReferenceData* bundle = _bundle();
    return bundle ? findById(bundle->lstForms, id) : std::nullopt;
}

void ReferenceDataNotifier::updateReminders(const QList<Reminder>& reminders)
{
    const ReferenceData* bundle = _bundle();
    if (!bundle)
        return;
    // The stored bundle gets the same reminders, so that it and the bundle in use do not drift
    // apart; when none is stored, none is made up.
    const std::optional<ReferenceData>& stored = state().stored;
    setState(ReferenceDataState { bundle->copyWith(reminders), false, std::nullopt, std::nullopt,
        stored ? std::optional(stored->copyWith(reminders)) : std::nullopt });
}
