#include "presentation/kit/elided_label.h"
#include "test_registry.h"

#include <QTest>

// A label narrower than its text draws it cut with an ellipsis and offers the whole text as its
// tooltip; wide enough, it draws it whole with no tooltip.
class TestElidedLabel : public QObject
{
    Q_OBJECT

private slots:
    void cutsOnlyWhatDoesNotFit_data();
    void cutsOnlyWhatDoesNotFit();
};

void TestElidedLabel::cutsOnlyWhatDoesNotFit_data()
{
    QTest::addColumn<bool>("narrow");
    QTest::newRow("narrow header") << true;
    QTest::newRow("wide header") << false;
}

void TestElidedLabel::cutsOnlyWhatDoesNotFit()
{
    QFETCH(bool, narrow);
    const QString date = QStringLiteral("mardi 15 décembre 2026");
    ElidedLabel label;
    label.setText(date);
    QVERIFY(label.minimumSizeHint().width() < label.sizeHint().width());
    label.resize(narrow ? label.sizeHint().width() / 2 : label.sizeHint().width() + 20,
        label.sizeHint().height());
    label.grab();
    QCOMPARE(label.text(), date);
    if (narrow) {
        QVERIFY(label.shownText().endsWith(QStringLiteral("…")));
        QCOMPARE(label.toolTip(), date);
    } else {
        QCOMPARE(label.shownText(), date);
        QCOMPARE(label.toolTip(), QString());
    }
}

AUMIRA_TEST(TestElidedLabel)
#include "tst_elided_label.moc"
