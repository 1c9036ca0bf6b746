/*
 * Saves a main record and then its pending rows as one write action that can be repeated without
 * sending confirmed parts again. run hands the action a factory; _makeAttempt freezes the current
 * rows into a Plan, and _send carries the plan out, noting in a Progress what has been sent and
 * stored. The record has to be confirmed first, because the rows carry its id. Results flow back
 * into the creation through a weak pointer: confirmed rows leave the lists, refused ones stay for
 * the next run.
 */
#include "presentation/widgets/quick_add/quick_entity_creation.h"

#include "data/models/response.h"
#include "data/models/user.h"
#include "data/providers/app_container.h"
#include "data/providers/row_write.h"
#include "data/providers/signed_in_session.h"
#include "data/services/api_service.h"
#include "presentation/widgets/quick_add/quick_add_rules.h"
#include "utils/helper.h"

#include <QSet>

#include <algorithm>

#include <nlohmann/json.hpp>

namespace {
const QString extraInfoTable = QStringLiteral("public.extra_info");
const QString productLineTable = QStringLiteral("product.item_resource");

// How the save of one row ended.
struct RowEnd
{
    // Together the fields follow one rule: a failure is set whenever the end is not confirmed, and
    // an id can be there only when it is.
    WriteAction::End end = WriteAction::End::refused;
    std::optional<int> id;
    std::optional<RequestFailure> failure;
};

// Turns a lost service, a thrown std::exception and a refusing reply into a RowEnd, so _send needs
// no exception handling of its own. The arguments are taken by value because the coroutine
// outlives the call expression.
QCoro::Task<RowEnd> saveRow(
    QPointer<ApiService> api, Json row, int tenant, QString table, WriteKey key)
{
    if (!api)
        co_return RowEnd { WriteAction::End::refused, std::nullopt,
            RequestFailure::fromText(QStringLiteral("server access gone")) };
    Response reply;
    try {
        reply = co_await api->saveMap(std::move(row), tenant, table, std::move(key));
    } catch (const std::exception& error) {
        // A refused session is thrown.
        const RequestFailure failure = RequestFailure::fromException(error);
        co_return RowEnd { WriteAction::endOf(failure), std::nullopt, failure };
    }
    const WriteAction::Outcome outcome = WriteAction::outcomeOf(reply);
    if (outcome.end == WriteAction::End::confirmed)
        co_return RowEnd { outcome.end, outcome.storedId, std::nullopt };
    co_return RowEnd { outcome.end, std::nullopt, RequestFailure::fromResponse(reply) };
}

// The fields of a main row as the user gave them: the same text for the same fields, whenever
// the row was built.
std::string contentText(Json row)
{
    // These differ between two runs of an unchanged form, as the dates are taken anew each time.
    // Left in, they would make the stored record look edited and cause it to be sent again.
    for (const char* key : { "id", "create_date", "update_date" })
        row.erase(key);
    return row.dump();
}
} // namespace

// What one attempt sends: made once, sent the same on every run of the attempt.
struct QuickEntityCreation::Plan
{
    struct Row
    {
        // Its part of the action's key.
        QString part;
        QString table;
        // Finds the row in the creation's lists even after other rows have been removed and
        // positions have shifted.
        int tag = 0;
        // Without the record's id, which it takes when sent.
        Json row;
    };

    QString table;
    // None when the record is not sent (stored already as it shows).
    std::optional<Json> record;
    // The stored record's id when it is not sent.
    std::optional<int> ownerId;
    QList<Row> rows;
};

// How far the runs of one attempt went.
struct QuickEntityCreation::Progress
{
    // Separate from ownerId, since a record can be stored while its reply gives no readable id.
    bool recordStored = false;
    std::optional<int> ownerId;
    // The parts sent at least once, and those the server confirmed.
    QSet<QString> sent;
    QSet<QString> stored;
};

QuickEntityCreation::QuickEntityCreation(AppContainer* container, SearchType kind)
    : m_container(container)
    , m_kind(kind)
{ }

QList<ExtraInfo> QuickEntityCreation::extraInfos() const
{
    QList<ExtraInfo> rows;
    for (const Pending<ExtraInfo>& pending : m_infos)
        rows.append(pending.row);
    return rows;
}

QList<ItemResource> QuickEntityCreation::products() const
{
    QList<ItemResource> rows;
    for (const Pending<ItemResource>& pending : m_products)
        rows.append(pending.row);
    return rows;
}

// Tags come from one counter shared with the products, so a tag is unique across both lists.
// _isPending and _dropPending rely on this.
void QuickEntityCreation::addExtraInfo(ExtraInfo info)
{
    if (!info.createDate)
        info.createDate = Helper::updateDate();
    info.updateDate = info.createDate;
    m_infos.append({ m_nextTag++, std::move(info) });
}

void QuickEntityCreation::addProduct(ItemResource line)
{
    if (!line.createDate)
        line.createDate = Helper::updateDate();
    line.updateDate = line.createDate;
    m_products.append({ m_nextTag++, std::move(line) });
}

