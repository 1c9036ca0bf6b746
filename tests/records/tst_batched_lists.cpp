#include "test_registry.h"

#include "data/models/bill.h"
#include "data/models/bill_attachment.h"
#include "data/models/case.h"
#include "data/models/extra_info.h"
#include "data/models/item_resource.h"
#include "data/models/reference_data.h"
#include "presentation/kit/lazy_batches.h"
#include "presentation/kit/note_text_view.h"
#include "presentation/widgets/admin_frame/admin_card_grid.h"
#include "presentation/widgets/record/product_line_dialog.h"
#include "presentation/widgets/record/section_list_card.h"
#include "presentation/widgets/record/sub_record_owner.h"
#include "presentation/widgets/record_tabs/billing/bill_attachments_panel.h"
#include "presentation/widgets/record_tabs/billing/bill_row.h"
#include "presentation/widgets/record_tabs/billing/bill_row_list.h"
#include "presentation/widgets/record_tabs/cases/case_line_card.h"
#include "presentation/widgets/record_tabs/cases/case_lines_pane.h"
#include "presentation/widgets/record_tabs/cases/note_html.h"

#include <QAbstractTextDocumentLayout>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// A scrolled list built in batches: the area and the items built so far.
struct BatchedList
{
    std::unique_ptr<QScrollArea> area;
    std::function<QList<QWidget*>()> built;
};

BatchedList caseLines(int count)
{
    Case record;
    record.id = 1;
    record.description = QStringLiteral("Suivi");
    for (int id = 1; id <= count; ++id) {
        CaseHistory line;
        line.id = id;
        line.description = QStringLiteral("Séance %1").arg(id);
        line.note = NoteHtml::encode(QStringLiteral("<p>Note de <b>séance</b> %1</p>").arg(id));
        record.lstCaseHistory.append(line);
    }
    auto* pane = new CaseLinesPane;
    pane->setCase(record);
    return { std::unique_ptr<QScrollArea>(pane), [pane] {
                QList<QWidget*> cards;
                for (CaseLineCard* card : pane->cards())
                    cards << card;
                return cards;
            } };
}

BatchedList bills(int count)
{
    QList<Bill> listed;
    for (int id = 1; id <= count; ++id) {
        listed.append(Bill::fromJson({ { "id", id }, { "billno", std::to_string(id) },
            { "name", "Facture " + std::to_string(id) }, { "date_billed", "2025-05-10" },
            { "total", "114.975" }, { "paid", id % 2 } }));
    }
    auto* list = new BillRowList;
    list->setBills(listed);
    return { std::unique_ptr<QScrollArea>(list), [list] {
                QList<QWidget*> rows;
                for (BillRow* row : list->rows())
                    rows << row;
                return rows;
            } };
}

// A list shown in a window of its own: the area it scrolls in, how many items it lists and how
// many it has built.
struct ShownList
{
    std::unique_ptr<QWidget> window;
    QScrollArea* area = nullptr;
    qsizetype listed = 0;
    std::function<qsizetype()> built;
};

ShownList shownAlone(BatchedList list, qsizetype listed)
{
    QScrollArea* area = list.area.get();
    return { std::move(list.area), area, listed, [built = list.built] { return built().size(); } };
}

// `part` as the whole content of a scroll area, above a stretch, as a tab holds its cards.
ShownList shownInArea(QWidget* part, qsizetype listed, std::function<qsizetype()> built)
{
    auto* area = new QScrollArea;
    area->setWidgetResizable(true);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->addWidget(part);
    column->addStretch();
    area->setWidget(content);
    return { std::unique_ptr<QWidget>(area), area, listed, std::move(built) };
}

ShownList sectionCard(int count)
{
    QList<SubRecordRowData> rows;
    for (int index = 1; index <= count; ++index) {
        SubRecordRowData row;
        row.title = QStringLiteral("Adresse %1").arg(index);
        rows.append(row);
    }
    auto* card = new SectionListCard(QStringLiteral("Adresses"), QIcon());
    card->setRows(rows, {});
    return shownInArea(card, count, [card] { return card->rows().size(); });
}

ShownList attachments(int count)
{
    QList<BillAttachment> documents;
    for (int index = 1; index <= count; ++index)
        documents.append({ QStringLiteral("document-%1.pdf").arg(index), "%PDF", index });
    auto* panel = new BillAttachmentsPanel(documents);
    return shownInArea(panel, count, [panel] { return panel->previewButtons().size(); });
}

ShownList adminCards(int count)
{
    auto* grid = new AdminCardGrid(280, 60, QStringLiteral("Aucun site"));
    grid->setCards(count, [](qsizetype index, QWidget* parent) -> QWidget* {
        return new QLabel(QStringLiteral("Site %1").arg(index + 1), parent);
    });
    return { std::unique_ptr<QWidget>(grid), grid, count, [grid] { return grid->cards().size(); } };
}

