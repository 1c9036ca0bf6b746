// Times the notes tab of a contact with 200 cases: the list reply read and shown until the tab is
// laid out and painted; then cases of 50, 200 and 500 lines opened, each until it has settled:
// every queued show has run, every line card is on screen, the tab laid out and painted. The
// replies come from the test server on loopback, so the tap figures include the transfer and the
// server's own reading. Each opening is interleaved with its floor: a plain Qt list of the same
// rich-text items (one word-wrapped rich-text label per line in a scroll area, filled before it is
// shown), the figure the lines pane alone (a case already read) is held against. The tab is drawn
// under the program's dark theme. A first round, not counted, pays what only the first round of a
// process pays. Then the lines pane scrolled to its end, as the user holds the scroll bar at the
// bottom under a real event loop, for cases of 50, 500 and 2,000 lines: the time to the last card
// painted against the same cards built into a plain column before it shows (its floor, in the
// same rounds), and the longest pause of the event loop on the way. Last, what a line card holds
// against a word-wrapped rich-text label of the same subject and note: the heap in use
// (mallinfo2's uordblks) before and after a column of each is built, shown, laid out and painted,
// per item. Run by hand: QT_QPA_PLATFORM=offscreen ./bench/case_tab_bench [counted rounds, 15 if
// not given] [scroll: the scrolled pane only | memory: the cards' memory only]

#include "config/themes/visual_theme.h"
#include "data/models/user.h"
#include "data/providers/app_container.h"
#include "data/providers/auth_notifier.h"
#include "data/providers/record_providers.h"
#include "data/providers/reference_data_notifier.h"
#include "data/providers/settings_notifier2.h"
#include "data/providers/signed_in_session.h"
#include "presentation/widgets/record_tabs/cases/case_line_card.h"
#include "presentation/widgets/record_tabs/cases/case_lines_pane.h"
#include "presentation/widgets/record_tabs/cases/case_tab.h"
#include "presentation/widgets/record_tabs/cases/note_html.h"
#include "presentation/widgets/record_tabs/record_list_frame.h"
#include "screen_bench.h"
#include "scroll_bench.h"
#include "test_server.h"
#include "utils/local_time_zone.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPixmapCache>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <malloc.h>
#include <memory>
#include <string>
#include <vector>

using testserver::Json;

