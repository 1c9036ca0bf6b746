#include "data/providers/form_list_holder.h"

#include "data/models/response.h"
#include "data/models/save_reply_id.h"
#include "data/providers/record_list_load.h"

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
    FormModel form, QDateTime now, WriteKey key)
{
    ApiService* api = m_container->apiServiceProvider();
    Stored stored { std::move(form), std::nullopt };
    FormModel& saved = stored.form;
    std::optional<RequestFailure>& failure = stored.failure;
    try {
        const Response reply = co_await api->saveObject(saved, std::move(key));
        if (!reply.success) {
            AppLogger::error(QStringLiteral("Erreur lors de la sauvegarde : ") + reply.failureText);
            failure = RequestFailure::fromResponse(reply);
        }
        // The writer stamped the moment of saving; the form shown says it, as the row does.
        if (!failure && !saved.updateDate)
            saved.updateDate = now.addMSecs(-now.time().msec());
        if (!failure && saved.id.value_or(0) < 1) {
            // Later saves of this page update the row just created.
            if (const std::optional<int> id = savedIdFromReply(reply.data))
                saved.id = *id;
        }
    } catch (const std::exception& error) {
        AppLogger::error(
            QStringLiteral("Erreur lors de la sauvegarde : ") + QString::fromUtf8(error.what()));
        failure = RequestFailure::fromException(error);
    }
    co_return stored;
}
