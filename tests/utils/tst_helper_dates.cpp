/*
 * Pins how Helper turns dates and times into text and back. Rows with fixed expected results come
 * from the _data slots, which Qt Test runs before the slot of the same base name; QFETCH then
 * picks up a row's values by column name. Two degrees of strictness are covered: some readers
 * carry out-of-range numbers over or fall back to 0, while others throw FormatError or return an
 * empty optional. In the tables an invalid QDateTime or a negative minute count stands for text
 * that must be refused.
 */
#include "data/models/read_errors.h"
#include "test_registry.h"
#include "utils/helper.h"

#include <QTest>

class TestHelperDates : public QObject
{
    Q_OBJECT

private slots:
    void formatsServerDates_data();
    void formatsServerDates();
    void writesUtcDatesInLocalTime();
    void parseDate_data();
    void parseDate();
    void dayReaderCarriesOver_data();
    void dayReaderCarriesOver();
    void dateTimeReader_data();
    void dateTimeReader();
    void weekRange_data();
    void weekRange();
    void timesOfDay_data();
    void timesOfDay();
    void minutesRoundTripOverTheWholeDay();
    void parseTime_data();
    void parseTime();
};

void TestHelperDates::formatsServerDates_data()
{
    QTest::addColumn<QDateTime>("value");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("dateTime");
    QTest::newRow("padded") << QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3)) << "2024-03-05"
                            << "2024-03-05 09:07:03";
    QTest::newRow("late evening") << QDateTime(QDate(2024, 3, 5), QTime(23, 59)) << "2024-03-05"
                                  << "2024-03-05 23:59:00";
    // The two writers differ on years below 1000: the date alone keeps three digits, 999-01-01,
    // while the form with a time pads the year to four.
    QTest::newRow("three-digit year") << QDateTime(QDate(999, 1, 1), QTime(0, 0)) << "999-01-01"
                                      << "0999-01-01 00:00:00";
}

void TestHelperDates::formatsServerDates()
{
    QFETCH(QDateTime, value);
    QFETCH(QString, date);
    QFETCH(QString, dateTime);
    QCOMPARE(Helper::getStringFromDatetime(value), date);
    QCOMPARE(Helper::getStringFromDatetimeWithtime(value), dateTime);
    // Without a date both writers give empty text instead of failing. QCOMPARE treats a null and
    // an empty QString as equal, so this does not tell the two apart.
    QCOMPARE(Helper::getStringFromDatetime(std::nullopt), QString());
    QCOMPARE(Helper::getStringFromDatetimeWithtime(std::nullopt), QString());
}

void TestHelperDates::writesUtcDatesInLocalTime()
{
    // The same instant held in UTC must print the local wall time, not the UTC one.
    const QDateTime local(QDate(2024, 7, 1), QTime(12, 30, 15));
    QCOMPARE(Helper::getStringFromDatetimeWithtime(local.toUTC()),
        QStringLiteral("2024-07-01 12:30:15"));
    QCOMPARE(Helper::getStringFromDatetime(local.toUTC()), QStringLiteral("2024-07-01"));
}

void TestHelperDates::parseDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected");
    const QDateTime invalid;
    const QDateTime morning(QDate(2024, 3, 5), QTime(9, 7, 3));
    QTest::newRow("fraction dropped") << "2024-03-05 09:07:03.123456" << morning;
    QTest::newRow("T form") << "2024-03-05T09:07:03" << morning;
    // The Z goes with the dropped fraction, so 09:07:03 is read as local time here, whereas the
    // next row, without a fraction, stays in UTC.
    QTest::newRow("Z lost with fraction") << "2024-03-05T09:07:03.000Z" << morning;
    QTest::newRow("Z kept") << "2024-03-05T09:07:03Z"
                            << QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3), Qt::UTC);
    // An offset is converted rather than kept: 09:07:03 at +02:00 becomes 07:07:03 UTC.
    QTest::newRow("offset") << "2024-03-05T09:07:03+02:00"
                            << QDateTime(QDate(2024, 3, 5), QTime(7, 7, 3), Qt::UTC);
    QTest::newRow("date only") << "2024-03-05" << QDateTime(QDate(2024, 3, 5), QTime(0, 0));
    QTest::newRow("compact") << "20240305T0907" << QDateTime(QDate(2024, 3, 5), QTime(9, 7));
    QTest::newRow("empty") << "" << invalid;
    QTest::newRow("words") << "abc" << invalid;
    QTest::newRow("day first") << "05/03/2024" << invalid;
}

void TestHelperDates::parseDate()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    const std::optional<QDateTime> parsed = Helper::parseDate(text);
    if (!expected.isValid()) {
        QVERIFY(!parsed);
        return;
    }
    QVERIFY(parsed);
    QCOMPARE(*parsed, expected);
    // QCOMPARE on QDateTime compares instants, so on a machine running in UTC a local and a UTC
    // result would look equal; the time spec is therefore checked apart.
    QCOMPARE(parsed->timeSpec(), expected.timeSpec());
}

void TestHelperDates::dayReaderCarriesOver_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected");
    QTest::newRow("plain") << "2024-03-05" << QDate(2024, 3, 5);
    QTest::newRow("short numbers") << "2024-3-5" << QDate(2024, 3, 5);
    QTest::newRow("month 13") << "2024-13-01" << QDate(2025, 1, 1);
    // February 2024 has 29 days, so day 30 is one too many and lands on 1 March; in 2023, with 28
    // days, it lands on 2 March.
    QTest::newRow("30 February, leap year") << "2024-02-30" << QDate(2024, 3, 1);
    QTest::newRow("30 February") << "2023-02-30" << QDate(2023, 3, 2);
    QTest::newRow("time ignored") << "2024-03-05 09:07:03" << QDate(2024, 3, 5);
}

