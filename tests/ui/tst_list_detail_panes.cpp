#include "presentation/kit/list_detail_panes.h"
#include "test_registry.h"

#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

// Stacked with the detail pane first, the list pane gives up its rows to the pane below, but never
// less than its own controls need: details that grow after the panes were laid out (a row chosen)
// show whole, and the cap comes back when they shrink.
class TestListDetailPanes : public QObject
{
    Q_OBJECT

private slots:
    void listPaneKeepsWhatItsDetailsNeed();
};

void TestListDetailPanes::listPaneKeepsWhatItsDetailsNeed()
{
    auto* list = new QWidget;
    auto* listLayout = new QVBoxLayout(list);
    auto* rows = new QListWidget(list);
    rows->setMinimumHeight(20);
    listLayout->addWidget(rows, 1);
    auto* details = new QWidget(list);
    auto* detailsLayout = new QVBoxLayout(details);
    detailsLayout->addWidget(new QLabel(QStringLiteral("Sélectionnez un formulaire"), details));
    listLayout->addWidget(details);
    auto* page = new QWidget;
    page->setMinimumHeight(100);

    auto panes = std::make_unique<ListDetailPanes>(list, page, 370, 400);
    panes->setStackedDetailFirst(true);
    panes->resize(480, 600);
    panes->show();
    QVERIFY(QTest::qWaitForWindowExposed(panes.get()));
    QTRY_VERIFY(list->height() <= panes->height() / 2);

    // Chosen: the details grow well past half of the panes' height.
    QList<QLabel*> added;
    for (int row = 0; row < 24; ++row) {
        added.append(new QLabel(QStringLiteral("État : Brouillon %1").arg(row), details));
        detailsLayout->addWidget(added.last());
    }
    // They count once shown, which their layout does on the next turn.
    QTRY_VERIFY(list->minimumSizeHint().height() > panes->height() / 2);
    QTRY_VERIFY(list->height() >= list->minimumSizeHint().height());
    for (const QLabel* label : std::as_const(added))
        QVERIFY2(label->height() >= label->sizeHint().height(), qPrintable(label->text()));
    QVERIFY(page->height() >= page->minimumHeight());

    // Back to one line of details: the list is capped at half again.
    qDeleteAll(added);
    QTRY_VERIFY(list->height() <= panes->height() / 2);
}

AUMIRA_TEST(TestListDetailPanes)
#include "tst_list_detail_panes.moc"
