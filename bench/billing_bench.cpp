// Times the billing screens: in the bill editor with 100 lines, an edit (a line removed) until
// the lines and totals are redrawn and painted; in the billing tab with 500 bills of a period, a
// refresh until the panels are painted, against the same 500 bills only fetched and read (10
// pages of 50 on loopback), so that the difference is the tab's own work from the replies to the
// paint. The tab's work is also timed directly, from the moment the tab has the answer in hand
// (its refresh button enabled again) to the paint. Every wait is a real event loop. Then a list of
// 500 and of 5,000 bills scrolled to its end, as the user holds the scroll bar at the bottom: the
// time to the last row painted against the same rows built into a plain column before it shows
// (its floor, in the same rounds), and the longest pause of the event loop on the way. Drawn
// under the program's dark theme. Run by hand:
// QT_QPA_PLATFORM=offscreen ./bench/billing_bench [counted rounds, 30 if not given]
// [scroll: the scrolled lists only]

#include "config/themes/record_look.h"
#include "config/themes/visual_theme.h"
#include "data/models/bill_owner.h"
#include "data/models/contact.h"
#include "data/models/user.h"
#include "data/providers/bill_editor_source.h"
#include "data/providers/app_container.h"
#include "data/providers/auth_notifier.h"
#include "data/providers/settings_notifier2.h"
#include "data/providers/signed_in_session.h"
#include "presentation/widgets/record_tabs/billing/bill_edit_dialog.h"
#include "presentation/widgets/record_tabs/billing/bill_row.h"
#include "presentation/widgets/record_tabs/billing/bill_row_list.h"
#include "presentation/widgets/record_tabs/billing/billing_tab.h"
#include "screen_bench.h"
#include "scroll_bench.h"
#include "test_server.h"
#include "utils/local_time_zone.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

using testserver::Json;

namespace {
constexpr int benchTenant = 2;
constexpr int benchContact = 5;
constexpr int billCount = 500;
constexpr int lineCount = 100;
constexpr int defaultRounds = 30;

Json benchBase(int id)
{
    return Json { { "id", id }, { "id_client", benchTenant }, { "is_deleted", 0 },
        { "create_date", "2024-03-01 09:00:00" }, { "update_date", "2024-03-02 10:00:00" },
        { "userid_create", 1 } };
}

Bill billWithLines(int count)
{
    Bill bill = Bill::fromJson(benchBase(1));
    QList<ItemResource> lines;
    for (int i = 0; i < count; ++i) {
        ItemResource line;
        line.id = 1000 + i;
        line.itemName = QStringLiteral("Séance %1").arg(i + 1);
        line.description = QStringLiteral("Suivi hebdomadaire");
        line.quantity = 1 + i % 3;
        line.price = 45.5;
        line.taxe = i % 4 == 0 ? 0.0 : 1.0;
        lines.append(line);
    }
    bill.lstItemResource = lines;
    bill.idCompany = benchContact;
    bill.resourceCompany = QStringLiteral("person");
    return bill;
}

void report(const char* label, std::vector<double> millis)
{
    std::sort(millis.begin(), millis.end());
    std::printf("%-44s best %7.2f ms   median %7.2f ms   worst %7.2f ms   (%zu runs)\n", label,
        millis.front(), millis[millis.size() / 2], millis.back(), millis.size());
}

// Starts `timer` when the watched button is enabled again: the tab does so when a load's answer
// is in hand, just before it draws it; then ends the event loop that waits for the answer.
class BillingAnswerClock : public QObject
{
public:
    explicit BillingAnswerClock(QElapsedTimer& timer)
        : m_timer(timer)
    { }

    // Runs a real event loop until the answer is in hand.
    void waitForAnswer()
    {
        QEventLoop loop;
        m_loop = &loop;
        loop.exec();
        m_loop = nullptr;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::EnabledChange && static_cast<QWidget*>(watched)->isEnabled()) {
            m_timer.start();
            if (m_loop)
                m_loop->quit();
        }
        return false;
    }

private:
    QElapsedTimer& m_timer;
    QEventLoop* m_loop = nullptr;
};

