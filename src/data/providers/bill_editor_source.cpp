/*
 * Turns what the bill editor asks for into table reads with SQL-like conditions, and hands saves
 * on to a BillSaveService. The account and product searches build their condition from the typed
 * text and share findRows, while the two bill lookups take a condition from the caller and read a
 * single row. The reads get the API service from the container at each call; the saver is given it
 * once, at construction.
 */
#include "data/providers/bill_editor_source.h"

#include "data/models/json_readers.h"
#include "data/providers/app_container.h"
#include "data/providers/record_providers.h"
#include "data/services/api_service.h"
#include "data/services/entity_api_service.h"

#include <nlohmann/json.hpp>

namespace {
QString escaped(QString text)
{
    // Doubles each quote so that the text stays inside its SQL literal: "l'eau" becomes "l''eau".
    return text.replace(QLatin1Char('\''), QStringLiteral("''"));
}

QString accountSearchCondition(const QString& text)
{
    const QString like = QStringLiteral(" LIKE '%") + escaped(text) + QStringLiteral("%'");
    // The parentheses matter: AND binds tighter than OR, so without them is_deleted = 0 would
    // restrict only the description_es match and deleted accounts would come back through the
    // others.
    return QStringLiteral("(account") + like + QStringLiteral(" OR description_fr") + like
        + QStringLiteral(" OR description_en") + like + QStringLiteral(" OR description_es") + like
        + QStringLiteral(") AND is_deleted = 0");
}

QString productSearchCondition(const QString& text)
{
    return QStringLiteral("name LIKE '%") + escaped(text) + QStringLiteral("%' AND is_deleted = 0");
}

QCoro::Task<std::vector<Json>> findRows(ApiService* api, QString table, QString condition)
{
    std::vector<Json> rows;
    // The rows are wanted raw, so the reader wraps each one unchanged and rejects none.
    const auto asRow = [](const Json& row) { return std::optional<Json>(row); };
    for (Json& row :
        co_await api->getListObject<Json>(std::move(table), std::move(condition), asRow))
        rows.push_back(std::move(row));
    co_return rows;
}
} // namespace

BillEditorSource::BillEditorSource(AppContainer* container, QObject* parent)
    : QObject(parent)
    , m_container(container)
    , m_saver(new BillSaveService(container->apiServiceProvider(), container, this))
{ }

QCoro::Task<QList<std::shared_ptr<Entity>>> BillEditorSource::findParties(
    QString text, QString kind)
{
    return m_container->records()->entityApiServiceProvider()->searchEntity(
        std::move(text), std::move(kind));
}

QCoro::Task<std::vector<Json>> BillEditorSource::findAccounts(QString text)
{
    return findRows(m_container->apiServiceProvider(), QStringLiteral("account.account"),
        accountSearchCondition(text));
}

QCoro::Task<std::vector<Json>> BillEditorSource::findProducts(QString text)
{
    return findRows(m_container->apiServiceProvider(), QStringLiteral("product.item"),
        productSearchCondition(text));
}

QCoro::Task<std::optional<QString>> BillEditorSource::latestBillNumber(QString condition)
{
    // Asks for one row and adds no order here: which bill counts as newest rests on `condition`
    // and the read itself.
    const auto billnoOf = [](const Json& row) { return JsonRead::optionalText(row, "billno"); };
    const QList<QString> newest
        = co_await m_container->apiServiceProvider()->getListObject<QString>(
            QStringLiteral("account.bill"), std::move(condition), billnoOf, 1);
    if (newest.isEmpty())
        co_return std::nullopt;
    co_return newest.first();
}

QCoro::Task<bool> BillEditorSource::hasBill(QString condition)
{
    const auto idOf = [](const Json& row) { return JsonRead::optionalInt(row, "id"); };
    const QList<int> found = co_await m_container->apiServiceProvider()->getListObject<int>(
        QStringLiteral("account.bill"), std::move(condition), idOf, 1);
    co_return !found.isEmpty();
}

QCoro::Task<BillSaveOutcome> BillEditorSource::save(BillSaveRequest request)
{
    return m_saver->save(std::move(request));
}