// An index outside the list is ignored, so a removal that arrives late does no harm to the list.
void QuickEntityCreation::removeExtraInfo(qsizetype index)
{
    if (index >= 0 && index < m_infos.size())
        m_infos.removeAt(index);
}

void QuickEntityCreation::removeProduct(qsizetype index)
{
    if (index >= 0 && index < m_products.size())
        m_products.removeAt(index);
}

// Compares the content last stored with that of the latest run, not with the form. Stored as "Roy"
// and run again as "Roi", it is false until the update is confirmed.
bool QuickEntityCreation::isRecordSaved() const
{
    return m_storedRecord && m_storedRecord == m_lastRecord;
}

bool QuickEntityCreation::_recordToSend() const
{
    // A record stored without a readable id cannot be updated: it stays as stored.
    return !isRecordSaved() && !(m_storedRecord && !m_ownerId);
}

// The creation must be owned by a shared_ptr, as shared_from_this needs one. Each failed result
// leaves m_recordFailure set, with a general text where no specific reason is known.
QCoro::Task<QuickEntityCreation::Result> QuickEntityCreation::run(WriteAction action, Json record)
{
    // Must come before the action is sent: _makeAttempt decides through this text whether the
    // record has to go out.
    m_lastRecord = contentText(record);
    m_recordFailure.reset();
    m_failedRows = 0;
    m_withoutId = false;
    const std::shared_ptr<QuickEntityCreation> self = shared_from_this();
    const WriteAction::MakeAttempt make
        = [self, record = std::move(record)](
              std::optional<int> earlierId) { return self->_makeAttempt(record, earlierId); };
    const WriteAction::Outcome outcome = co_await action.send(make);
    switch (outcome.end) {
    case WriteAction::End::confirmed:
        // Tested first, because without an id no row was sent and m_failedRows would say nothing.
        if (m_withoutId)
            co_return Result::createdWithoutId;
        co_return m_failedRows > 0 ? Result::partlyCreated : Result::created;
    case WriteAction::End::unconfirmed:
        co_return Result::unconfirmed;
    case WriteAction::End::sessionRefused:
        // Makes sure that the failure reported after a refused session is one that ends the
        // session, replacing any other kind.
        if (!m_recordFailure || !m_recordFailure->endsSession())
            m_recordFailure = RequestFailure::fromText(QStringLiteral("Session expirée (401)"));
        co_return Result::failed;
    case WriteAction::End::refused:
    case WriteAction::End::storedAlready:
        break;
    }
    if (!m_recordFailure)
        m_recordFailure = RequestFailure::fromText(QStringLiteral("record not saved"));
    co_return Result::failed;
}

// The plan is a snapshot: rows added later wait for another attempt. The returned function holds
// the creation weakly, and the plan and progress strongly, so it can finish without the creation.
WriteAction::Attempt QuickEntityCreation::_makeAttempt(
    const Json& record, std::optional<int> earlierId)
{
    // An id from an earlier attempt replaces the known one, so that the record is updated and the
    // rows are linked to it.
    if (earlierId)
        m_ownerId = earlierId;
    auto plan = std::make_shared<Plan>();
    plan->table = QuickAddRules::mainTable(m_kind);
    if (_recordToSend())
        plan->record = RowWrite::withId(record, m_ownerId);
    plan->ownerId = m_ownerId;
    // The part name uses the tag, for example "info/3", and so keeps its meaning when rows before
    // it are removed. A position would not.
    for (const Pending<ExtraInfo>& info : std::as_const(m_infos))
        plan->rows.append({ QStringLiteral("info/") + QString::number(info.tag), extraInfoTable,
            info.tag, _extraInfoRow(info.row) });
    for (const Pending<ItemResource>& line : std::as_const(m_products))
        plan->rows.append({ QStringLiteral("product/") + QString::number(line.tag),
            productLineTable, line.tag, _productRow(line.row) });
    QPointer<ApiService> api(m_container->apiServiceProvider());
    const int tenant = m_container->tenant();
    std::weak_ptr<QuickEntityCreation> draft = weak_from_this();
    std::shared_ptr<const Plan> sent = std::move(plan);
    // Created once per attempt and shared by the runs of the returned function, so a repeated run
    // goes on where the last one stopped.
    auto progress = std::make_shared<Progress>();
    return [api, tenant, draft, sent, progress](
               WriteKey key) { return _send(api, tenant, draft, sent, progress, std::move(key)); };
}