void TestHelperDates::dayReaderCarriesOver()
{
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    QCOMPARE(Helper::getDatetimeFromStringWithoutTime(text), QDateTime(expected, QTime(0, 0)));
}

void TestHelperDates::dateTimeReader_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected");
    QTest::newRow("full") << "2024-03-05 09:07:03" << QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3));
    QTest::newRow("no seconds") << "2024-03-05 09:07" << QDateTime(QDate(2024, 3, 5), QTime(9, 7));
    // Text longer than the 19 characters of the full form is still accepted, and the half second
    // is dropped.
    QTest::newRow("21 characters")
        << "2024-03-05 09:07:03.5" << QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3));
    QTest::newRow("hour carried") << "2024-03-05 25:00:00"
                                  << QDateTime(QDate(2024, 3, 6), QTime(1, 0));
    // parseDate accepts the forms of this row and the next; this reader wants a blank after the
    // date, and a time.
    QTest::newRow("T refused") << "2024-03-05T09:07:03" << QDateTime();
    QTest::newRow("date only refused") << "2024-03-05" << QDateTime();
}

void TestHelperDates::dateTimeReader()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    if (!expected.isValid()) {
        QVERIFY_THROWS_EXCEPTION(FormatError, Helper::getDatetimeFromStringWithTime(text));
        return;
    }
    QCOMPARE(Helper::getDatetimeFromStringWithTime(text), expected);
}

void TestHelperDates::weekRange_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    // The range runs from Monday to Friday. 9 June 2024 is a Sunday and counts towards the week
    // that follows, while Saturday 15 June still belongs to the week that began on the 10th.
    QTest::newRow("Sunday gives the next week") << QDate(2024, 6, 9) << "2024-06-10"
                                                << "2024-06-14";
    QTest::newRow("Monday") << QDate(2024, 6, 10) << "2024-06-10"
                            << "2024-06-14";
    QTest::newRow("Saturday") << QDate(2024, 6, 15) << "2024-06-10"
                              << "2024-06-14";
    QTest::newRow("across month end") << QDate(2024, 7, 31) << "2024-07-29"
                                      << "2024-08-02";
    QTest::newRow("across year end") << QDate(2025, 1, 1) << "2024-12-30"
                                     << "2025-01-03";
}

void TestHelperDates::weekRange()
{
    QFETCH(QDate, date);
    QFETCH(QString, start);
    QFETCH(QString, end);
    const QMap<QString, QString> range = Helper::calculateWeekRange(date);
    QCOMPARE(range.value(QStringLiteral("startDate")), start);
    QCOMPARE(range.value(QStringLiteral("endDate")), end);
}

void TestHelperDates::timesOfDay_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("minutes");
    QTest::newRow("08:30") << "08:30" << 510;
    QTest::newRow("8:5") << "8:5" << 485;
    QTest::newRow("abc") << "abc" << 0;
    // An unreadable hour counts as 0 while the minutes are kept, giving 30.
    QTest::newRow("xx:30") << "xx:30" << 30;
    QTest::newRow("seconds ignored") << "10:15:59" << 615;
    // Minutes beyond the integer range make the text unreadable rather than wrap around.
    QTest::newRow("hours beyond the range") << "99999999:0" << 0;
    // 35791394 times 60, plus 7, is exactly 2147483647, the largest 32-bit int; one more minute is
    // out of range and gives 0.
    QTest::newRow("last readable hour") << "35791394:7" << 2147483647;
    QTest::newRow("one minute past the range") << "35791394:8" << 0;
    // Times 60 this is 2^63 + 52, too large even for a signed 64-bit product; cut down to 32 bits
    // it would pass for 52 minutes.
    QTest::newRow("hours past 64 bits") << "153722867280912931:0" << 0;
}

void TestHelperDates::timesOfDay()
{
    QFETCH(QString, text);
    QFETCH(int, minutes);
    QCOMPARE(Helper::timeToMinutes(text), minutes);
}

void TestHelperDates::minutesRoundTripOverTheWholeDay()
{
    QCOMPARE(Helper::minutesToTime(65), QStringLiteral("01:05"));
    // Hours do not wrap at 24: 1500 / 60 gives 25.
    QCOMPARE(Helper::minutesToTime(1500), QStringLiteral("25:00"));
    for (int m = 0; m < 1440; ++m)
        QCOMPARE(Helper::timeToMinutes(Helper::minutesToTime(m)), m);
}

void TestHelperDates::parseTime_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("minutes");
    QTest::newRow("plain") << "09:07" << 547;
    // The third piece must be a number although it adds nothing: 9 times 60 plus 7 is 547, and the
    // 30 is left out.
    QTest::newRow("third piece") << "09:07:30" << 547;
    QTest::newRow("one piece") << "09" << -1;
    QTest::newRow("letters") << "09:xx" << -1;
    QTest::newRow("bad third piece") << "09:07:zz" << -1;
    QTest::newRow("hours beyond the integer range") << "153722867280912931:0" << -1;
    QTest::newRow("minutes beyond the integer range") << "0:9223372036854775807" << -1;
}

void TestHelperDates::parseTime()
{
    QFETCH(QString, text);
    QFETCH(int, minutes);
    // parseTime throws where timeToMinutes would settle for 0, as with 153722867280912931:0. The
    // value -1 can mark these rows because no accepted row is negative.
    if (minutes < 0) {
        QVERIFY_THROWS_EXCEPTION(FormatError, Helper::parseTime(text));
        return;
    }
    QCOMPARE(Helper::parseTime(text).count(), minutes);
}

AUMIRA_TEST(TestHelperDates)
#include "tst_helper_dates.moc"