ShownList productEntries(int count)
{
    ItemResource line;
    line.id = 1;
    line.itemName = QStringLiteral("Produit");
    QList<ExtraInfo> entries;
    for (int index = 1; index <= count; ++index) {
        ExtraInfo entry;
        entry.id = index;
        entry.description = QStringLiteral("Info %1").arg(index);
        entry.value = QStringLiteral("Valeur %1").arg(index);
        entries.append(entry);
    }
    line.lstExtraInfo = entries;
    auto* dialog = new ProductLineDialog(
        SubRecordOwner(), line, false, [] { return std::nullopt; }, QStringLiteral("fr"), nullptr,
        nullptr);
    return { std::unique_ptr<QWidget>(dialog), dialog->findChild<QScrollArea*>(), count,
        [dialog] { return dialog->entryEditButtons().size(); } };
}

// Counts, for the items given, the layout requests that reach the widgets holding them, the
// resizes that reach the items themselves and the times the rich text they show is laid out
// again at another width (as when a layout asks its height for a width).
class LayoutWatch : public QObject
{
public:
    explicit LayoutWatch(const QList<QWidget*>& items)
    {
        for (QWidget* item : items) {
            m_items.insert(item);
            m_holders.insert(item->parentWidget());
            for (const NoteTextView* note : item->findChildren<NoteTextView*>()) {
                connect(note->document()->documentLayout(),
                    &QAbstractTextDocumentLayout::documentSizeChanged, this,
                    [this] { ++textLayouts; });
            }
        }
        qApp->installEventFilter(this);
    }
    ~LayoutWatch() override { qApp->removeEventFilter(this); }

    int holderRequests = 0;
    int itemResizes = 0;
    int textLayouts = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest && m_holders.contains(watched))
            ++holderRequests;
        else if (event->type() == QEvent::Resize && m_items.contains(watched))
            ++itemResizes;
        return false;
    }

private:
    QSet<QObject*> m_items;
    QSet<QObject*> m_holders;
};

bool allShown(const QList<QWidget*>& items)
{
    return QTest::qWaitFor(
        [&] {
            QCoreApplication::sendPostedEvents();
            return std::all_of(
                items.begin(), items.end(), [](QWidget* item) { return item->isVisible(); });
        },
        TestWaits::receiptMs);
}

} // namespace

Q_DECLARE_METATYPE(std::function<BatchedList()>)
Q_DECLARE_METATYPE(std::function<ShownList()>)

class TestBatchedLists : public QObject
{
    Q_OBJECT

private slots:
    void addingABatchLaysOutNoItemBuiltBefore_data()
    {
        QTest::addColumn<std::function<BatchedList()>>("make");
        QTest::newRow("lines of a case")
            << std::function<BatchedList()>([] { return caseLines(300); });
        QTest::newRow("bills") << std::function<BatchedList()>([] { return bills(400); });
    }

    // Scrolled to its end, a list adds its next batch on its own: what was built before is
    // neither laid out again, resized nor measured again, so that a long list costs the same at
    // each batch.
    void addingABatchLaysOutNoItemBuiltBefore()
    {
        QFETCH(std::function<BatchedList()>, make);
        BatchedList list = make();
        list.area->resize(700, 500);
        list.area->show();
        QVERIFY(QTest::qWaitForWindowExposed(list.area.get()));
        QScrollBar* bar = list.area->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        QVERIFY(allShown(list.built()));

        for (int batch = 0; batch < 3; ++batch) {
            // What was built has settled: its queued layouts have run, however long a loaded
            // machine took to come to them.
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            const QList<QWidget*> before = list.built();
            LayoutWatch watch(before);
            bar->setValue(bar->maximum());
            QTRY_VERIFY(list.built().size() > before.size());
            QVERIFY(allShown(list.built()));
            QCOMPARE(watch.holderRequests, 0);
            QCOMPARE(watch.itemResizes, 0);
            QCOMPARE(watch.textLayouts, 0);
        }
    }

    void aViewLeftUnfilledBuildsOnUntilItOverflows_data()
    {
        QTest::addColumn<std::function<ShownList()>>("make");
        QTest::newRow("bills") << std::function<ShownList()>(
            [] { return shownAlone(bills(400), 400); });
        QTest::newRow("lines of a case")
            << std::function<ShownList()>([] { return shownAlone(caseLines(300), 300); });
        QTest::newRow("rows of a section card")
            << std::function<ShownList()>([] { return sectionCard(400); });
        QTest::newRow("attachments of a bill")
            << std::function<ShownList()>([] { return attachments(400); });
        QTest::newRow("cards of an administration grid")
            << std::function<ShownList()>([] { return adminCards(200); });
        QTest::newRow("entries of a product line")
            << std::function<ShownList()>([] { return productEntries(400); });
    }

