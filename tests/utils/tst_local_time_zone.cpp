/*
 * Checks that pinLocalTimeZone sets TZ to :/etc/localtime when the variable is unset, without
 * changing local times, and that it leaves a zone chosen by the user alone.
 */
#include "test_registry.h"
#include "utils/local_time_zone.h"
#include "zone_variable.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTest>

class TestLocalTimeZone : public QObject
{
    Q_OBJECT

private slots:
    void namesTheZoneFileWhenUnset();
    void keepsTheUsersZone();
};

void TestLocalTimeZone::namesTheZoneFileWhenUnset()
{
    if (!QFileInfo::exists(QStringLiteral("/etc/localtime")))
        QSKIP("no /etc/localtime on this machine");
    const ZoneVariable restore;
    qunsetenv("TZ");
    const QDateTime utc(QDate(2024, 7, 1), QTime(10, 30), Qt::UTC);
    // Has to be converted before the pin, as it is the reference for the same instant converted
    // again afterwards.
    const QDateTime before = utc.toLocalTime();

    pinLocalTimeZone();

    QCOMPARE(qgetenv("TZ"), QByteArray(":/etc/localtime"));
    // The same zone as before: only the way the C library finds it has changed.
    QCOMPARE(utc.toLocalTime().time(), before.time());
    QCOMPARE(utc.toLocalTime().offsetFromUtc(), before.offsetFromUtc());
}

void TestLocalTimeZone::keepsTheUsersZone()
{
    const ZoneVariable restore;
    qputenv("TZ", "Pacific/Auckland");
    pinLocalTimeZone();
    QCOMPARE(qgetenv("TZ"), QByteArray("Pacific/Auckland"));
}

AUMIRA_TEST(TestLocalTimeZone)
#include "tst_local_time_zone.moc"
