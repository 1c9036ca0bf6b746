/*
 * Checks the rules and the frame behind the record list tabs, first as pure functions and then
 * through live widgets. The data-driven tests call RecordListRules directly with fixed dates, so
 * the window, the condition text and the refilter are compared against literal results. The two
 * last tests build a RecordListFrame over a RecordListFilter, drive its controls or its rows, and
 * read back the window, the condition, the reload signal and the list's model. Small builders at
 * the top supply rows, moments, settings and the notes' setup.
 */
#include "record_fixture.h"
#include "test_registry.h"

#include "data/models/item.h"
#include "data/providers/settings_notifier2.h"
#include "presentation/widgets/record_tabs/date_window_dialog.h"
#include "presentation/widgets/record_tabs/record_list_frame.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {
// A loaded row as the list tabs hold them.
struct ListedRow : MotherObject
{
    QString getFullname() const override { return {}; }
    QString className() const override { return QStringLiteral("ListedRow"); }
};

// An empty `deleted` or `created` gives a row without a flag or without a date, two cases that the
// refilter treats apart from 0 and from a real date.
ListedRow listedRow(int id, std::optional<int> deleted, std::optional<QDateTime> created)
{
    ListedRow row;
    row.id = id;
    row.isDeleted = deleted;
    row.createDate = std::move(created);
    return row;
}

QDateTime listAt(int year, int month, int day, int hour = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, 0));
}

// The tenant's settings with `months` as the notes' window setting.
void setNotesMonths(AppContainer& container, const QString& baseUrl, const QString& months)
{
    // The new settings map holds just these two entries, so the fixture server's address has to be
    // given again along with the months.
    SettingsState2 settings = container.appSettingsProvider()->state().value();
    settings.appSettings = AppSettings(AppTheme::dark,
        OrderedTextMap { { "api.baseUrl", baseUrl }, { "case.period.month.before", months } });
    container.appSettingsProvider()->setState(AsyncValue<SettingsState2>::data(settings));
}

RecordListSetup notesSetup()
{
    // The order clause starts with a space because it is joined straight onto the condition, as in
    // "is_deleted=0 order by create_date desc".
    return { QStringLiteral("case.period.month.before"), QStringLiteral("create_date"),
        QStringLiteral(" order by create_date desc"), QStringLiteral("Aucune note trouvée") };
}
} // namespace