    // Shown in a view taller than its first batch, a list builds on, batch after batch, until
    // its rows overflow the view or every row is built: no scroll bar shows until then, and the
    // user could not reach the rows left otherwise.
    void aViewLeftUnfilledBuildsOnUntilItOverflows()
    {
        QFETCH(std::function<ShownList()>, make);
        ShownList list = make();
        QVERIFY(list.area);
        const qsizetype first = list.built();
        QVERIFY(first > 0 && first < list.listed);
        list.window->resize(1200, 4000);
        list.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(list.window.get()));
        const QScrollBar* bar = list.area->verticalScrollBar();
        QTRY_VERIFY2_WITH_TIMEOUT(list.built() == list.listed || bar->maximum() > 0,
            qPrintable(QStringLiteral("%1 of %2 built").arg(list.built()).arg(list.listed)), 10000);
        QVERIFY(list.built() > first);
    }

    void everyListAsksOncePerTurn_data() { aViewLeftUnfilledBuildsOnUntilItOverflows_data(); }

    // Made much taller at once, every list asks for one batch in the turn, whatever its end and
    // its content say meanwhile, and for the rest in the turns after, once it has painted.
    void everyListAsksOncePerTurn()
    {
        QFETCH(std::function<ShownList()>, make);
        ShownList list = make();
        list.window->resize(700, 500);
        list.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(list.window.get()));
        QTRY_VERIFY(list.area->verticalScrollBar()->maximum() > 0);
        QTest::qWait(50);
        auto* batches = list.window->findChild<LazyBatches*>();
        QVERIFY(batches);
        QSignalSpy asked(batches, &LazyBatches::moreWanted);
        const qsizetype before = list.built();

        list.window->resize(700, 4000);
        // The rest of this turn: layouts, range changes and paints, but no timer.
        for (int pass = 0; pass < 5; ++pass)
            QCoreApplication::sendPostedEvents();
        QCOMPARE(asked.count(), 1);
        const qsizetype afterOne = list.built();
        QVERIFY(afterOne > before);
        QTRY_VERIFY(list.built() > afterOne);
    }

    // A bill list whose end asks for more than a batch (made taller than one) adds one batch per
    // turn of the event loop: what its end asks for meanwhile waits until the list has painted,
    // so that the list never freezes for several batches at once.
    void billsAddOneBatchPerTurnOfTheEventLoop()
    {
        QWidget window;
        window.resize(700, 2600);
        BatchedList list = bills(600);
        list.area->setParent(&window);
        list.area->setGeometry(0, 0, 700, 500);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(list.area->verticalScrollBar()->maximum() > 0);
        QTest::qWait(50);
        const auto holders = [&list] {
            QSet<QWidget*> batches;
            for (QWidget* item : list.built())
                batches.insert(item->parentWidget());
            return batches.size();
        };
        const qsizetype before = holders();

        list.area->resize(700, 2600);
        // The rest of this turn: layouts, range changes and paints, but no timer.
        for (int pass = 0; pass < 5; ++pass)
            QCoreApplication::sendPostedEvents();
        QCOMPARE(holders(), before + 1);
        QVERIFY(allShown(list.built()));
        // The next turns add what the end still asks for.
        QTRY_VERIFY(holders() > before + 1);
    }

    // A batch that the grid builds as it is scrolled stops once it has spent its budget (its
    // cards are slow here: half the budget each), and the next turns build on until every card
    // is there.
    void scrolledGridBatchesStopAtTheirBudget()
    {
        constexpr int count = AdminCardGrid::batchSize + 12;
        AdminCardGrid grid(280, 60, QStringLiteral("Aucun site"));
        grid.setCards(count, [](qsizetype index, QWidget* parent) -> QWidget* {
            QThread::msleep(static_cast<unsigned long>(AdminCardGrid::turnBudget.count() / 2));
            return new QLabel(QStringLiteral("Site %1").arg(index + 1), parent);
        });
        QCOMPARE(grid.cards().size(), AdminCardGrid::batchSize);
        grid.resize(700, 500);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        auto* batches = grid.findChild<LazyBatches*>();
        QVERIFY(batches);
        // Connected after the grid: each count is taken once its batch is built.
        QList<qsizetype> built;
        connect(batches, &LazyBatches::moreWanted, this,
            [&built, &grid] { built.append(grid.cards().size()); });

        QTRY_VERIFY(grid.verticalScrollBar()->maximum() > 0);
        grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
        QTRY_VERIFY_WITH_TIMEOUT(grid.cards().size() == count, 60000);
        qsizetype before = AdminCardGrid::batchSize;
        for (const qsizetype after : std::as_const(built)) {
            QVERIFY2(after - before >= 1 && after - before <= 2,
                qPrintable(QStringLiteral("%1 cards in one batch").arg(after - before)));
            before = after;
        }
    }
};

AUMIRA_TEST(TestBatchedLists)
#include "tst_batched_lists.moc"
