/*
 * Checks the list of columns in the day view, where each column has an id, a date and a
 * professional. Only the professionals are written to the setting, as comma-separated numbers, so
 * restoring has to rebuild ids and dates from the selected day. The changing functions return a
 * new list, and the tests chain those results.
 */
#include "data/providers/multi_day_rules.h"
#include "test_registry.h"

#include <QSet>
#include <QTest>

namespace {

// One date shared by every sample column, so a column that was moved stands out.
const QDateTime selected(QDate(2025, 3, 7), QTime(0, 0));

QList<DayColumnConfig> three()
{
    return { { "initial_1", selected, 12 }, { "col_2", selected, 7 }, { "col_3", selected, 9 } };
}

QList<int> professionals(const QList<DayColumnConfig>& columns)
{
    QList<int> out;
    for (const DayColumnConfig& column : columns)
        out.append(column.profId);
    return out;
}

} // namespace

// The day view's column list: what the stored setting restores, the professional of an added
// column, removal, per-column and all-column changes, and the stored text.
class TestMultiDayRules : public QObject
{
    Q_OBJECT

private slots:
    void restored_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QList<int>>("columns");
        // "x" is not a number and 0 is not a valid professional, so 12 and 7 remain in their
        // order. Negative numbers are refused too, as a later row shows.
        QTest::newRow("bad pieces are left out") << "12,x,0,7" << QList<int> { 12, 7 };
        QTest::newRow("repeats are kept") << "12,7,12" << QList<int> { 12, 7, 12 };
        QTest::newRow("no valid piece") << "x,-3,0" << QList<int>();
        QTest::newRow("empty") << "" << QList<int>();
    }

    void restored()
    {
        QFETCH(QString, setting);
        QFETCH(QList<int>, columns);
        const auto made = MultiDayRules::restored(setting, selected);
        // When no piece is valid the result is no value at all, not an empty list. The early
        // return below keeps the dereference from being reached in that case.
        QCOMPARE(made.has_value(), !columns.isEmpty());
        if (!made)
            return;
        QCOMPARE(professionals(*made), columns);
        // The first id joins the date in milliseconds since the epoch and the professional, as in
        // col_<ms>_12.
        const QString stamp = QString::number(selected.toMSecsSinceEpoch());
        QCOMPARE(made->first().id, "col_" + stamp + "_" + QString::number(columns.first()));
        QSet<QString> ids;
        for (const DayColumnConfig& column : *made) {
            QCOMPARE(column.date, selected);
            ids.insert(column.id);
        }
        // Every column is told apart, a repeated professional included.
        QCOMPARE(ids.size(), made->size());
    }

    void initial()
    {
        const DayColumnConfig column = MultiDayRules::initial(selected, 12);
        QCOMPARE(column.id, "initial_" + QString::number(selected.toMSecsSinceEpoch()));
        QCOMPARE(column.profId, 12);
    }

    void nextProfessional_data()
    {
        QTest::addColumn<int>("last");
        QTest::addColumn<QList<int>>("active");
        QTest::addColumn<int>("next");
        // The search goes through the active list in order: 3 is followed by 4, and 4 wraps round
        // to 2. An unknown 9 starts at 2, and with an empty list the last professional is returned
        // unchanged.
        QTest::newRow("the next one") << 3 << QList<int> { 2, 3, 4 } << 4;
        QTest::newRow("after the last wraps to the first") << 4 << QList<int> { 2, 3, 4 } << 2;
        QTest::newRow("not an active one takes the first") << 9 << QList<int> { 2, 3, 4 } << 2;
        QTest::newRow("no active professionals repeat it") << 9 << QList<int>() << 9;
    }

    void nextProfessional()
    {
        QFETCH(int, last);
        QFETCH(QList<int>, active);
        QFETCH(int, next);
        // The rule takes optional ids, so the plain numbers of the row are wrapped first.
        QList<std::optional<int>> ids;
        for (int id : active)
            ids.append(id);
        QCOMPARE(MultiDayRules::nextProfessional(last, ids), next);
    }

    void changes()
    {
        QCOMPARE(MultiDayRules::storedText(three()), QStringLiteral("12,7,9"));
        QCOMPARE(professionals(MultiDayRules::removed(three(), "col_2")), (QList<int> { 12, 9 }));
        const QList<DayColumnConfig> one { three().first() };
        // The last remaining column cannot be removed: the list comes back unchanged, so the view
        // keeps at least one.
        QCOMPARE(MultiDayRules::removed(one, "initial_1"), one);

        const QDateTime next = selected.addDays(1);
        // An empty argument means "leave as it is": here only the date of col_2 changes, and the
        // call on col_3 below changes only the professional.
        const QList<DayColumnConfig> moved = MultiDayRules::updated(three(), "col_2", next, {});
        QCOMPARE(moved[1].date, next);
        QCOMPARE(moved[1].profId, 7);
        QCOMPARE(moved[0].date, selected);
        QCOMPARE(MultiDayRules::updated(three(), "col_3", {}, 4)[2].profId, 4);

        // A new selected date puts every column back on it; ids and professionals stay.
        const QList<DayColumnConfig> back = MultiDayRules::dated(moved, selected.addDays(3));
        // The starting list has col_2 one day ahead of the others, so this also shows that a
        // column's own date does not survive.
        for (qsizetype i = 0; i < back.size(); ++i) {
            QCOMPARE(back[i].date, selected.addDays(3));
            QCOMPARE(back[i].id, three()[i].id);
            QCOMPARE(back[i].profId, three()[i].profId);
        }
    }
};

AUMIRA_TEST(TestMultiDayRules)
#include "tst_multi_day_rules.moc"
