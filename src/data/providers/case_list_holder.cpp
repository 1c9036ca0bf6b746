#include "data/providers/case_list_holder.h"

#include "data/models/response.h"
#include "data/models/save_reply_id.h"
#include "data/models/user.h"
#include "data/platform/toast_host.h"
#include "data/providers/app_container.h"
#include "data/providers/busy_guard.h"
#include "data/providers/failure_reporter.h"
#include "data/providers/record_providers.h"
#include "data/providers/row_write.h"
#include "data/providers/signed_in_session.h"
#include "data/services/api_service.h"
#include "data/services/app_exception.h"
#include "data/services/app_logger.h"
#include "data/services/entity_api_service.h"

#include <QPointer>

#include <chrono>

namespace {
const QString caseListTable = QStringLiteral("public.case");
const QString caseLinesTable = QStringLiteral("public.case_history");
// How long the toasts stay.
constexpr std::chrono::seconds caseToastDuration(4);

void caseToast(ToasterColor kind, const QString& text)
{
    if (ToastHost* host = scaffoldMessengerKey().currentState())
        host->showToast(kind, text, caseToastDuration);
}

// What a refused session names as not saved: the line typed for the case `title`.
QString unsavedCaseLine(const QString& title)
{
    return QStringLiteral("une note du dossier « %1 »").arg(title);
}

RecordListTexts caseListTexts()
{
    return { QStringLiteral("Chargements des notes en cours..."),
        QStringLiteral("Erreur chargement des notes: "),
        QStringLiteral("Erreur de chargement de la note: "), QStringLiteral("Note sauvegardée !"),
        QStringLiteral("Erreur sauvegarde note: ") };
}
} // namespace

CaseListHolder::CaseListHolder(AppContainer* container, RecordListSetup setup,
    std::function<QDateTime()> clock, QObject* parent)
    : RecordListHolder<Case>(
        container, caseListTexts(),
        [this] {
            QString where = m_listFilter.condition();
            AppLogger::info(QStringLiteral("Chargement des notes: ") + where);
            return m_container->apiServiceProvider()->getListObject<Case>(
                caseListTable, std::move(where), &Case::fromJson);
        },
        [this](const QList<Case>& loaded) { return m_listFilter.refilter(loaded); }, parent)
    , m_container(container)
    , m_listFilter(container, std::move(setup), std::move(clock))
{ }

QCoro::Task<bool> CaseListHolder::open(Case row)
{
    AppLogger::info(QStringLiteral("Ouverture de la note: ") + row.name.value_or(QString()));
    EntityApiService* service = m_container->records()->entityApiServiceProvider();
    QCoro::Task<Case> read = service->readCaseDetail(row);
    co_return co_await selectRead(std::move(row), std::move(read));
}

QCoro::Task<bool> CaseListHolder::create(Case prepared, CaseHistoryEdit edit, WriteAction action,
    std::shared_ptr<CaseNoteWrite::Stored> stored)
{
    const QPointer<CaseListHolder> self(this);
    // The container may go while a save is on its way (the session's end): nothing of it is
    // touched after a wait unless it is still there.
    const QPointer<AppContainer> container(m_container);
    BusyGuard busy(container->spinnerNotifierProvider(), QStringLiteral("Création de la note..."));
    const Case record = prepared.copyWith({ .description = edit.title,
        .name = edit.title,
        .priority = edit.priority.isEmpty() ? QStringLiteral("normal") : edit.priority,
        .state = edit.state.value_or(QStringLiteral("open")),
        .updateDate = QDateTime::currentDateTime() });
    const CaseNoteWrite::Rows build {
        [record](const CaseNoteWrite::Stored& ids) {
            return RowWrite::withId(record.toJson(), ids.caseId);
        },
        [line = edit.line](const CaseNoteWrite::Stored& ids) {
            return RowWrite::withId(line.toJson(), ids.lineId);
        },
    };
    const CaseNoteWrite::Result result = co_await CaseNoteWrite::save(
        container->apiServiceProvider(), action, record.idClient, stored, build);
    if (!container)
        co_return false;
    const Case shown = stored->caseId ? record.copyWith({ .id = *stored->caseId }) : record;
    const std::optional<RequestFailure> failure = result.toTell();
    const QString heading = result.caseFailed ? QStringLiteral("Erreur sauvegarde dossier")
                                              : QStringLiteral("Erreur sauvegarde détail");
    if (failure && failure->unconfirmed() && self) {
        // The server may have stored the case or its line: the list and the case show what is
        // stored before the user is told.
        co_await self->load();
        if (self && stored->caseId)
            co_await self->open(shown);
        if (!container)
            co_return false;
    }
    if (result.caseWithoutId) {
        // The case is stored but the reply does not say under which id: its line cannot be
        // attached, which the user must learn; the list shows what the server holds.
        caseToast(ToasterColor::red, QStringLiteral("Erreur sauvegarde détail"));
    } else if (failure) {
        AppLogger::error(QStringLiteral("Erreur création: ") + failure->logText());
        container->failureReporter()->report(*failure, heading, unsavedCaseLine(edit.title));
    }
    const bool done = result.saved();
    if (done) {
        container->failureReporter()->resolved(unsavedCaseLine(edit.title));
        caseToast(ToasterColor::green, QStringLiteral("Note créée avec succès"));
    }
    // A case stored without its line shows in the list as well.
    const bool reload = done || result.caseWithoutId || (failure && !result.unconfirmed);
    if (self && reload)
        co_await self->load();
    if (self && done)
        co_await self->open(shown);
    busy.lower();
    if (self)
        emit self->operationFinished();
    co_return done;
}

