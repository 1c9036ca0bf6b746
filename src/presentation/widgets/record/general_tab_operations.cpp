#include "presentation/widgets/record/general_tab_operations.h"

#include "config/themes/fixed_palette.h"
#include "data/models/entity.h"
#include "data/models/response.h"
#include "data/platform/toast_host.h"
#include "data/providers/app_container.h"
#include "data/providers/busy_guard.h"
#include "data/providers/failure_reporter.h"
#include "data/providers/record_providers.h"
#include "data/providers/tab_notifier.h"
#include "data/services/api_service.h"
#include "data/services/app_exception.h"
#include "data/services/app_logger.h"
#include "data/services/detached_task.h"
#include "data/services/entity_api_service.h"
#include "data/services/request_failure.h"
#include "utils/helper.h"

#include <QTimer>

#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

GeneralTabOperations::GeneralTabOperations(
    AppContainer* container, const QString& tabId, RecordOwnerPolicy policy, QObject* parent)
    : QObject(parent)
    , m_container(container)
    , m_tabId(tabId)
    , m_policy(std::move(policy))
{ }

std::shared_ptr<const Entity> GeneralTabOperations::record() const
{
    const TabState& tabs = m_container->tabProvider()->state();
    const int index = tabs.indexOf(m_tabId);
    return index < 0 ? nullptr : tabs.openedTabs[index].entity;
}

void GeneralTabOperations::reloadAfterFirstFrame()
{
    QTimer::singleShot(0, this, [this] {
        runDetached(reload(false), QStringLiteral("GeneralTabOperations::firstReload"));
    });
}

void GeneralTabOperations::beginRecordSave()
{
    m_lastRecordSave = ++m_sequence;
}

QCoro::Task<bool> GeneralTabOperations::saveRecord(std::shared_ptr<const Entity> before, Json keys,
    QString table, RecordActivity activity, WriteAction write)
{
    const QPointer<GeneralTabOperations> self(this);
    BusyGuard busyGuard(&m_busy);
    beginRecordSave();
    // Everything the save needs is taken now: the tab may close while it runs.
    const QString tabId = m_tabId;
    TabNotifier* tabs = m_container->tabProvider();
    ApiService* api = m_container->apiServiceProvider();
    Json object = before->toJson();
    for (const auto& [key, value] : keys.items())
        object[key] = value;
    // Made before the await: a lambda made inside an awaited call is destroyed twice by the
    // compiler we build with.
    const RowWrite::BuildRow build
        = [object](std::optional<int> storedId) { return RowWrite::withId(object, storedId); };
    const RowWrite::Result result
        = co_await RowWrite::save(api, std::move(write), table, before->idClient, build);
    if (!self)
        co_return false;
    if (!result.saved()) {
        // The server may have stored it: the record shows what is stored before the user is
        // told.
        const bool readAgain = readsAgainFirst(result);
        if (readAgain)
            co_await self->reload(false);
        if (self)
            self->tellUnsaved(
                result, QStringLiteral("Erreur à la sauvegarde !"), unsavedLabel(*before));
        co_return false;
    }
    // Saved after all, whichever card sent it: off the list of what a refused session left.
    self->m_container->failureReporter()->resolved(unsavedLabel(*before));
    runDetached(self->reload(false), QStringLiteral("GeneralTabOperations::reload"));
    runDetached(api->logActivity(QStringLiteral("UPDATE"), activity.text, before->id.value_or(0),
                    activity.key, activity.resource, before->getFullname()),
        QStringLiteral("GeneralTabOperations::logActivity"));
    runDetached(
        tabs->triggerSaveSuccess(tabId, true), QStringLiteral("GeneralTabOperations::saved"));
    co_return true;
}

bool GeneralTabOperations::readsAgainFirst(const RowWrite::Result& result)
{
    const std::optional<RequestFailure> failure = result.toTell();
    return failure && failure->unconfirmed();
}

void GeneralTabOperations::tellUnsaved(const RowWrite::Result& result, const QString& heading,
    const QString& unsaved, std::function<void()> reopen)
{
    const std::optional<RequestFailure> failure = result.toTell();
    if (!failure)
        return;
    AppLogger::error(heading + QStringLiteral(" ") + failure->logText());
    reportFailure(*failure, heading, unsaved, std::move(reopen));
}

QCoro::Task<> GeneralTabOperations::reload(bool announce)
{
    const std::shared_ptr<const Entity> current = record();
    if (!current || !current->id) {
        if (announce && m_policy.announcesFailedReload)
            Helper::showToaster(
                ToasterColor::red, QStringLiteral("Erreur lors du rafraîchissement"));
        return []() -> QCoro::Task<> { co_return; }();
    }
    return _reload(announce, ++m_sequence, m_policy.entityKind, *current->id);
}

QCoro::Task<> GeneralTabOperations::_reload(bool announce, quint64 ticket, QString kind, int id)
{
    const QPointer<GeneralTabOperations> self(this);
    std::optional<BusyGuard> busyGuard;
    if (m_policy.reloadSetsBusy)
        busyGuard.emplace(&m_busy);
    EntityApiService* service = m_container->records()->entityApiServiceProvider();
    const EntityApiService::EntityRead read = co_await service->getEntityRead(kind, id);
    const std::shared_ptr<Entity>& answer = read.record;
    if (!self)
        co_return;
    const std::shared_ptr<const Entity> current = record();
    if (!current)
        co_return;
    if (answer && answer->className() == current->className()) {
        if (_mayApplyReload(ticket)) {
            m_lastReloadApplied = ticket;
            m_container->tabProvider()->updateTab(m_tabId, answer);
        } else {
            AppLogger::info(QStringLiteral("Rechargement ignoré : une sauvegarde plus récente est "
                                           "en cours pour ")
                + m_tabId);
        }
        // The notice of the rows left out, told by the read, stands: one toast shows at a time.
        if (announce && read.leftOut == 0)
            Helper::showToaster(ToasterColor::green, QStringLiteral("Données rafraîchies"));
    } else if (announce && self->m_policy.announcesFailedReload) {
        Helper::showToaster(ToasterColor::red, QStringLiteral("Erreur lors du rafraîchissement"));
    }
}

