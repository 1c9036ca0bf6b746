#include "presentation/widgets/quick_add/quick_entity_creation.h"

#include "data/models/response.h"
#include "data/models/save_reply_id.h"
#include "data/models/user.h"
#include "data/providers/app_container.h"
#include "data/providers/signed_in_session.h"
#include "data/services/api_service.h"
#include "presentation/widgets/quick_add/quick_add_rules.h"
#include "utils/helper.h"

#include <nlohmann/json.hpp>

namespace {
const QString extraInfoTable = QStringLiteral("public.extra_info");
const QString productLineTable = QStringLiteral("product.item_resource");
} // namespace

QuickEntityCreation::QuickEntityCreation(AppContainer* container, SearchType kind)
    : m_container(container)
    , m_kind(kind)
{ }

QCoro::Task<QuickEntityCreation::Result> QuickEntityCreation::run(Json record)
{
    if (!m_recordSaved) {
        ApiService* api = m_container->apiServiceProvider();
        const QString table = QuickAddRules::mainTable(m_kind);
        const Response response = co_await api->saveMap(
            std::move(record), m_container->tenant(), table, WriteKey::oneOff());
        if (!response.success) {
            m_recordFailure = RequestFailure::fromResponse(response);
            co_return Result::failed;
        }
        m_recordFailure.reset();
        m_recordSaved = true;
        m_ownerId = savedIdFromReply(response.data).value_or(0);
    }
    if (m_ownerId <= 0)
        co_return Result::createdWithoutId;

    m_failedRows = 0;
    // A saved row leaves its list at once, so that the lists always hold what is still to save,
    // even when a failure is thrown half-way.
    qsizetype next = 0;
    while (next < extraInfos.size()) {
        Json row = _extraInfoRow(extraInfos.at(next));
        const bool saved = co_await _saveRow(std::move(row), extraInfoTable);
        if (saved) {
            extraInfos.removeAt(next);
        } else {
            ++next;
            ++m_failedRows;
        }
    }
    next = 0;
    while (next < products.size()) {
        Json row = _productRow(products.at(next));
        const bool saved = co_await _saveRow(std::move(row), productLineTable);
        if (saved) {
            products.removeAt(next);
        } else {
            ++next;
            ++m_failedRows;
        }
    }
    co_return m_failedRows > 0 ? Result::partlyCreated : Result::created;
}

QCoro::Task<bool> QuickEntityCreation::_saveRow(Json row, QString table)
{
    ApiService* api = m_container->apiServiceProvider();
    const Response response
        = co_await api->saveMap(std::move(row), m_container->tenant(), table, WriteKey::oneOff());
    co_return response.success;
}

Json QuickEntityCreation::_extraInfoRow(const ExtraInfo& info) const
{
    ExtraInfo row = info;
    row.idResource = m_ownerId;
    row.resource = QuickAddRules::extraInfoResource(m_kind);
    row.idClient = m_container->tenant();
    row.useridCreate = m_container->signedInSession()->connectedUser().id;
    row.createDate = Helper::updateDate();
    row.updateDate = row.createDate;
    return row.toJson();
}

Json QuickEntityCreation::_productRow(const ItemResource& line) const
{
    ItemResource row = line;
    row.idResource = m_ownerId;
    row.resource = QuickAddRules::productLineResource(m_kind);
    row.idClient = m_container->tenant();
    row.useridCreate = m_container->signedInSession()->connectedUser().id;
    row.createDate = Helper::updateDate();
    row.updateDate = row.createDate;
    return row.toJson();
}
