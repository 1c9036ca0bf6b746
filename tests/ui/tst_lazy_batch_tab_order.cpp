#include "presentation/kit/lazy_batches.h"
#include "test_registry.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {
// A row of a batch: a text that takes no focus between two buttons.
QWidget* tabOrderRow(QWidget* parent, QList<QWidget*>& stops)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    auto* edit = new QPushButton(QStringLiteral("Modifier"), row);
    layout->addWidget(edit);
    layout->addWidget(new QLabel(QStringLiteral("Ligne"), row));
    auto* remove = new QPushButton(QStringLiteral("Supprimer"), row);
    layout->addWidget(remove);
    stops << edit << remove;
    return row;
}

// Whether every widget that `row` holds follows it in the focus chain, before anything else: a
// row moved for Tab moves whole, its labels with it.
bool holdsTogether(QWidget* row)
{
    const auto held = row->findChildren<QWidget*>().size();
    QWidget* next = row->nextInFocusChain();
    for (qsizetype index = 0; index < held; ++index, next = next->nextInFocusChain()) {
        if (!row->isAncestorOf(next))
            return false;
    }
    return true;
}

// The widget that Tab moves to from `from`.
QWidget* nextTabStop(QWidget* from)
{
    QWidget* next = from->nextInFocusChain();
    while (next != from && !(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    return next;
}
} // namespace

// A list built in batches: each batch's rows come, for Tab, right after the rows before them, in
// their order, whether or not the window built other widgets between two batches; a row moved
// there moves with everything it holds.
class TestLazyBatchTabOrder : public QObject
{
    Q_OBJECT

private slots:
    void batchesFollowEachOtherInTabOrder_data()
    {
        QTest::addColumn<bool>("fieldBetweenBatches");
        QTest::newRow("nothing built between batches") << false;
        QTest::newRow("a field built between batches") << true;
    }

    void batchesFollowEachOtherInTabOrder()
    {
        QFETCH(bool, fieldBetweenBatches);
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* head = new QPushButton(QStringLiteral("Nouveau"), &window);
        column->addWidget(head);
        QList<QWidget*> stops;
        QList<QWidget*> rows;
        QWidget* tail = head;
        for (int batchIndex = 0; batchIndex < 3; ++batchIndex) {
            QList<QWidget*> batch;
            for (int rowIndex = 0; rowIndex < 4; ++rowIndex) {
                batch << tabOrderRow(&window, stops);
                column->addWidget(batch.last());
            }
            tail = LazyBatches::chainAfter(tail, batch);
            rows << batch;
            if (fieldBetweenBatches)
                column->addWidget(new QLineEdit(&window));
        }
        QCOMPARE(tail, stops.last());
        QWidget* at = head;
        for (QWidget* stop : std::as_const(stops)) {
            at = nextTabStop(at);
            QCOMPARE(at, stop);
        }
        for (QWidget* row : std::as_const(rows))
            QVERIFY(holdsTogether(row));
    }

    void batchWithoutStopsLeavesTheTailAsItIs()
    {
        QWidget window;
        auto* head = new QPushButton(QStringLiteral("Nouveau"), &window);
        auto* text = new QLabel(QStringLiteral("Ligne"), &window);
        QCOMPARE(LazyBatches::chainAfter(head, { text }), head);
        QCOMPARE(LazyBatches::chainAfter(nullptr, {}), static_cast<QWidget*>(nullptr));
    }
};

AUMIRA_TEST(TestLazyBatchTabOrder)
#include "tst_lazy_batch_tab_order.moc"
