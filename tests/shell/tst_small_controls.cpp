/*
 * Checks two small widgets through their getters, size hints and simulated mouse clicks. One table
 * of flag pairs drives the mark test: each row is checked against the static rule and then against
 * a button built from the same flags. The other tests change a live button or build detail rows
 * and look at the outcome. Widths are compared between buttons with the same label, so the
 * expected numbers do not depend on how wide the text is.
 */
#include "presentation/widgets/shared/detail_row.h"
#include "presentation/widgets/tab_button.h"
#include "test_registry.h"

#include <QLabel>
#include <QTest>

// The data table stores the `mark` column by its meta type, so the enum is declared as one.
Q_DECLARE_METATYPE(TabButton::Mark)

// The sub-tab button's mark and click, and the detail line.
class TestSmallControls : public QObject
{
    Q_OBJECT

private slots:
    void markFollowsTheFlags_data();
    void markFollowsTheFlags();
    void clearingJustSavedBringsTheDotBackAnimated();
    void aClickAnywhereRunsOnTap();
    void detailRowShowsValueWidgetOrText();
};

void TestSmallControls::markFollowsTheFlags_data()
{
    QTest::addColumn<bool>("isDirty");
    QTest::addColumn<bool>("justSaved");
    QTest::addColumn<TabButton::Mark>("mark");
    QTest::newRow("clean") << false << false << TabButton::Mark::none;
    QTest::newRow("dirty") << true << false << TabButton::Mark::dirty;
    QTest::newRow("saved") << false << true << TabButton::Mark::saved;
    QTest::newRow("saved wins over dirty") << true << true << TabButton::Mark::saved;
}

void TestSmallControls::markFollowsTheFlags()
{
    QFETCH(bool, isDirty);
    QFETCH(bool, justSaved);
    QFETCH(TabButton::Mark, mark);
    QCOMPARE(TabButton::markFor(isDirty, justSaved), mark);
    TabButton built(QStringLiteral("GÉNÉRALE"), false, isDirty, justSaved, {});
    QCOMPARE(built.mark(), mark);
    QVERIFY(!built.isMarkChanging()); // a new button shows its mark at once
    // The mark takes room after the label, the check more than the dot.
    TabButton clean(QStringLiteral("GÉNÉRALE"), false, false, false, {});
    // The label's width cancels out and the mark's room is left: 0, 16 for the dot or 26 for the
    // check. With both flags set the result is 26, not 42.
    const int extra = built.sizeHint().width() - clean.sizeHint().width();
    QCOMPARE(extra, mark == TabButton::Mark::none ? 0 : mark == TabButton::Mark::dirty ? 16 : 26);
}

void TestSmallControls::clearingJustSavedBringsTheDotBackAnimated()
{
    TabButton button(QStringLiteral("FORMULAIRES"), true, true, true, {});
    button.show();
    QCOMPARE(button.mark(), TabButton::Mark::saved);

    // mark() gives the new mark at once, while the transition to it still runs for more than 150
    // ms.
    button.setJustSaved(false);
    QCOMPARE(button.mark(), TabButton::Mark::dirty);
    QVERIFY(button.isMarkChanging());
    QTest::qWait(150);
    QVERIFY(button.isMarkChanging());
    QTRY_VERIFY(!button.isMarkChanging());
    QCOMPARE(button.mark(), TabButton::Mark::dirty);

    button.setDirty(true); // no change of mark, no transition
    QVERIFY(!button.isMarkChanging());
}

void TestSmallControls::aClickAnywhereRunsOnTap()
{
    int taps = 0;
    TabButton button(QStringLiteral("NOTES"), false, false, false, [&taps] { ++taps; });
    button.resize(button.sizeHint());
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(button.width() - 2, button.height() - 2));
    // Without a position the click lands in the centre, so it is the mouse button, not the place,
    // that keeps the count at 2.
    QTest::mouseClick(&button, Qt::RightButton);
    QCOMPARE(taps, 2);

    button.setSelected(true);
    QVERIFY(button.isSelected());
    QVERIFY(button.sizeHint().width()
        >= TabButton(QStringLiteral("NOTES"), false, false, false, {}).sizeHint().width());
}

void TestSmallControls::detailRowShowsValueWidgetOrText()
{
    DetailRow empty(QStringLiteral("Créé le:"));
    QCOMPARE(empty.label(), QStringLiteral("Créé le:"));
    QCOMPARE(empty.valueText(), QString());

    DetailRow plain(QStringLiteral("Par:"), QStringLiteral("<b>Anne</b>"));
    QCOMPARE(plain.valueText(), QStringLiteral("<b>Anne</b>"));
    QCOMPARE(qobject_cast<QLabel*>(plain.valueWidget())->textFormat(), Qt::PlainText);

    // The label is made without a parent; the row becomes its parent and so deletes it. A given
    // widget wins over the text, which then reads as empty.
    auto* chip = new QLabel(QStringLiteral("Ouvert"));
    DetailRow withWidget(QStringLiteral("État:"), QStringLiteral("ignoré"), chip);
    QCOMPARE(withWidget.valueWidget(), chip);
    QCOMPARE(chip->parentWidget(), &withWidget);
    QCOMPARE(withWidget.valueText(), QString());
}

AUMIRA_TEST(TestSmallControls)
#include "tst_small_controls.moc"
