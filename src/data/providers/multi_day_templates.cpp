/*
 * Keeps one DayTemplate per column of the day view, in column order, asked from the agenda service
 * or taken from a reply already at hand. Watched column changes go through refresh, a reply to
 * reuse goes through follow, and both end in _fetch, where only the newest run publishes. After a
 * new first day or professional, m_columnsFetched makes follow skip one reply, because refresh has
 * already asked for those columns. m_last, once set, keeps later fetches from going back to
 * loading.
 */
#include "data/providers/multi_day_templates.h"

#include "data/models/pure_helper.h"
#include "data/models/type_period.h"
#include "data/providers/agenda_providers.h"
#include "data/providers/multi_day_notifier.h"
#include "data/services/agenda_api_service.h"
#include "data/services/app_exception.h"
#include "data/services/detached_task.h"

#include <QPointer>

#include <exception>
#include <utility>
#include <vector>

namespace {
using TemplatesValue = AsyncValue<QList<DayTemplate>>;
} // namespace

MultiDayTemplates::MultiDayTemplates(
    AgendaProviders* agenda, MultiDayNotifier* columns, QObject* parent)
    : StateNotifier(TemplatesValue::loading(), parent)
    , m_agenda(agenda)
    , m_columns(columns)
    , m_firstColumn(_firstColumn())
{
    connect(columns, &NotifierBase::changed, this, &MultiDayTemplates::_columnsChanged);
}

struct MultiDayTemplates::FollowedReply
{
    AgendaRdvsResponse reply;
    int professional = 0;

    bool covers(const DayColumnConfig& column) const
    {
        // The days are compared as text, so their format must sort as the calendar does.
        const QString day = PureHelper::getStringFromDatetime(column.date);
        return column.profId == professional && day >= reply.day1 && day <= reply.day2;
    }
};

void MultiDayTemplates::refresh()
{
    runDetached(_fetch(nullptr), QStringLiteral("Colonnes du jour"));
}

void MultiDayTemplates::follow(const AgendaRdvsResponse& reply, int professional)
{
    // The exchange clears the mark, so a single reply is skipped and the next one is used.
    if (std::exchange(m_columnsFetched, false))
        return;
    // The reply is copied into shared ownership because _fetch may still read it after a wait,
    // when the caller's reference may be gone.
    runDetached(
        _fetch(std::make_shared<const FollowedReply>(FollowedReply { reply, professional })),
        QStringLiteral("Colonnes du jour"));
}

void MultiDayTemplates::watchedBy(QObject* view)
{
    ++m_watchers;
    connect(view, &QObject::destroyed, this, [this] {
        // Unwatched columns are not fetched: the next view starts from a fresh fetch.
        if (--m_watchers == 0)
            m_columnsFetched = false;
    });
}

void MultiDayTemplates::_columnsChanged()
{
    // The first column is recorded even while nobody watches, so that the next change is compared
    // with the current selection and not with an old one.
    const std::optional<std::pair<QDate, int>> first = _firstColumn();
    const bool newSelection = first != std::exchange(m_firstColumn, first);
    if (m_watchers == 0)
        return;
    refresh();
    // Only a new selection brings a reply of its own; a column added or removed beside it does
    // not, and the next reply (after a save) must then be shown.
    m_columnsFetched = newSelection;
}

std::optional<std::pair<QDate, int>> MultiDayTemplates::_firstColumn() const
{
    const QList<DayColumnConfig>& columns = m_columns->state();
    if (columns.isEmpty())
        return std::nullopt;
    // Only the calendar day is compared: another hour of the same day is no new selection.
    return std::pair(columns.first().date.date(), columns.first().profId);
}