bool GeneralTabOperations::_mayApplyReload(quint64 ticket) const
{
    return ticket > m_lastRecordSave && ticket > m_lastReloadApplied;
}

namespace {
// A red message that offers to reopen a dialog stays until it is used or dismissed: what was
// typed waits for the user.
constexpr int reopenOfferUntilDismissed = 0;
} // namespace

// Another save of the same row takes back its offer to reopen; two rows not saved yet (their id
// absent, or written as 0) are two rows.
QString GeneralTabOperations::_rowKey(const Json& row, const QString& table)
{
    const auto id = row.find("id");
    if (id != row.end() && id->is_number_integer() && id->get<qint64>() > 0)
        return table + QLatin1Char('#') + QString::number(id->get<qint64>());
    return table + QStringLiteral("#new") + QString::number(++m_newRows);
}

QCoro::Task<bool> GeneralTabOperations::saveSubItem(const MotherObject& row, const QString& table,
    WriteAction write, std::function<void()> reopen, BindStoredId bind)
{
    // The row is written out now: the caller's object need not outlive the save.
    return _saveRow(
        row.toJson(), row.idClient, table, std::move(write), std::move(reopen), std::move(bind));
}

QCoro::Task<bool> GeneralTabOperations::_saveRow(Json row, int idClient, QString table,
    WriteAction write, std::function<void()> reopen, BindStoredId bind)
{
    const QPointer<GeneralTabOperations> self(this);
    BusyGuard busyGuard(&m_busy);
    ApiService* api = m_container->apiServiceProvider();
    // Another save of the row whose failure is offered to reopen replaces that offer.
    const QString key = _rowKey(row, table);
    if (m_reopenOffer == key) {
        m_reopenOffer.clear();
        Helper::hideSnackBar(std::exchange(m_reopenBar, 0));
    }
    if (reopen) {
        reopen = [self, key, reopen] {
            if (self && self->m_reopenOffer == key)
                self->m_reopenOffer.clear();
            reopen();
        };
    }
    // The row that an earlier attempt stored is the one this attempt updates, and the one that
    // the dialog edits when it is opened again. Made before the await: a lambda made inside an
    // awaited call is destroyed twice by the compiler we build with.
    const RowWrite::BuildRow build = [row, bind](std::optional<int> storedId) {
        if (storedId && bind)
            bind(*storedId);
        return RowWrite::withId(row, storedId);
    };
    const RowWrite::Result result
        = co_await RowWrite::save(api, std::move(write), table, idClient, build);
    if (!self)
        co_return false;
    if (!result.saved()) {
        self->_offerReopen(key, reopen);
        const bool readAgain = readsAgainFirst(result);
        if (readAgain)
            co_await self->reload(false);
        if (self)
            self->tellUnsaved(result, QStringLiteral("Erreur lors de l'enregistrement"),
                self->_subItemLabel(), reopen);
        co_return false;
    }
    self->m_container->failureReporter()->resolved(self->_subItemLabel());
    co_await self->reload(false);
    if (self && self->m_policy.announcesSubItemSave)
        Helper::showToaster(ToasterColor::green, QStringLiteral("Enregistré !"));
    co_return true;
}

QCoro::Task<> GeneralTabOperations::deleteSubItem(const MotherObject& row, const QString& table)
{
    const bool active = row.isDeleted == 0;
    return _toggleRow(row.toJson(), active, row.idClient, table);
}

QCoro::Task<> GeneralTabOperations::_toggleRow(Json row, bool active, int idClient, QString table)
{
    const QPointer<GeneralTabOperations> self(this);
    const QString title = active ? QStringLiteral("Désactiver ?") : QStringLiteral("Réactiver ?");
    const QString message = active
        ? QStringLiteral("Voulez-vous vraiment désactiver cet élément ? Il sera masqué par défaut.")
        : QStringLiteral("Voulez-vous réactiver cet élément ?");
    const QString label = active ? QStringLiteral("Désactiver") : QStringLiteral("Réactiver");
    const QColor color = active ? FixedPalette::red() : FixedPalette::green();
    const bool confirmed
        = co_await Helper::showConfirmationDialog(parent(), message, title, label, color);
    if (!confirmed || !self)
        co_return;
    row["is_deleted"] = active ? 1 : 0;
    // A switch is made once from its menu: choosing it again is another switch.
    co_await self->_saveRow(std::move(row), idClient, table, WriteAction());
}

void GeneralTabOperations::_offerReopen(const QString& row, const std::function<void()>& reopen)
{
    if (reopen)
        m_reopenOffer = row;
}

void GeneralTabOperations::reportFailure(const RequestFailure& failure, const QString& heading,
    const QString& unsaved, const std::function<void()>& reopen)
{
    const quint64 bar = m_container->failureReporter()->report(failure, heading, unsaved, reopen);
    if (bar != 0)
        m_reopenBar = bar;
}

QString GeneralTabOperations::unsavedLabel(const MotherObject& record)
{
    return QStringLiteral("la fiche « ") + record.getFullname() + QStringLiteral(" »");
}

QString GeneralTabOperations::_subItemLabel() const
{
    const std::shared_ptr<const Entity> shown = record();
    return shown
        ? QStringLiteral("un élément de la fiche « ") + shown->getFullname() + QStringLiteral(" »")
        : QStringLiteral("un élément d'une fiche");
}
