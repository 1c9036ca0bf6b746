/*
 * Checks a table model built from typed column descriptions: the cells it serves, and its rows as
 * an asynchronous holder passes through loading, data, error and destruction. Both model tests
 * share the product columns and keep a model tester attached, so the model's changes are checked
 * for consistency as they happen. A last test covers the label that shows markup as plain text.
 */
#include "presentation/widgets/shared/plain_text.h"
#include "presentation/widgets/shared/record_table_model.h"
#include "test_registry.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {
struct Product
{
    QString name;
    double price;
};

// The name column gives a title and a text; the price column adds an alignment and a sort value.
// Sorted by text, "8.50 €" would come after "60.00 €"; the number 8.5 comes before 60.
QList<TableColumn<Product>> productColumns()
{
    return {
        { QStringLiteral("Nom"), [](const Product& p) { return p.name; } },
        { QStringLiteral("Prix"),
            [](const Product& p) {
                return QString::number(p.price, 'f', 2) + QStringLiteral(" €");
            },
            Qt::AlignRight | Qt::AlignVCenter, [](const Product& p) { return p.price; } },
    };
}
} // namespace

class TestRecordTableModel : public QObject
{
    Q_OBJECT

private slots:
    void cellsComeFromTheTypedColumns();
    void followsTheAsynchronousHolder();
    void labelsShowServerTextAsWritten();
};

void TestRecordTableModel::cellsComeFromTheTypedColumns()
{
    RecordTableModel<Product> model(productColumns());
    QAbstractItemModelTester tester(&model);
    model.setRecords(
        { { QStringLiteral("Séance"), 60.0 }, { QStringLiteral("<i>Bilan</i>"), 8.5 } });

    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.columnCount(), 2);
    QCOMPARE(
        model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Prix"));
    const QModelIndex price = model.index(1, 1);
    QCOMPARE(price.data().toString(), QStringLiteral("8.50 €"));
    QCOMPARE(price.data(Qt::UserRole).toDouble(), 8.5);
    QCOMPARE(
        price.data(Qt::TextAlignmentRole).toInt(), (Qt::AlignRight | Qt::AlignVCenter).toInt());
    // Without a sort value a column sorts by what it shows.
    QCOMPARE(model.index(1, 0).data(Qt::UserRole).toString(), QStringLiteral("<i>Bilan</i>"));
    // The index is of the price cell, yet the whole record of its row comes back.
    QCOMPARE(model.recordAt(model.index(0, 1)).name, QStringLiteral("Séance"));
}

void TestRecordTableModel::followsTheAsynchronousHolder()
{
    // Owned through a pointer so that the test can destroy it while the model that follows it is
    // still alive.
    auto holder
        = std::make_unique<AsyncListNotifier<Product>>(AsyncValue<QList<Product>>::loading());
    RecordTableModel<Product> model(productColumns());
    QAbstractItemModelTester tester(&model);
    model.follow(holder.get());
    QCOMPARE(model.rowCount(), 0);

    holder->setState(AsyncValue<QList<Product>>::data({ { QStringLiteral("Séance"), 60.0 } }));
    QCOMPARE(model.rowCount(), 1);
    // A reload keeps the rows on show until its answer comes.
    holder->setState(AsyncValue<QList<Product>>::loading());
    QCOMPARE(model.rowCount(), 1);
    // Unlike a reload, an error takes the rows off.
    holder->setState(AsyncValue<QList<Product>>::error(QStringLiteral("Erreur serveur (500)")));
    QCOMPARE(model.rowCount(), 0);

    // A holder that goes away leaves the model as it was.
    holder->setState(AsyncValue<QList<Product>>::data(
        { { QStringLiteral("A"), 1 }, { QStringLiteral("B"), 2 } }));
    holder.reset();
    QCOMPARE(model.rowCount(), 2);
}

void TestRecordTableModel::labelsShowServerTextAsWritten()
{
    const QString fromServer = QStringLiteral("<b>Dupont</b> & <a href=\"x\">fils</a>");
    std::unique_ptr<QLabel> label(plainTextLabel(fromServer));
    // A label left to guess would take the text for HTML and hide its tags.
    QLabel guessing(fromServer);
    // text() returns the same string for both labels, so the width is what tells them apart: tags
    // drawn as text make the line longer than "Dupont & fils".
    QVERIFY(label->sizeHint().width() > guessing.sizeHint().width() + 20);
    QCOMPARE(label->text(), fromServer);
}

AUMIRA_TEST(TestRecordTableModel)
#include "tst_record_table_model.moc"
