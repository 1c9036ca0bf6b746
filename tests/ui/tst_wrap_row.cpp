#include "presentation/kit/wrap_row.h"
#include "test_registry.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

// The row of two groups that goes one below the other when narrow: the layout holding it gives it
// the height of its arrangement in the pass that gives it its width.
class TestWrapRow : public QObject
{
    Q_OBJECT

private slots:
    void heightFollowsTheWidthInOnePass();
};

namespace {
QWidget* wrapRowGroup(QWidget* group, int width)
{
    auto* layout = new QHBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* button = new QPushButton(QStringLiteral("Groupe"), group);
    button->setFixedSize(width, 30);
    layout->addWidget(button);
    return group;
}
} // namespace

void TestWrapRow::heightFollowsTheWidthInOnePass()
{
    QWidget holder;
    auto* column = new QVBoxLayout(&holder);
    column->setContentsMargins(0, 0, 0, 0);
    auto* row = new WrapRow(&holder);
    wrapRowGroup(row->lead(), 300);
    wrapRowGroup(row->tail(), 200);
    // At the top: the row keeps the height it asks for.
    column->addWidget(row, 0, Qt::AlignTop);
    holder.resize(400, 300);
    holder.show();
    QVERIFY(QTest::qWaitForWindowExposed(&holder));
    QTRY_VERIFY(row->isWrapped());
    const int wrappedHeight = row->height();
    QVERIFY(wrappedHeight >= 60);

    // Wide enough for both side by side: the row is one line high at once, before any event
    // posted meanwhile is handled, and its groups sit side by side.
    holder.resize(800, 300);
    QVERIFY(!row->isWrapped());
    QCOMPARE(row->height(), row->sizeHint().height());
    QVERIFY(row->height() < wrappedHeight);
    QCOMPARE(row->tail()->y(), row->lead()->y());

    holder.resize(400, 300);
    QVERIFY(row->isWrapped());
    QCOMPARE(row->height(), wrappedHeight);
    QVERIFY(row->tail()->y() > row->lead()->y());
}

AUMIRA_TEST(TestWrapRow)
#include "tst_wrap_row.moc"
