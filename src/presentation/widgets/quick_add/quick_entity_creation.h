#pragma once

#include "data/models/extra_info.h"
#include "data/models/item_resource.h"
#include "data/models/json.h"
#include "data/providers/search_type.h"
#include "data/services/request_failure.h"

#include <QList>

#include <optional>

#include <QCoro/QCoroTask>

class AppContainer;

// The creation of one record with its pending extra information and linked products, kept
// across attempts: the record is saved once; each pending row leaves the lists once saved, so a
// new attempt after a failure saves only what is still pending, never a second record.
class QuickEntityCreation
{
public:
    enum class Result {
        // The record could not be saved; nothing else was sent.
        failed,
        // The record and every pending row are saved.
        created,
        // The record is saved but the reply gave no readable id: the pending rows were not saved.
        createdWithoutId,
        // The record is saved but some pending rows were not (failedRows); they stay pending.
        partlyCreated,
    };

    QuickEntityCreation(AppContainer* container, SearchType kind);

    SearchType kind() const { return m_kind; }
    QList<ExtraInfo> extraInfos;
    QList<ItemResource> products;

    // Whether the record itself is saved already.
    bool isRecordSaved() const { return m_recordSaved; }
    int failedRows() const { return m_failedRows; }
    // Why the record was not saved, after a run that answered Result::failed.
    const std::optional<RequestFailure>& recordFailure() const { return m_recordFailure; }

    // Saves `record` into the kind's table unless an earlier attempt did, then, under the new
    // id, the pending extra information and then the linked products, in order, each awaited and
    // checked. A session failure (401) is thrown; whatever was saved before it stays saved.
    // The caller keeps this object alive until the task ends.
    QCoro::Task<Result> run(Json record);

private:
    QCoro::Task<bool> _saveRow(Json row, QString table);
    Json _extraInfoRow(const ExtraInfo& info) const;
    Json _productRow(const ItemResource& line) const;

    AppContainer* m_container;
    SearchType m_kind;
    bool m_recordSaved = false;
    int m_ownerId = 0;
    int m_failedRows = 0;
    std::optional<RequestFailure> m_recordFailure;
};