// The task's result, awaited under a real event loop.
template<typename T> T awaitBenchTask(QCoro::Task<T> task)
{
    std::optional<T> result;
    QEventLoop loop;
    bool done = false;
    auto run = [&]() -> QCoro::Task<> {
        result = co_await std::move(task);
        done = true;
        loop.quit();
    };
    auto running = run();
    if (!done)
        loop.exec();
    return std::move(*result);
}

QList<Bill> scrolledBills(int count)
{
    QList<Bill> bills;
    for (int id = 1; id <= count; ++id) {
        Json bill = benchBase(id);
        bill["billno"] = std::to_string(id);
        bill["name"] = "Facture " + std::to_string(id);
        bill["date_billed"] = "2025-05-10";
        bill["total"] = "114.975";
        bill["paid"] = id % 2;
        bill["is_quote"] = id % 7 == 0 ? 1 : 0;
        bills.append(Bill::fromJson(bill));
    }
    return bills;
}

// Lists of 500 and 5,000 bills scrolled to their end, against their floor.
void scrollToTheEnd(int runs)
{
    QWidget window;
    window.resize(1200, 900);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        std::printf("the window was not shown\n");
    const QRect listGeometry(0, 0, 580, window.height());
    for (const int count : { 500, 5000 }) {
        const QList<Bill> bills = scrolledBills(count);
        const int rounds = count >= 5000 ? std::max(1, runs / 10) : std::max(1, runs / 3);
        std::vector<ScrollBench::Scrolled> scrolled;
        std::vector<double> floor;
        for (int run = 0; run <= rounds; ++run) {
            auto list = std::make_unique<BillRowList>(&window);
            list->setGeometry(listGeometry);
            list->show();
            list->setBills(bills);
            ScreenBench::layOutAndPaint(&window);
            BillRowList* shown = list.get();
            const ScrollBench::Scrolled toEnd
                = ScrollBench::scrollToEnd(&window, shown, [shown, count] {
                      return shown->rows().size() == count && shown->rows().last()->isVisible();
                  });
            list.reset();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

            auto area = std::make_unique<QScrollArea>(&window);
            area->setWidgetResizable(true);
            area->setFrameShape(QFrame::NoFrame);
            area->setGeometry(listGeometry);
            area->show();
            ScreenBench::layOutAndPaint(&window);
            const double plain = ScrollBench::plainList(
                &window, area.get(), count, [&bills](int index, QWidget* parent) {
                    auto* row = new BillRow(bills.at(index), parent);
                    applyRecordLook(row);
                    return row;
                });
            area.reset();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (run > 0) {
                scrolled.push_back(toEnd);
                floor.push_back(plain);
            }
        }
        const QByteArray label = QStringLiteral("%1 bills, scrolled:").arg(count).toUtf8();
        ScrollBench::report(label.constData(), scrolled, floor);
    }
}
} // namespace

