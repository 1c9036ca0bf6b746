/*
 * Carries out the part of a record list that doesn't depend on the row type: keeping and
 * announcing failures, and saving a row. saveRow sends the row, then reloads the list, writes the
 * activity entry, updates the selection and shows the toast, in that order. A failed send stops it
 * at once, while a failed reload or log entry leaves the save standing. load and selectSaved come
 * from the derived class.
 */
#include "data/providers/record_list_holder.h"

#include "data/models/mother_object.h"
#include "data/models/response.h"
#include "data/platform/toast_host.h"
#include "data/providers/app_container.h"
#include "data/providers/failure_reporter.h"
#include "data/services/api_service.h"
#include "data/services/app_exception.h"

#include <QPointer>

#include <chrono>

namespace {
// How long the save's toasts stay.
constexpr std::chrono::seconds toastDuration(4);

void toast(ToasterColor kind, const QString& text)
{
    // With no current host the toast is skipped.
    if (ToastHost* host = scaffoldMessengerKey().currentState())
        host->showToast(kind, text, toastDuration);
}
} // namespace

RecordListHolderBase::RecordListHolderBase(
    AppContainer* container, RecordListTexts texts, QObject* parent)
    : NotifierBase(parent)
    , m_container(container)
    , m_texts(std::move(texts))
{ }

QString RecordListHolderBase::activityAction(const MotherObject& row)
{
    // Tested before the id, so a stored row with isDeleted 1 gives DELETE, not UPDATE.
    if (row.isDeleted == 1)
        return QStringLiteral("DELETE");
    return row.id.value_or(0) != 0 ? QStringLiteral("UPDATE") : QStringLiteral("CREATE");
}

void RecordListHolderBase::loadFailedWith(const RequestFailure& failure)
{
    AppLogger::error(m_texts.loadFailed + failure.logText());
    // Stored before the signals, so that their listeners can read it through loadFailure().
    m_loadFailure = failure;
    _reportSession(failure);
    emit loadFailed();
    emit changed();
}

// Emits nothing itself: selectRead selects the listed row right after, and that announces the
// change.
void RecordListHolderBase::readFailedWith(const RequestFailure& failure)
{
    AppLogger::error(m_texts.readFailed + failure.logText());
    m_readFailure = failure;
    _reportSession(failure);
}

void RecordListHolderBase::_reportSession(const RequestFailure& failure)
{
    // Any other failure is told where the rows show.
    if (failure.endsSession())
        m_container->failureReporter()->report(failure, m_texts.loadFailed);
}

SpinnerNotifier* RecordListHolderBase::spinner() const
{
    return m_container->spinnerNotifierProvider();
}

QCoro::Task<bool> RecordListHolderBase::saveRow(std::shared_ptr<const MotherObject> row,
    WriteKey key, std::optional<RecordListActivity> activity, QString unsaved,
    std::function<void()> reopen)
{
    // The holder can be destroyed during a co_await below, so what is needed afterwards is copied
    // into locals, and the holder is reached only through alive.
    const QPointer<RecordListHolderBase> alive(this);
    AppContainer* container = m_container;
    ApiService* api = container->apiServiceProvider();
    const QString savedText = m_texts.saved;
    const QString failedLog = m_texts.saveFailed;
    const QString heading = m_texts.saveHeading;
    BusyGuard busy(spinner(), QStringLiteral("Sauvegarde en cours..."));
    std::optional<RequestFailure> failure;
    try {
        const Response reply = co_await api->saveObject(*row, std::move(key));
        if (!reply.success)
            failure = RequestFailure::fromResponse(reply);
    } catch (const std::exception& error) {
        failure = RequestFailure::fromException(error);
    }
    if (failure) {
        AppLogger::error(failedLog + failure->logText());
        container->failureReporter()->report(*failure, heading, unsaved, reopen);
        co_return false;
    }
    container->failureReporter()->resolved(unsaved);
    // The answer isn't checked, since the row is already saved even if the reload fails or is
    // overtaken.
    if (alive)
        co_await alive->load();
    if (activity) {
        try {
            co_await api->logActivity(activityAction(*row), activity->description,
                activity->recordId, activity->label, activity->kind, activity->recordName,
                QString::number(row->id.value_or(0)));
        } catch (const std::exception& error) {
            AppLogger::error(failedLog + exceptionText(error));
        }
    }
    // Checked again, as the holder may have gone during the reload or the log call.
    if (alive)
        alive->selectSaved(*row);
    toast(ToasterColor::green, savedText);
    co_return true;
}