namespace {
constexpr int benchTenant = 2;
constexpr int benchContact = 5;
constexpr int benchCases = 200;
constexpr int benchRuns = 15;
// The case opened and its count of lines, one case per size.
struct OpenedCase
{
    int id;
    int lines;
};
constexpr OpenedCase benchOpened[] = { { 1, 50 }, { 2, 200 }, { 3, 500 } };
const QString benchNoteHtml = QStringLiteral("<p>Séance <b>détaillée</b> avec des exercices.</p>"
                                             "<ul><li>Étirements</li><li>Gainage</li></ul>");

std::string benchDay(int daysAgo)
{
    return QDate::currentDate()
        .addDays(-daysAgo)
        .toString(QStringLiteral("yyyy-MM-dd"))
        .toStdString();
}

void seedNotes(testserver::TestServer& server)
{
    for (int id = 1; id <= benchCases; ++id) {
        const std::string created = benchDay(id % 300) + " 09:00:00";
        server.store().insert("public.case",
            { { "id", id }, { "id_client", benchTenant }, { "is_deleted", 0 },
                { "create_date", created }, { "update_date", created }, { "userid_create", 1 },
                { "resource", "person" }, { "id_resource", benchContact },
                { "name", "Suivi " + std::to_string(id) }, { "description", "Suivi" },
                { "state", id % 3 ? "open" : "resolved" }, { "priority", "normal" },
                { "note", "Dossier de suivi" } });
    }
    const std::string note = NoteHtml::encode(benchNoteHtml).toStdString();
    int lineId = 0;
    for (const OpenedCase& opened : benchOpened) {
        for (int rank = 1; rank <= opened.lines; ++rank) {
            const std::string day = benchDay(rank % 300) + " 10:00:00";
            server.store().insert("public.case_history",
                { { "id", ++lineId }, { "id_client", benchTenant }, { "is_deleted", 0 },
                    { "create_date", day }, { "update_date", day }, { "userid_create", 1 },
                    { "id_case", opened.id }, { "resource", "person" },
                    { "id_resource", benchContact }, { "resource_name", "admin" },
                    { "description", "Séance " + std::to_string(rank) }, { "note", note },
                    { "date", day } });
        }
    }
}

bool allVisible(const QList<QWidget*>& widgets)
{
    return std::all_of(
        widgets.begin(), widgets.end(), [](const QWidget* widget) { return widget->isVisible(); });
}

// Runs what the event loop holds until `shown` gives every widget it waits for on screen (a
// minute at most), then lays `window` out and paints it.
void settle(QWidget* window, const std::function<QList<QWidget*>()>& shown)
{
    QElapsedTimer limit;
    limit.start();
    while (!allVisible(shown()) && limit.elapsed() < 60000) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    QCoreApplication::sendPostedEvents();
    ScreenBench::layOutAndPaint(window);
    QCoreApplication::sendPostedEvents();
    ScreenBench::layOutAndPaint(window);
}

QList<QWidget*> cardsOf(const CaseLinesPane* pane)
{
    QList<QWidget*> cards;
    for (CaseLineCard* card : pane->cards())
        cards << card;
    return cards;
}

// A word-wrapped rich-text label of the subject and note of `line`.
QLabel* richLabel(const CaseHistory& line, QWidget* parent)
{
    auto* label = new QLabel(
        QStringLiteral("<p><b>%1</b></p>%2")
            .arg(line.description.value_or(QString()).toHtmlEscaped(), NoteHtml::decode(line.note)),
        parent);
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    return label;
}

// The floor: a plain Qt list of the same rich-text items as the pane shows cards (`count`),
// filled before it is shown.
QList<QWidget*> showPlainList(QScrollArea* area, const Case& record, qsizetype count)
{
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    QList<QWidget*> labels;
    for (const CaseHistory& line : record.lstCaseHistory.mid(0, count)) {
        QLabel* label = richLabel(line, content);
        layout->addWidget(label);
        labels << label;
    }
    layout->addStretch();
    area->setWidget(content);
    return labels;
}

void reportFloor(const char* label, std::vector<double> measured, std::vector<double> floor)
{
    std::vector<double> ratios;
    for (std::size_t run = 0; run < measured.size(); ++run)
        ratios.push_back(measured[run] / floor[run]);
    std::sort(ratios.begin(), ratios.end());
    std::sort(measured.begin(), measured.end());
    std::printf("%-34s median %8.2f ms   floor %8.2f ms   ratio %.2f (median of runs)\n", label,
        measured[measured.size() / 2], floor[floor.size() / 2], ratios[ratios.size() / 2]);
}

Case caseOfLines(int count)
{
    Case record;
    record.id = 1;
    record.description = QStringLiteral("Suivi");
    const QString note = NoteHtml::encode(benchNoteHtml);
    for (int rank = 1; rank <= count; ++rank) {
        CaseHistory line;
        line.id = rank;
        line.updateDate = QDateTime(QDate(2025, 5, 10), QTime(10, 0));
        line.resourceName = QStringLiteral("admin");
        line.description = QStringLiteral("Séance %1").arg(rank);
        line.note = note;
        record.lstCaseHistory.append(line);
    }
    return record;
}

// The lines pane of cases of 50, 500 and 2,000 lines scrolled to its end, against its floor.
void scrollToTheEnd(QWidget& window, int runs)
{
    const QRect paneGeometry(370, 0, window.width() - 370, window.height());
    for (const int count : { 50, 500, 2000 }) {
        const Case record = caseOfLines(count);
        const int rounds = count >= 2000 ? std::max(1, runs / 5) : std::max(1, runs / 2);
        std::vector<ScrollBench::Scrolled> scrolled;
        std::vector<double> floor;
        for (int run = 0; run <= rounds; ++run) {
            auto pane = std::make_unique<CaseLinesPane>(&window);
            pane->setGeometry(paneGeometry);
            pane->show();
            pane->setCase(record);
            settle(&window, [&pane] { return cardsOf(pane.get()); });
            CaseLinesPane* shown = pane.get();
            const ScrollBench::Scrolled toEnd
                = ScrollBench::scrollToEnd(&window, shown, [shown, count] {
                      return shown->cards().size() == count && shown->cards().last()->isVisible();
                  });
            pane.reset();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

            auto area = std::make_unique<QScrollArea>(&window);
            area->setWidgetResizable(true);
            area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            area->setGeometry(paneGeometry);
            area->show();
            ScreenBench::layOutAndPaint(&window);
            const double plain = ScrollBench::plainList(
                &window, area.get(), count, [&record](int index, QWidget* parent) {
                    return new CaseLineCard(record.lstCaseHistory.at(index), parent);
                });
            area.reset();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (run > 0) {
                scrolled.push_back(toEnd);
                floor.push_back(plain);
            }
        }
        const QByteArray label = QStringLiteral("%1 lines, scrolled:").arg(count).toUtf8();
        ScrollBench::report(label.constData(), scrolled, floor);
    }
}

// The heap in use, in KiB.
double heapKiB()
{
    QPixmapCache::clear();
    return double(mallinfo2().uordblks) / 1024.0;
}

// The heap that `count` items made by `make` hold, per item in KiB: a column of them built in a
// scroll area, shown, laid out and painted, against the heap before.
double heapPerItem(QWidget& window, int count,
    const std::function<QWidget*(const CaseHistory& line, QWidget* parent)>& make)
{
    const Case record = caseOfLines(count);
    auto area = std::make_unique<QScrollArea>(&window);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setGeometry(370, 0, window.width() - 370, window.height());
    area->show();
    ScreenBench::layOutAndPaint(&window);
    const double before = heapKiB();
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    for (const CaseHistory& line : record.lstCaseHistory)
        layout->addWidget(make(line, column));
    layout->addStretch();
    area->setWidget(column);
    ScreenBench::layOutAndPaint(&window);
    // Every item painted once, as the user sees each while scrolling.
    QScrollBar* bar = area->verticalScrollBar();
    for (int value = 0; value <= bar->maximum(); value += area->viewport()->height()) {
        bar->setValue(value);
        ScreenBench::layOutAndPaint(&window);
    }
    const double after = heapKiB();
    area.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return (after - before) / count;
}

// What a line card holds against a rich-text label of the same subject and note.
void cardMemory(QWidget& window, int runs)
{
    constexpr int count = 200;
    const auto card = [](const CaseHistory& line, QWidget* parent) -> QWidget* {
        return new CaseLineCard(line, parent);
    };
    const auto label = [](const CaseHistory& line, QWidget* parent) -> QWidget* {
        return richLabel(line, parent);
    };
    std::vector<double> cards, labels, ratios;
    for (int run = 0; run <= std::max(1, runs / 3); ++run) {
        const double perCard = heapPerItem(window, count, card);
        const double perLabel = heapPerItem(window, count, label);
        if (run > 0) {
            cards.push_back(perCard);
            labels.push_back(perLabel);
            ratios.push_back(perCard / perLabel);
        }
    }
    std::printf("heap per item (%d items shown and painted): line card %6.1f KiB   rich-text label "
                "%6.1f KiB   ratio %.2f (medians of %zu runs)\n",
        count, ScrollBench::median(cards), ScrollBench::median(labels), ScrollBench::median(ratios),
        ratios.size());
}

} // namespace

