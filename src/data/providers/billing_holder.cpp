#include "data/providers/billing_holder.h"

#include "data/models/billing_summary.h"
#include "data/platform/toast_host.h"
#include "data/providers/app_container.h"
#include "data/providers/failure_reporter.h"
#include "data/services/api_service.h"
#include "data/services/app_logger.h"
#include "data/services/detached_task.h"

#include <algorithm>
#include <chrono>

namespace {
// How long the cut list's toast stays.
constexpr std::chrono::seconds cutListToastDuration(4);

// A bill's lines that could not be read are left out of its totals in the editor: the log
// says which.
void logUnreadableLines(const Bill& bill)
{
    for (const UnreadableBillLine& line : bill.unreadableLines) {
        AppLogger::warning(
            QStringLiteral("Ligne de facture illisible (account.bill %1, ligne %2) : %3")
                .arg(QString::number(bill.id.value_or(0)),
                    line.id ? QString::number(*line.id) : QStringLiteral("?"), line.reason));
    }
}
} // namespace

BillingHolder::BillingHolder(AppContainer* container, BillOwner owner, QObject* parent)
    : NotifierBase(parent)
    , m_container(container)
    , m_owner(std::move(owner))
    , m_loads(LatestLoadNotifier<LoadedBills>::Value::loading())
{ }

BillingPeriod BillingHolder::period() const
{
    return BillingPeriod::of(m_filter, QDateTime::currentDateTime(), m_customStart, m_customEnd);
}

QString BillingHolder::loadFailureHeading()
{
    return QStringLiteral("Erreur chargement :");
}

QCoro::Task<BillingHolder::LoadedBills> BillingHolder::loadAllBills(
    ApiService* api, BillOwner owner, BillingPeriod period, int cap)
{
    const auto readBill = [](const Json& row) { return std::optional<Bill>(Bill::fromJson(row)); };
    LoadedBills loaded;
    QList<Bill>& all = loaded.bills;
    int afterId = 0;
    // Each read asks as many bills as one list read answers (up to the cap and one more, which
    // tells whether the server holds more); the server cuts its replies for their bytes, and the
    // read follows them.
    while (all.size() <= cap) {
        const int asked = std::min(ApiService::listRowCap, cap + 1 - static_cast<int>(all.size()));
        const QList<Bill> page = co_await api->getListObject<Bill>(QStringLiteral("account.bill"),
            billsPageCondition(owner, period, afterId), readBill, asked);
        for (const Bill& bill : page)
            logUnreadableLines(bill);
        all += page;
        if (page.size() < asked || page.last().id.value_or(0) <= afterId)
            break;
        afterId = page.last().id.value_or(0);
    }
    if (all.size() > cap) {
        AppLogger::warning(
            QStringLiteral("Factures : liste coupée à %1 factures, les suivantes ne sont pas lues")
                .arg(cap));
        all.resize(std::max(cap, 0));
        loaded.cut = true;
    }
    co_return loaded;
}

QCoro::Task<bool> BillingHolder::load()
{
    _setLoading(true);
    const std::optional<LatestLoadNotifier<LoadedBills>::Value> answer = co_await m_loads.latest(
        loadAllBills(m_container->apiServiceProvider(), m_owner, period(), m_billCap));
    // None: the holder is gone, or a newer load will answer.
    if (!answer)
        co_return false;
    const bool loaded = !answer->hasError();
    if (loaded) {
        m_loadFailure.reset();
        _takeLoaded(answer->value());
    } else {
        AppLogger::error(QStringLiteral("Erreur chargement des factures : ") + answer->error());
        // The bills held stay; the tab says that these are not the period's.
        m_loadFailure = RequestFailure::fromText(answer->error());
        if (m_loadFailure->endsSession())
            m_container->failureReporter()->report(*m_loadFailure, loadFailureHeading());
    }
    _setLoading(false);
    co_return loaded;
}

void BillingHolder::reload()
{
    runDetached([](BillingHolder* holder) -> QCoro::Task<> { co_await holder->load(); }(this),
        QStringLiteral("Factures"));
}

void BillingHolder::chooseFilter(BillingDateFilter filter)
{
    m_filter = filter;
    reload();
}

void BillingHolder::setCustomPeriod(const QDate& start, const QDate& end)
{
    m_customStart = QDateTime(start, QTime(0, 0));
    m_customEnd = QDateTime(end, QTime(0, 0));
    chooseFilter(BillingDateFilter::custom);
}

void BillingHolder::_setLoading(bool loading)
{
    m_loading = loading;
    emit changed();
}

void BillingHolder::_takeLoaded(const LoadedBills& loaded)
{
    m_bills = loaded.bills;
    if (!loaded.cut)
        return;
    if (ToastHost* host = scaffoldMessengerKey().currentState()) {
        host->showToast(ToasterColor::orange,
            QStringLiteral("Liste incomplète : seules les %1 premières factures de la période sont "
                           "affichées et comptées")
                .arg(m_bills.size()),
            cutListToastDuration);
    }
}