int main(int argc, char* argv[])
{
    pinLocalTimeZone();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : defaultRounds;
    visualThemeFor(AppTheme::dark).apply(app);

    testserver::TestServerOptions options;
    options.passwordKey = "abcdefghijklmnop";
    testserver::TestServer server(options);
    Json contactRow = benchBase(benchContact);
    contactRow["firstname"] = "Aimé";
    contactRow["lastname"] = "Delorme";
    server.store().insert("person.contact", contactRow);
    const std::string today = QDate::currentDate().toString(Qt::ISODate).toStdString();
    for (int id = 1; id <= billCount; ++id) {
        Json bill = benchBase(id);
        bill["billno"] = std::to_string(id);
        bill["name"] = "Facture " + std::to_string(id);
        bill["date_billed"] = today;
        const bool sale = id % 3 != 0;
        bill["id_company"] = sale ? benchContact : 0;
        bill["resource_company"] = sale ? "person" : "company";
        bill["id_customer"] = sale ? 0 : benchContact;
        bill["resource"] = sale ? "company" : "person";
        bill["total"] = "114.975";
        bill["paid"] = id % 2;
        bill["is_quote"] = id % 7 == 0 ? 1 : 0;
        server.store().insert("account.bill", bill);
    }
    server.start();

    AppContainer container;
    setAppContainerRef(&container);
    ScreenBench::signIn(container, server, benchTenant);
    const auto contact = std::make_shared<const Contact>(Contact::fromJson(contactRow));

    // "scroll" after the rounds: the scrolled lists only.
    if (argc > 2 && std::string(argv[2]) == "scroll") {
        scrollToTheEnd(rounds);
        setAppContainerRef(nullptr);
        return 0;
    }

    // The editor: one line removed per round, from 100 lines down.
    {
        BillEditorInput input;
        input.record = contact;
        input.bill = billWithLines(lineCount + rounds + 1);
        BillEditorSource source(&container);
        BillEditDialog editor(&container, &source, input);
        editor.show();
        if (!QTest::qWaitForWindowExposed(&editor))
            std::printf("the editor was not shown\n");
        std::vector<double> edits;
        for (int round = 0; round <= rounds; ++round) {
            QElapsedTimer timer;
            timer.start();
            editor.removeLine(static_cast<int>(editor.draft().lines.size()) - 1);
            ScreenBench::layOutAndPaint(&editor);
            if (round > 0)
                edits.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        report("editor, ~100 lines: edit → totals painted", edits);
    }

    // The tab: a refresh of 500 bills against their bare fetch and reading.
    {
        QWidget window;
        window.resize(1200, 900);
        BillingTab tab(&container, contact, QStringLiteral("billing_con_5"), &window);
        tab.setGeometry(window.rect());
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            std::printf("the window was not shown\n");
        if (!QTest::qWaitFor([&] { return server.callCount("/objects") > 0 && !tab.isLoading(); }))
            std::printf("the first load did not end\n");
        std::vector<double> refreshed;
        std::vector<double> fetched;
        std::vector<double> drawn;
        QElapsedTimer answered;
        BillingAnswerClock answerClock(answered);
        tab.refreshButton()->installEventFilter(&answerClock);
        for (int round = 0; round <= rounds; ++round) {
            QElapsedTimer timer;
            timer.start();
            const QList<Bill> bills
                = awaitBenchTask(BillingHolder::loadAllBills(container.apiServiceProvider(),
                                     BillOwner::of(*contact), tab.period()))
                      .bills;
            const double fetch = double(timer.nsecsElapsed()) / 1e6;
            timer.restart();
            tab.refreshButton()->click();
            if (tab.isLoading())
                answerClock.waitForAnswer();
            ScreenBench::layOutAndPaint(&window);
            const double refresh = double(timer.nsecsElapsed()) / 1e6;
            const double draw = double(answered.nsecsElapsed()) / 1e6;
            if (bills.size() != billCount || tab.bills().size() != billCount)
                std::printf("expected %d bills, fetched %lld, shown %lld\n", billCount,
                    static_cast<long long>(bills.size()),
                    static_cast<long long>(tab.bills().size()));
            if (round > 0) {
                fetched.push_back(fetch);
                refreshed.push_back(refresh);
                drawn.push_back(draw);
            }
        }
        report("tab, 500 bills: answer in hand → painted", drawn);
        report("tab, 500 bills: refresh → painted", refreshed);
        report("tab, 500 bills: fetched and read only", fetched);
        std::sort(refreshed.begin(), refreshed.end());
        std::sort(fetched.begin(), fetched.end());
        std::printf("tab's own work, replies → painted (median difference): %.2f ms\n",
            refreshed[refreshed.size() / 2] - fetched[fetched.size() / 2]);
    }
    scrollToTheEnd(rounds);
    setAppContainerRef(nullptr);
    return 0;
}
