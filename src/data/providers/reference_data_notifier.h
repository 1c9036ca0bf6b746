#pragma once

#include "data/models/reference_data.h"
#include "data/providers/state_notifier.h"
#include "data/services/reference_data_error.h"
#include "data/services/request_failure.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>
#include <utility>

class AppContainer;
class ReferenceDataRepository;

// The value of the reference-data holder: the bundle readable now (the previous one while a
// later fetch runs or after it failed), whether a fetch runs, and the load error of the last
// fetch when it failed, with that failure as the program reads it. `bundle` holds the rows in
// use, which every screen offers; `stored` holds the bundle as the server sent it, deleted lookup
// rows included, for the reference data screen, which shows and restores them.
struct ReferenceDataState
{
    std::optional<ReferenceData> bundle;
    bool isLoading = true;
    std::optional<QString> error;
    std::optional<RequestFailure> failure;
    std::optional<ReferenceData> stored;

    // The first fetch failed: there is no bundle to read.
    bool hasFailed() const { return !bundle && error.has_value(); }
    // The bundle as stored; the bundle in use when no stored one was kept.
    const std::optional<ReferenceData>& storedBundle() const { return stored ? stored : bundle; }
    // A state holding `fetched` as stored and its rows in use.
    static ReferenceDataState loaded(const ReferenceData& fetched)
    {
        return ReferenceDataState { fetched.inUse(), false, std::nullopt, std::nullopt, fetched };
    }
};

// The first and last day ("yyyy-MM-dd") of the reference window around `now`: the settings
// texts of days before and after, each a whole number or else 30 and 90.
std::pair<QString, QString> referenceWindow(
    const QDateTime& now, const QString& daysBefore, const QString& daysAfter);

// The tenant's lookup lists, users, public products, form templates, reminders and company,
// fetched once for a window of dates around today and again only when invalidated, and read
// synchronously by the screens. Every lookup is a linear scan of the bundle readable at the
// time; an id or name that nothing has, no bundle yet, or a failed first fetch answer none.
class ReferenceDataNotifier : public StateNotifier<ReferenceDataState>
{
    Q_OBJECT
public:
    // `container` gives the settings, the token and the signed-in user; `repository` fetches.
    // Both outlive the holder. Nothing is fetched before start().
    ReferenceDataNotifier(
        AppContainer* container, ReferenceDataRepository* repository, QObject* parent = nullptr);

    // Starts the first fetch; the container calls it when it builds the holder.
    void start();
    // Fetches again, keeping the current bundle readable meanwhile.
    void invalidate();
    // Fetches and waits for the result to be published (invalidate() without waiting).
    QCoro::Task<> refresh();

    // The bundle readable now; none while the first fetch runs. Throws the load error as an
    // AppException when the first fetch failed.
    std::optional<ReferenceData> getReferenceData() const;
    // A room by id: in the bundle's rooms, then in each site's rooms in site order.
    std::optional<Local> getLocalById(int id) const;
    // The first room of the bundle's rooms whose name equals `name` (the sites' own lists are
    // not searched).
    std::optional<Local> getLocalByName(const QString& name) const;
    std::optional<Site> getSiteById(int id) const;
    std::optional<Type> getTypeById(int id) const;
    std::optional<Category> getCategoryById(int id) const;
    // The first status whose alias, French, English or Spanish name equals `name` exactly; the
    // default status while the first fetch runs.
    std::optional<Status> getStatusByName(const QString& name) const;
    // A new "S/O" status in white each call.
    static Status getDefaultStatus();
    std::optional<User> getUserById(int id) const;
    std::optional<FormModel> getFormById(int id) const;
    // Replaces the bundle's reminders; nothing happens without a bundle.
    void updateReminders(const QList<Reminder>& reminders);

private:
    QCoro::Task<> _fetch();
    const ReferenceData* _bundle() const;

    AppContainer* m_container;
    ReferenceDataRepository* m_repository;
};