QCoro::Task<bool> CaseListHolder::updateLine(
    CaseHistoryEdit edit, WriteAction action, std::shared_ptr<CaseNoteWrite::Stored> stored)
{
    const QPointer<CaseListHolder> self(this);
    // The container may go while a save is on its way (the session's end): nothing of it is
    // touched after a wait unless it is still there.
    const QPointer<AppContainer> container(m_container);
    BusyGuard busy(container->spinnerNotifierProvider(), QStringLiteral("Mise à jour..."));
    // The case goes first when the editor changed it: a line that fails after it is saved again
    // with it, never twice.
    std::optional<Case> changedCase;
    if (selected()) {
        const Case& current = *selected();
        const bool changed = edit.title != current.description.value_or(QString())
            || (edit.state && edit.state != current.state)
            || edit.priority != current.priority.value_or(QString());
        if (changed)
            changedCase = current.copyWith({ .description = edit.title,
                .name = edit.title,
                .priority = edit.priority,
                .state = edit.state ? edit.state : current.state,
                .updateDate = QDateTime::currentDateTime() });
    }
    CaseNoteWrite::Rows build { {}, [line = edit.line](const CaseNoteWrite::Stored& ids) {
                                   return RowWrite::withId(line.toJson(), ids.lineId);
                               } };
    if (changedCase)
        build.caseRow
            = [copy = *changedCase](const CaseNoteWrite::Stored&) { return copy.toJson(); };
    const int tenant = container->signedInSession()->connectedUser().idClient;
    const CaseNoteWrite::Result result = co_await CaseNoteWrite::save(
        container->apiServiceProvider(), action, tenant, stored, build);
    if (!container)
        co_return false;
    const std::optional<RequestFailure> failure = result.toTell();
    if (changedCase && self && (result.saved() || stored->lineId))
        select(*changedCase);
    if (failure && failure->unconfirmed() && self && selected()) {
        // The server may have stored the line: the case shows what is stored before the user
        // is told.
        co_await self->open(*selected());
        if (!container)
            co_return false;
    }
    if (failure) {
        const QString heading = result.caseFailed ? QStringLiteral("Erreur lors de la sauvegarde")
                                                  : QStringLiteral("Erreur sauvegarde détail");
        AppLogger::error(QStringLiteral("Erreur mise à jour: ") + failure->logText());
        container->failureReporter()->report(*failure, heading, unsavedCaseLine(edit.title));
    } else if (self && selected()) {
        container->failureReporter()->resolved(unsavedCaseLine(edit.title));
        co_await open(*selected());
        caseToast(ToasterColor::green, QStringLiteral("Note mise à jour"));
    }
    busy.lower();
    if (self)
        emit self->operationFinished();
    co_return !failure;
}

QCoro::Task<> CaseListHolder::deleteLine(CaseHistory line, WriteKey key)
{
    const QPointer<CaseListHolder> self(this);
    AppContainer* container = m_container;
    BusyGuard busy(container->spinnerNotifierProvider(), QStringLiteral("Suppression..."));
    try {
        const Response saved = co_await container->apiServiceProvider()->saveObject(
            line.copyWith({ .isDeleted = 1 }), std::move(key));
        if (!saved.success) {
            caseToast(ToasterColor::red, QStringLiteral("Erreur lors de la suppression"));
        } else if (self && selected()) {
            co_await open(*selected());
            caseToast(ToasterColor::green, QStringLiteral("Note supprimée"));
        }
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("Erreur suppression: ") + exceptionText(error));
    }
    busy.lower();
    if (self)
        emit self->operationFinished();
}

QCoro::Task<CaseListHolder::ExportCases> CaseListHolder::withLinesRead(QList<Case> cases)
{
    EntityApiService* service = m_container->records()->entityApiServiceProvider();
    ExportCases read;
    try {
        for (Case& record : cases) {
            // The request is made before the wait: no temporary lives inside the co_await.
            QCoro::Task<Case> detail = service->readCaseDetail(record);
            record = co_await std::move(detail);
        }
        read.cases = std::move(cases);
    } catch (const std::exception& error) {
        read.failure = RequestFailure::fromException(error);
    }
    co_return read;
}