// The frame of the record list tabs: its window, its condition, its refilter and order, and the
// selection and the reloads that its controls ask for.
class TestRecordListFrame : public QObject
{
    Q_OBJECT

private slots:
    void startWindow_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("months");
        QTest::addColumn<QDate>("start");
        // The day is kept and its overflow runs into the next month: 31 May less 3 is 31 February,
        // which in a 28-day February becomes 3 March. QDate::addMonths would stop at 28 February
        // instead, so it can't stand in for this rule.
        QTest::newRow("31 May less 3 runs into March")
            << QDate(2025, 5, 31) << 3 << QDate(2025, 3, 3);
        // February 2024 has 29 days, so the same 31 February lands on 2 March.
        QTest::newRow("leap year") << QDate(2024, 5, 31) << 3 << QDate(2024, 3, 2);
        QTest::newRow("31 March less 1") << QDate(2025, 3, 31) << 1 << QDate(2025, 3, 3);
        QTest::newRow("across the year") << QDate(2025, 1, 15) << 1 << QDate(2024, 12, 15);
        QTest::newRow("29 February less 12") << QDate(2024, 2, 29) << 12 << QDate(2023, 3, 1);
        QTest::newRow("a plain day") << QDate(2025, 5, 13) << 12 << QDate(2024, 5, 13);
        // Thirty months are two years and six months: July 2025 goes back to January 2023, which
        // has a 31st, so nothing overflows.
        QTest::newRow("thirty months") << QDate(2025, 7, 31) << 30 << QDate(2023, 1, 31);
    }

    void startWindow()
    {
        QFETCH(QDate, today);
        QFETCH(int, months);
        QFETCH(QDate, start);
        const RecordListWindow window = RecordListRules::startWindow(today, months);
        // Both ends are at midnight; the window's end is the start of today, not the present
        // moment.
        QCOMPARE(window.start, QDateTime(start, QTime(0, 0)));
        QCOMPARE(window.end, QDateTime(today, QTime(0, 0)));
    }

    void conditionPerKind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("inactive");
        QTest::addColumn<QString>("condition");
        // The window passed below ends on 13 May 2025, yet the upper bound reads 14 May: the
        // condition adds a day so that rows created during the last day are still matched.
        const QString tail = QStringLiteral(" and id_resource=42) and (create_date >= '2024-05-13' "
                                            "and create_date <= '2025-05-14') and is_deleted=");
        QTest::newRow("contact") << "person" << false
                                 << "(resource='person'" + tail + "0 order by create_date desc";
        QTest::newRow("company, inactive")
            << "company" << true << "(resource='company'" + tail + "1 order by create_date desc";
        QTest::newRow("product") << "product" << false
                                 << "(resource='product'" + tail + "0 order by create_date desc";
    }

    void conditionPerKind()
    {
        QFETCH(QString, kind);
        QFETCH(bool, inactive);
        QFETCH(QString, condition);
        std::unique_ptr<MotherObject> record;
        if (kind == QLatin1String("person"))
            record = std::make_unique<Contact>();
        else if (kind == QLatin1String("company"))
            record = std::make_unique<Company>();
        else
            record = std::make_unique<Item>();
        record->id = 42;
        // The kind is worked out from the object through its base class, so this also covers the
        // code that the condition is then built from.
        QCOMPARE(RecordListRules::kindCode(*record), kind);
        const RecordListWindow window { listAt(2024, 5, 13), listAt(2025, 5, 13) };
        QCOMPARE(RecordListRules::condition(RecordListRules::kindCode(*record), 42, window,
                     QStringLiteral("create_date"), inactive,
                     QStringLiteral(" order by create_date desc")),
            condition);
    }

    void refilterAndOrder_data()
    {
        QTest::addColumn<bool>("inactive");
        QTest::addColumn<QList<int>>("shown");
        // Window 1 March to 31 May 2025; rows 1..7 below.
        QTest::newRow("active only") << false << QList<int> { 3, 1, 6, 7 };
        // With the switch on, the flag is not looked at: rows 1 (flag 0), 2 (flag 1) and 4 (no
        // flag) all stay. Dates still count, so 5 and 8 are dropped in both cases.
        QTest::newRow("inactive switch keeps every flag")
            << true << QList<int> { 3, 1, 2, 4, 6, 7 };
    }

    void refilterAndOrder()
    {
        QFETCH(bool, inactive);
        QFETCH(QList<int>, shown);
        // The refilter allows less than one day beyond either end. Row 6 is 23 hours before the
        // start and stays, row 5 is 25 hours before and goes, and row 8, exactly 24 hours after
        // the end, goes too. The rows are given out of order so that the newest-first sorting
        // shows.
        const QList<ListedRow> loaded {
            listedRow(1, 0, listAt(2025, 4, 1)), listedRow(2, 1, listAt(2025, 3, 15)),
            listedRow(3, 0, listAt(2025, 5, 31, 23)), // within a day after the end
            listedRow(4, std::nullopt, listAt(2025, 3, 1)), // no flag: not active
            listedRow(5, 0, listAt(2025, 2, 27, 23)), // more than a day before the start
            listedRow(6, 0, listAt(2025, 2, 28, 1)), // less than a day before the start
            listedRow(7, 0, std::nullopt), // no date: kept, listed last
            listedRow(8, 0, listAt(2025, 6, 1, 0)), // exactly a day after the end
        };
        const RecordListWindow window { listAt(2025, 3, 1), listAt(2025, 5, 31) };
        QList<int> ids;
        for (const ListedRow& row : RecordListRules::refilter(loaded, window, inactive))
            ids.append(*row.id);
        QCOMPARE(ids, shown);
    }

    // The setting gives the start; "Effacer le filtre" always takes twelve months up to now;
    // the switch, the refresh button, the cleared and the picked windows each ask for a load.
    void controlsAskForLoads()
    {
        RecordFixture fixture;
        setNotesMonths(fixture.container(), QString::fromStdString(fixture.server().baseUrl()),
            QStringLiteral("3"));
        const QDateTime now = listAt(2025, 5, 31, 10);
        // The clock is injected and fixed at 10:00, which lets the test tell a window ending at
        // midnight from one ending now. The filter is declared before the frame that points to it,
        // so it is destroyed after it.
        RecordListFilter filter(&fixture.container(), notesSetup(), [now] { return now; });
        RecordListFrame frame(&filter);
        auto contact = fixture.seedContact(42);
        frame.setRecord(*contact);
        QCOMPARE(frame.window(), (RecordListWindow { listAt(2025, 3, 3), listAt(2025, 5, 31) }));
        QVERIFY(frame.condition().contains(QStringLiteral("create_date <= '2025-06-01'")));
        QCOMPARE(frame.windowButton()->text(), QStringLiteral("2025-03-03 - 2025-05-31"));

        // The spy starts after setRecord, so the count covers the controls alone: clear, switch
        // and refresh make three.
        QSignalSpy loads(&frame, &RecordListFrame::reloadRequested);
        frame.clearButton()->click();
        QCOMPARE(frame.window(), (RecordListWindow { listAt(2024, 5, 31), now }));
        frame.inactiveBox()->click();
        QVERIFY(frame.inactive());
        QVERIFY(frame.condition().contains(QStringLiteral("is_deleted=1")));
        frame.refreshButton()->click();
        QCOMPARE(loads.count(), 3);

        // The answer has to be registered before the click that opens the dialog.
        fixture.env().dialogOpener().whenOpens<DateWindowDialog>([](DateWindowDialog* dialog) {
            dialog->startEdit()->setDate(QDate(2025, 1, 10));
            dialog->endEdit()->setDate(QDate(2025, 2, 20));
            dialog->accept();
        });
        frame.windowButton()->click();
        QTRY_COMPARE(loads.count(), 4);
        QCOMPARE(frame.window(), (RecordListWindow { listAt(2025, 1, 10), listAt(2025, 2, 20) }));

        fixture.env().dialogOpener().whenOpens<DateWindowDialog>(
            [](DateWindowDialog* dialog) { dialog->reject(); });
        frame.windowButton()->click();
        // A cancelled dialog emits nothing to wait for, so the test waits until the answer is used
        // up, then a little longer to let a late reload show itself.
        QTRY_COMPARE(fixture.env().dialogOpener().pendingAnswers(), 0);
        QTest::qWait(20);
        QCOMPARE(loads.count(), 4);
    }

    // The selection follows its id through reloads, and the empty text replaces an empty list.
    void selectionSurvivesReloads()
    {
        RecordListFilter filter(nullptr, notesSetup());
        RecordListFrame frame(&filter);
        frame.setRows({ { 1, "Un", {}, {}, {}, false }, { 2, "Deux", {}, {}, {}, false } });
        frame.setSelectedId(2);
        const auto selectedTitles = [&frame] {
            QStringList titles;
            const QAbstractItemModel* model = frame.listView()->model();
            for (int row = 0; row < model->rowCount(); ++row) {
                // The model exposes the selected state under this role; the titles come from the
                // default display role.
                if (model->index(row, 0).data(Qt::UserRole + 2).toBool())
                    titles.append(model->index(row, 0).data().toString());
            }
            return titles;
        };
        QCOMPARE(selectedTitles(), QStringList { "Deux" });
        frame.setRows({ { 1, "Un", {}, {}, {}, false } });
        QVERIFY(selectedTitles().isEmpty());
        // A reload without row 2 shows no selection but keeps the id, so the row is selected again
        // when it returns, even renamed and at another position.
        QCOMPARE(frame.selectedId(), std::optional<int>(2));
        frame.setRows({ { 3, "Trois", {}, {}, {}, false }, { 2, "Deux bis", {}, {}, {}, false } });
        QCOMPARE(selectedTitles(), QStringList { "Deux bis" });
        // The frame is never shown here, so isVisible() would be false throughout; isHidden()
        // tells whether the label itself was hidden.
        QVERIFY(frame.emptyLabel()->isHidden());
        frame.setRows({});
        QVERIFY(!frame.emptyLabel()->isHidden());
        QCOMPARE(frame.emptyLabel()->text(), QStringLiteral("Aucune note trouvée"));
    }
};

// The moc include that follows is needed because a Q_OBJECT class is defined in this source file
// rather than in a header.
AUMIRA_TEST(TestRecordListFrame)
#include "tst_record_list_frame.moc"