// Locks the draft anew after each wait and does not hold it across one, so the sending does not
// keep the creation alive.
QCoro::Task<WriteAction::Outcome> QuickEntityCreation::_send(QPointer<ApiService> api, int tenant,
    std::weak_ptr<QuickEntityCreation> draft, std::shared_ptr<const Plan> plan,
    std::shared_ptr<Progress> progress, WriteKey key)
{
    using End = WriteAction::End;
    if (const std::shared_ptr<QuickEntityCreation> creation = draft.lock()) {
        // Cleared at each run, so that the counts and the failure describe the latest run alone.
        creation->m_recordFailure.reset();
        creation->m_failedRows = 0;
        creation->m_withoutId = false;
    }
    if (plan->record && !progress->recordStored) {
        const RowEnd record = co_await saveRow(api, *plan->record, tenant, plan->table, key);
        const std::shared_ptr<QuickEntityCreation> creation = draft.lock();
        // Without a confirmed record the rows are not tried, as they would have no owner.
        if (record.end != End::confirmed) {
            if (creation)
                creation->m_recordFailure = record.failure;
            co_return WriteAction::Outcome { record.end, std::nullopt };
        }
        progress->recordStored = true;
        progress->ownerId = record.id;
        if (creation)
            creation->_bindRecord(*plan->record, record.id);
    }
    const std::optional<int> owner = plan->record ? progress->ownerId : plan->ownerId;
    // The record itself is stored, so the end is confirmed; the flag tells run that the rows were
    // left out.
    if (!owner) {
        if (const std::shared_ptr<QuickEntityCreation> creation = draft.lock())
            creation->m_withoutId = true;
        co_return WriteAction::Outcome { End::confirmed, std::nullopt };
    }
    // One row without a clear answer makes the whole attempt unconfirmed, but the rows after it
    // are still sent.
    bool unknown = false;
    for (const Plan::Row& pending : plan->rows) {
        if (progress->stored.contains(pending.part))
            continue;
        // A row taken off the list before it was ever sent is not sent.
        if (!progress->sent.contains(pending.part)) {
            const std::shared_ptr<QuickEntityCreation> creation = draft.lock();
            if (creation && !creation->_isPending(pending.tag))
                continue;
        }
        // Works on a copy, because the plan is shared with later runs and must stay as it was
        // made.
        Json row = pending.row;
        row["id_resource"] = *owner;
        // Marked before the wait: if the reply is lost, the row may be stored, and a later run
        // then sends it again under the same part key even if it has been taken off the list.
        progress->sent.insert(pending.part);
        const WriteKey partKey = key.part(pending.part);
        const RowEnd saved = co_await saveRow(api, std::move(row), tenant, pending.table, partKey);
        const std::shared_ptr<QuickEntityCreation> creation = draft.lock();
        switch (saved.end) {
        case End::confirmed:
            progress->stored.insert(pending.part);
            if (creation)
                creation->_dropPending(pending.tag);
            break;
        case End::unconfirmed:
            unknown = true;
            break;
        case End::sessionRefused:
            if (creation)
                creation->m_recordFailure = saved.failure;
            co_return WriteAction::Outcome { End::sessionRefused, owner };
        // The row stays pending and the loop goes on. Of three rows with the second refused, two
        // are stored, m_failedRows is 1 and run returns partlyCreated.
        case End::refused:
        case End::storedAlready:
            if (creation)
                ++creation->m_failedRows;
            break;
        }
    }
    const End end = unknown ? End::unconfirmed : End::confirmed;
    co_return WriteAction::Outcome { end, owner };
}

// Keeps the content actually sent, which isRecordSaved compares later. A reply without an id
// leaves a known id untouched.
void QuickEntityCreation::_bindRecord(const Json& sent, std::optional<int> id)
{
    m_storedRecord = contentText(sent);
    if (id)
        m_ownerId = id;
}

bool QuickEntityCreation::_isPending(int tag) const
{
    return std::any_of(m_infos.cbegin(), m_infos.cend(),
               [tag](const Pending<ExtraInfo>& info) { return info.tag == tag; })
        || std::any_of(m_products.cbegin(), m_products.cend(),
            [tag](const Pending<ItemResource>& line) { return line.tag == tag; });
}

// Searches both lists, though at most one holds the tag.
void QuickEntityCreation::_dropPending(int tag)
{
    m_infos.removeIf([tag](const Pending<ExtraInfo>& info) { return info.tag == tag; });
    m_products.removeIf([tag](const Pending<ItemResource>& line) { return line.tag == tag; });
}

// Fills in resource, tenant and user on a copy, at the time the plan is made. The record's id is
// not known yet and is added by _send as "id_resource".
Json QuickEntityCreation::_extraInfoRow(const ExtraInfo& info) const
{
    ExtraInfo row = info;
    row.resource = QuickAddRules::extraInfoResource(m_kind);
    row.idClient = m_container->tenant();
    row.useridCreate = m_container->signedInSession()->connectedUser().id;
    return row.toJson();
}

// Like the information row, but under the resource name for product lines, which has its own rule
// in QuickAddRules.
Json QuickEntityCreation::_productRow(const ItemResource& line) const
{
    ItemResource row = line;
    row.resource = QuickAddRules::productLineResource(m_kind);
    row.idClient = m_container->tenant();
    row.useridCreate = m_container->signedInSession()->connectedUser().id;
    return row.toJson();
}