// Stands for a day that the reply has no template for: 08:00 to 18:00 under the default type's
// name and colour. It has no appointments yet; columnDay adds them.
DayTemplate MultiDayTemplates::placeholder(
    const DayColumnConfig& column, const TypePeriod& defaultTypePeriod, const QDateTime& now)
{
    DayType type;
    type.id = 0;
    type.idClient = 0;
    type.isDeleted = 0;
    type.idScaleDay = 0;
    type.isDefault = 1;
    type.name = defaultTypePeriod.name;
    type.color = defaultTypePeriod.color;
    type.key = QStringLiteral("08:00");
    type.value = QStringLiteral("18:00");
    type.createDate = now;
    type.updateDate = now;
    DayTemplate day;
    day.id = 0;
    day.idClient = 0;
    day.isDeleted = 0;
    day.useridCreate = 0;
    day.idDay = 0;
    day.idContact = column.profId;
    day.day = PureHelper::getStringFromDatetime(column.date);
    day.color = QStringLiteral("#FFFFFF");
    day.dayMessage = QStringLiteral("Aucune planification");
    day.key = QStringLiteral("08:00");
    day.value = QStringLiteral("18:00");
    day.createDate = now;
    day.updateDate = now;
    day.dayType = type;
    return day;
}

DayTemplate MultiDayTemplates::columnDay(
    const DayColumnConfig& column, const AgendaRdvsResponse& reply)
{
    // The professional is not compared here, so the caller must pass a reply that belongs to the
    // column's professional.
    const QString day = PureHelper::getStringFromDatetime(column.date);
    std::optional<DayTemplate> found;
    for (const DayTemplate& candidate : reply.lstDayTemplate) {
        if (candidate.day == day) {
            found = candidate;
            break;
        }
    }
    DayTemplate shown = found.value_or(
        placeholder(column, reply.defaultTypePeriod, QDateTime::currentDateTime()));
    // The column's appointments travel beside the days in the reply.
    if (shown.lstRdv.isEmpty()) {
        // The first ten characters of dateRdv are matched with the day, so what follows them does
        // not count. A template that brought its own appointments skips this, and none is listed
        // twice.
        for (const Rdv& rdv : reply.lstRdv) {
            if (rdv.dateRdv.left(10) == day)
                shown.lstRdv.append(rdv);
        }
    }
    return shown;
}

QCoro::Task<> MultiDayTemplates::_fetch(std::shared_ptr<const FollowedReply> followed)
{
    const quint64 generation = ++m_generation;
    // A copy, because the column list may change during the waits below, while the indexes must
    // keep matching `requests`.
    const QList<DayColumnConfig> columns = m_columns->state();
    if (columns.isEmpty()) {
        // An empty list is a valid answer too. The raised generation already stops an older run
        // from publishing templates for columns that are gone.
        m_last = QList<DayTemplate>();
        setState(TemplatesValue::data({}));
        co_return;
    }
    if (!m_last && !state().isLoading())
        setState(TemplatesValue::loading());
    QPointer<MultiDayTemplates> self(this);
    AgendaApiService* service = m_agenda->agendaApiService();
    // Every request starts now; they are awaited in column order. A column that the followed
    // reply covers asks nothing.
    std::vector<std::optional<QCoro::Task<AgendaRdvsResponse>>> requests;
    for (const DayColumnConfig& column : columns) {
        const QString day = PureHelper::getStringFromDatetime(column.date);
        // The empty entry holds the column's place, so that requests[i] still belongs to
        // columns[i].
        if (followed && followed->covers(column))
            requests.emplace_back(std::nullopt);
        else
            requests.emplace_back(service->fetchDayOrWeekRdvs(day, day, column.profId));
    }
    QList<DayTemplate> templates;
    std::optional<QString> failure;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        std::optional<QCoro::Task<AgendaRdvsResponse>>& request = requests[static_cast<size_t>(i)];
        if (!request) {
            templates.append(columnDay(columns[i], followed->reply));
            continue;
        }
        try {
            const AgendaRdvsResponse reply = co_await std::move(*request);
            templates.append(columnDay(columns[i], reply));
        } catch (const std::exception& error) {
            // The loop goes on after a failure, so the other requests are still awaited; the first
            // failure in column order is the one told.
            if (!failure)
                failure = exceptionText(error);
        }
    }
    // `self` is tested first: the holder may have been destroyed during a wait, and m_generation
    // could then no longer be read.
    if (!self || generation != m_generation)
        co_return;
    // One failed column turns the whole value into an error. m_last is left as it was, so after an
    // earlier success the next fetch goes from the error straight to its answer.
    if (failure) {
        setState(TemplatesValue::error(*failure));
        co_return;
    }
    m_last = templates;
    setState(TemplatesValue::data(templates));
}