int main(int argc, char* argv[])
{
    pinLocalTimeZone();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : benchRuns;
    visualThemeFor(AppTheme::dark).apply(app);

    testserver::TestServerOptions options;
    options.passwordKey = "abcdefghijklmnop";
    testserver::TestServer server(options);
    seedNotes(server);
    server.start();

    AppContainer container;
    setAppContainerRef(&container);
    ScreenBench::signIn(container, server, benchTenant);
    ReferenceDataNotifier* referenceData = container.records()->referenceDataNotifierProvider();
    if (!QTest::qWaitFor([referenceData] { return !referenceData->state().isLoading; }, 5000))
        std::printf("the reference data did not load\n");

    auto contact = std::make_shared<Contact>();
    contact->id = benchContact;
    contact->idClient = benchTenant;
    contact->firstname = QStringLiteral("Aimé");
    contact->lastname = QStringLiteral("Delorme");

    QWidget window;
    window.resize(1200, 900);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        std::printf("the window was not shown\n");
    // "scroll" or "memory" after the rounds: that part only.
    const std::string only = argc > 2 ? argv[2] : std::string();
    if (only == "scroll" || only == "memory") {
        if (only == "scroll")
            scrollToTheEnd(window, runs);
        else
            cardMemory(window, runs);
        setAppContainerRef(nullptr);
        return 0;
    }
    std::vector<double> listed;
    for (int run = 0; run <= runs; ++run) {
        auto tab
            = std::make_unique<CaseTab>(&container, contact, QStringLiteral("case_con_5"), &window);
        tab->setGeometry(window.rect());
        tab->show();
        QSignalSpy loaded(tab.get(), &CaseTab::casesLoaded);
        if (!loaded.wait(5000))
            std::printf("the first load did not come\n");
        ScreenBench::layOutAndPaint(&window);

        // The refresh: the list reply to the tab painted.
        QElapsedTimer timer;
        timer.start();
        emit tab->frame()->reloadRequested();
        if (!loaded.wait(5000))
            std::printf("the list did not come\n");
        ScreenBench::layOutAndPaint(&window);
        if (run > 0)
            listed.push_back(double(timer.nsecsElapsed()) / 1e6);
        tab.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ScreenBench::report("list reply (200 cases) → tab painted", listed);

    for (const OpenedCase& opened : benchOpened) {
        // The 500 lines of a slow opening would take minutes a round: fewer rounds for them.
        const int rounds = opened.lines >= 500 ? std::max(1, runs / 3) : runs;
        std::vector<double> tapped, shown, floor;
        int visibleCards = 0;
        int cardCount = 0;
        for (int run = 0; run <= rounds; ++run) {
            // A tap on the case: its detail reply to every line card shown and the tab painted.
            auto tab = std::make_unique<CaseTab>(
                &container, contact, QStringLiteral("case_con_5"), &window);
            tab->setGeometry(window.rect());
            tab->show();
            QSignalSpy loaded(tab.get(), &CaseTab::casesLoaded);
            if (!loaded.wait(5000))
                std::printf("the list did not come\n");
            ScreenBench::layOutAndPaint(&window);
            QSignalSpy selected(tab.get(), &CaseTab::selectionChanged);
            QElapsedTimer timer;
            timer.start();
            emit tab->frame()->rowActivated(opened.id);
            if (!selected.wait(5000))
                std::printf("the case did not open\n");
            settle(&window, [&tab] { return cardsOf(tab->linesPane()); });
            const double tapMs = double(timer.nsecsElapsed()) / 1e6;
            const Case record = tab->selectedCase().value_or(Case());
            const QList<QWidget*> cards = cardsOf(tab->linesPane());
            visibleCards = int(std::count_if(
                cards.begin(), cards.end(), [](QWidget* card) { return card->isVisible(); }));
            cardCount = int(cards.size());
            tab.reset();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

            // The lines pane alone given the case as read, at the size it has in the tab.
            auto pane = std::make_unique<CaseLinesPane>(&window);
            pane->setGeometry(370, 0, window.width() - 370, window.height());
            pane->show();
            ScreenBench::layOutAndPaint(&window);
            timer.restart();
            pane->setCase(record);
            settle(&window, [&pane] { return cardsOf(pane.get()); });
            const double paneMs = double(timer.nsecsElapsed()) / 1e6;
            pane.reset();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

            // Its floor, the same items in a plain list.
            auto area = std::make_unique<QScrollArea>(&window);
            area->setWidgetResizable(true);
            area->setGeometry(370, 0, window.width() - 370, window.height());
            area->show();
            ScreenBench::layOutAndPaint(&window);
            timer.restart();
            const QList<QWidget*> labels = showPlainList(area.get(), record, cardCount);
            settle(&window, [&labels] { return labels; });
            const double floorMs = double(timer.nsecsElapsed()) / 1e6;
            area.reset();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

            if (run > 0) {
                tapped.push_back(tapMs);
                shown.push_back(paneMs);
                floor.push_back(floorMs);
            }
        }
        std::printf("%d lines (%d rounds), cards visible at the end: %d of %d\n", opened.lines,
            rounds, visibleCards, cardCount);
        reportFloor("  tap → settled (with the reply)", tapped, floor);
        reportFloor("  case shown → settled", shown, floor);
    }
    scrollToTheEnd(window, runs);
    cardMemory(window, runs);
    setAppContainerRef(nullptr);
    return 0;
}
