#pragma once

#include "data/models/json.h"
#include "data/services/bill_save_service.h"

#include <QList>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <vector>

class AppContainer;
class Entity;

// What the bill editor reads from and writes to the server: the searches of its pickers, the
// newest bill number and the save of a bill. The billing tab hands one to each editor it opens.
class BillEditorSource : public QObject
{
    Q_OBJECT
public:
    // `container` outlives the source.
    explicit BillEditorSource(AppContainer* container, QObject* parent = nullptr);

    // The companies ("company") or contacts ("person") that `text` finds.
    QCoro::Task<QList<std::shared_ptr<Entity>>> findParties(QString text, QString kind);
    // The accounting accounts whose number or description holds `text`.
    QCoro::Task<std::vector<Json>> findAccounts(QString text);
    // The tenant's products whose name holds `text`.
    QCoro::Task<std::vector<Json>> findProducts(QString text);
    // The number of the newest bill that `condition` selects; none when there is none.
    QCoro::Task<std::optional<QString>> latestBillNumber(QString condition);
    // Whether a bill matches `condition`.
    QCoro::Task<bool> hasBill(QString condition);
    // Stores the bill, its lines and attachments; never throws.
    QCoro::Task<BillSaveOutcome> save(BillSaveRequest request);

private:
    AppContainer* m_container;
    BillSaveService* m_saver;
};
