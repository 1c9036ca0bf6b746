#pragma once

#include "data/models/bill.h"
#include "data/models/bill_owner.h"
#include "data/models/billing_period.h"
#include "data/providers/async_list_notifier.h"
#include "data/providers/notifier_base.h"
#include "data/services/request_failure.h"

#include <QDateTime>
#include <QList>

#include <QCoro/QCoroTask>

#include <optional>
#include <utility>

class AppContainer;
class ApiService;

// The bills that a billing tab shows: the record's bills of the period chosen, whether a load
// runs, and why the last one failed. The tab renders them on changed().
//
// Every bill of the period is loaded: the bills are read by id, each read as many as one list read
// answers (which the server pages by their bytes), until a read comes back short or the cap is
// reached; a list cut there is logged and the user is told that it is incomplete. The newest load
// wins, and a failed load keeps the bills held and says why.
class BillingHolder : public NotifierBase
{
    Q_OBJECT
public:
    // The most bills a load keeps, however many pages the server would send.
    static constexpr int maxBills = 20000;

    // The bills a load keeps; `cut` when the server had more than the cap.
    struct LoadedBills
    {
        QList<Bill> bills;
        bool cut = false;
    };

    BillingHolder(AppContainer* container, BillOwner owner, QObject* parent = nullptr);

    const BillOwner& owner() const { return m_owner; }
    // The record whose bills the next loads list.
    void setOwner(BillOwner owner) { m_owner = std::move(owner); }
    BillingDateFilter filter() const { return m_filter; }
    BillingPeriod period() const;
    const std::optional<QDateTime>& customStart() const { return m_customStart; }
    const std::optional<QDateTime>& customEnd() const { return m_customEnd; }
    const QList<Bill>& bills() const { return m_bills; }
    bool isLoading() const { return m_loading; }
    // Why the last load failed; none once a load replaced the bills.
    const std::optional<RequestFailure>& loadFailure() const { return m_loadFailure; }
    // The heading of a failed load's notice.
    static QString loadFailureHeading();

    // Loads the bills of the current period; answers whether they replaced the ones held.
    QCoro::Task<bool> load();
    // Loads without waiting.
    void reload();
    // Sets the period to `filter` and loads.
    void chooseFilter(BillingDateFilter filter);
    // Sets the custom period and loads.
    void setCustomPeriod(const QDate& start, const QDate& end);
    // The cap of the loads to come (maxBills unless set).
    void setBillCap(int cap) { m_billCap = cap; }

    // Every bill of `owner` in `period`, page after page, up to `cap` bills (the surplus logged).
    static QCoro::Task<LoadedBills> loadAllBills(
        ApiService* api, BillOwner owner, BillingPeriod period, int cap = maxBills);

private:
    void _setLoading(bool loading);
    void _takeLoaded(const LoadedBills& loaded);

    AppContainer* m_container;
    BillOwner m_owner;
    BillingDateFilter m_filter = BillingDateFilter::monthToDate;
    std::optional<QDateTime> m_customStart;
    std::optional<QDateTime> m_customEnd;
    QList<Bill> m_bills;
    bool m_loading = false;
    int m_billCap = maxBills;
    std::optional<RequestFailure> m_loadFailure;
    LatestLoadNotifier<LoadedBills> m_loads;
};
