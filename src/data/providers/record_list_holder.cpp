#include "data/providers/record_list_holder.h"

#include "data/models/mother_object.h"
#include "data/models/response.h"
#include "data/platform/toast_host.h"
#include "data/providers/app_container.h"
#include "data/services/api_service.h"
#include "data/services/app_exception.h"

#include <QPointer>

#include <chrono>

namespace {
// How long the save's toasts stay.
constexpr std::chrono::seconds toastDuration(4);

void toast(ToasterColor kind, const QString& text)
{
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
    if (row.isDeleted == 1)
        return QStringLiteral("DELETE");
    return row.id.value_or(0) != 0 ? QStringLiteral("UPDATE") : QStringLiteral("CREATE");
}

SpinnerNotifier* RecordListHolderBase::spinner() const
{
    return m_container->spinnerNotifierProvider();
}

QCoro::Task<bool> RecordListHolderBase::saveRow(
    std::shared_ptr<const MotherObject> row, std::optional<RecordListActivity> activity)
{
    const QPointer<RecordListHolderBase> alive(this);
    ApiService* api = m_container->apiServiceProvider();
    const QString savedText = m_texts.saved;
    const QString failedLog = m_texts.saveFailed;
    BusyGuard busy(spinner(), QStringLiteral("Sauvegarde en cours..."));
    try {
        const Response reply = co_await api->saveObject(*row);
        if (!reply.success) {
            toast(ToasterColor::red, QStringLiteral("Erreur lors de la sauvegarde"));
            co_return false;
        }
        if (alive)
            co_await alive->load();
        if (activity)
            co_await api->logActivity(activityAction(*row), activity->description,
                activity->recordId, activity->label, activity->kind, activity->recordName,
                QString::number(row->id.value_or(0)));
        if (alive)
            alive->selectSaved(*row);
        toast(ToasterColor::green, savedText);
        co_return true;
    } catch (const std::exception& error) {
        AppLogger::error(failedLog + exceptionText(error));
    }
    co_return false;
}
