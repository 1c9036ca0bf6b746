#pragma once

#include "data/models/extra_info.h"
#include "data/models/item_resource.h"
#include "data/models/json.h"
#include "data/providers/search_type.h"
#include "data/services/request_failure.h"
#include "data/services/write_action.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>
#include <string>

#include <QCoro/QCoroTask>

class ApiService;
class AppContainer;

// The creation of one record with its pending extra information and linked products, as one
// write action of its editor (write_action.h): the record is the action's own request, and each
// pending row is a part of it named after the row ("info/3"), sent under the record's new id.
//
// A save whose reply was lost is sent again exactly as it was before anything else, and takes
// what it stored into the creation: the record's id, and each row it stored leaves the pending
// lists. The next attempt then updates that record when the user corrected its fields, and sends
// only the rows still pending. So the record and each row are stored once, whatever the user
// retries or corrects; a row taken off the list before it was ever sent is not sent.
class QuickEntityCreation : public std::enable_shared_from_this<QuickEntityCreation>
{
public:
    enum class Result {
        // The record could not be saved; nothing else was sent.
        failed,
        // No reply told whether the last requests were stored: the next run sends them again.
        unconfirmed,
        // The record and every pending row are saved.
        created,
        // The record is saved but the reply gave no readable id: the pending rows were not saved.
        createdWithoutId,
        // The record is saved but some pending rows were refused (failedRows); they stay pending.
        partlyCreated,
    };

    QuickEntityCreation(AppContainer* container, SearchType kind);

    SearchType kind() const { return m_kind; }

    // The rows to save under the record, in the order they were added.
    QList<ExtraInfo> extraInfos() const;
    QList<ItemResource> products() const;
    bool hasPendingRows() const { return !m_infos.isEmpty() || !m_products.isEmpty(); }
    // Adding a row stamps its creation date when it has none: the row is sent with the same text
    // on every attempt. Takes the row at `index` off its list; nothing when there is none.
    void addExtraInfo(ExtraInfo info);
    void addProduct(ItemResource line);
    void removeExtraInfo(qsizetype index);
    void removeProduct(qsizetype index);

    // Whether the record is stored as the last run was given it: its fields no longer change.
    bool isRecordSaved() const;
    // How many pending rows the server refused in the last run.
    int failedRows() const { return m_failedRows; }
    // Why the record was not saved, after a run that answered Result::failed (a refused session
    // included).
    const std::optional<RequestFailure>& recordFailure() const { return m_recordFailure; }

    // Saves `record` (the kind's main row, without id) and then the pending rows, in order,
    // under `action`, the editor's action. Never throws. The caller keeps this object alive until
    // the task ends.
    QCoro::Task<Result> run(WriteAction action, Json record);

private:
    template<typename Row> struct Pending
    {
        int tag = 0;
        Row row;
    };
    struct Plan;
    struct Progress;

    // The attempt that sends what the creation holds now; `earlierId` as for WriteAction.
    WriteAction::Attempt _makeAttempt(const Json& record, std::optional<int> earlierId);
    // Sends `plan` under `key`, from where an earlier run of the same attempt left it
    // (`progress`), and takes what the server stored into `draft` while it exists.
    static QCoro::Task<WriteAction::Outcome> _send(QPointer<ApiService> api, int tenant,
        std::weak_ptr<QuickEntityCreation> draft, std::shared_ptr<const Plan> plan,
        std::shared_ptr<Progress> progress, WriteKey key);
    // The record sent as `sent` is stored under `id` (none when the reply gave no readable id).
    void _bindRecord(const Json& sent, std::optional<int> id);
    // Whether the record is to be sent: not stored yet, or stored with other fields under an id.
    bool _recordToSend() const;
    bool _isPending(int tag) const;
    void _dropPending(int tag);
    Json _extraInfoRow(const ExtraInfo& info) const;
    Json _productRow(const ItemResource& line) const;

    AppContainer* m_container;
    SearchType m_kind;
    QList<Pending<ExtraInfo>> m_infos;
    QList<Pending<ItemResource>> m_products;
    int m_nextTag = 1;
    // The fields of the record as last given to run, and as stored (their text, without id and
    // dates).
    std::optional<std::string> m_lastRecord;
    std::optional<std::string> m_storedRecord;
    std::optional<int> m_ownerId;
    // What the last attempt met.
    bool m_withoutId = false;
    int m_failedRows = 0;
    std::optional<RequestFailure> m_recordFailure;
};
