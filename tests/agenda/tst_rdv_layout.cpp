/*
 * Tests how appointments written as short text come out of RdvLayout: which of them are shown, in
 * which sub-column, at which pixels and with which collisions, and which cells and size
 * TimePeriods gives the ruler. The text goes through rdvs() to make the list, shownRdvs() filters
 * and sorts it, columns() works on that sorted list, and geometry() takes one appointment with its
 * column. The lists returned by shownRdvs() and columns() run in parallel, so an index into one is
 * valid only for the other, not for the text.
 */
#include "presentation/widgets/agenda/rdv_layout.h"
#include "presentation/widgets/agenda/time_periods.h"
#include "test_registry.h"
#include "utils/helper.h"

#include <QTest>

namespace {

// "09:00+60" is an appointment from 09:00 for 60 minutes; "@A" puts it in room A. Ids follow
// the order of the text, from 1.
QList<Rdv> rdvs(const QString& text)
{
    QList<Rdv> made;
    int id = 1;
    for (const QString& part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList roomed = part.split(QLatin1Char('@'));
        // Every part needs a '+', because timed[1] is read below without a check. A second '-' is
        // harmless: "09:30+-15" splits into "09:30" and "-15".
        const QStringList timed = roomed[0].split(QLatin1Char('+'));
        Rdv rdv;
        rdv.id = id++;
        rdv.isDeleted = 0;
        // The start carries seconds while the end below does not, so a row holds "09:00:00" and
        // "10:00" and the layout has to read both forms.
        rdv.startTime = timed[0] + QStringLiteral(":00");
        rdv.time = timed[1].toInt();
        // The end is derived from the length and so may lie before the start: "09:30+-15" gives
        // 570 - 15 = 555, which is "09:15".
        rdv.endTime = Helper::minutesToTime(Helper::timeToMinutes(timed[0]) + rdv.time);
        if (roomed.size() > 1)
            rdv.local = roomed[1];
        made.append(rdv);
    }
    return made;
}

// The member pointer picks the field to print, so one helper serves both count and index; two
// columns with counts 2 and 2 give "2 2".
QString joined(const QList<RdvColumn>& columns, int RdvColumn::*field)
{
    QStringList out;
    for (const RdvColumn& column : columns)
        out << QString::number(column.*field);
    return out.join(QLatin1Char(' '));
}

AgendaWindow window8to18()
{
    // The window runs from minute 480 to 1080 in slots of 15 minutes, each 85 pixels high, so one
    // minute is 85 / 15 pixels. The geometry rows are worked out from these numbers.
    return AgendaWindow { 8 * 60, 18 * 60, 15, 85.0 };
}

} // namespace

// The overlap layout of a grid: which appointments share their time, in which sub-column each
// stands and where its tile goes; the appointments a grid shows; and the ruler's cells.
class TestRdvLayout : public QObject
{
    Q_OBJECT

private slots:
    void columns_data()
    {
        QTest::addColumn<QString>("appointments");
        QTest::addColumn<bool>("roomMode");
        QTest::addColumn<QString>("counts");
        QTest::addColumn<QString>("indices");

        // An end is exclusive: the first stops at 10:00 where the second starts, so both keep the
        // full width.
        QTest::newRow("touching") << "09:00+60 10:00+60" << false << "1 1"
                                  << "0 0";
        QTest::newRow("nested") << "09:00+120 09:30+30" << false << "2 2"
                                << "0 1";
        QTest::newRow("worked example") << "09:00+60 09:30+30" << false << "2 2"
                                        << "0 1";
        // The third starts at 09:30, just when the second ends, and takes over its column 1. The
        // first overlaps both others but still counts 2, because no more than two ever run at
        // once.
        QTest::newRow("three sharing two columns")
            << "09:00+60 09:00+30 09:30+60" << false << "2 2 2"
            << "0 1 1";
        // The second overlaps the first and the third, yet the count stays 2: the third starts as
        // the first ends and goes back to column 0. Counting neighbours would wrongly give 3.
        QTest::newRow("chained") << "09:00+60 09:30+60 10:00+60 10:30+60" << false << "2 2 2 2"
                                 << "0 1 0 1";
        QTest::newRow("ties keep list order") << "09:00+30 09:00+30 09:00+30" << false << "3 3 3"
                                              << "0 1 2";
        QTest::newRow("long one beside two short ones")
            << "09:00+120 09:00+30 09:30+30" << false << "2 2 2"
            << "0 1 1";
        // The count belongs to each appointment, not to the whole group. The first shares 09:00
        // with two others and counts 3; the one at 10:00 meets only the first and counts 2, at
        // index 1 because column 0 is still taken until 11:00.
        QTest::newRow("widths follow their own count")
            << "09:00+120 09:00+30 09:00+30 10:00+30" << false << "3 3 3 2"
            << "0 1 2 1";
        // An appointment of no length inside another still takes a column of its own, and the
        // longer one makes room for it.
        QTest::newRow("zero length gets a column inside the grid")
            << "09:00+60 09:30+0" << false << "2 2"
            << "0 1";
        // The count is 1 even with no length, so a width divided by it stays defined.
        QTest::newRow("zero length alone") << "09:30+0" << false << "1"
                                           << "0";
        // A negative length is laid out like a zero length at its start, 09:30.
        QTest::newRow("negative length") << "09:00+60 09:30+-15" << false << "2 2"
                                         << "0 1";
        QTest::newRow("room mode: other rooms do not share")
            << "09:00+60@A 09:30+30@B" << true << "1 1"
            << "0 0";
        // Sharing is worked out per room: the two in A split it, while the one in B overlaps both
        // in time but stays alone with count 1 and index 0.
        QTest::newRow("room mode: same room shares")
            << "09:00+60@A 09:30+30@A 09:15+30@B" << true << "2 2 1"
            << "0 1 0";
        QTest::newRow("rooms ignored outside room mode")
            << "09:00+60@A 09:30+30@B" << false << "2 2"
            << "0 1";
    }

    void columns()
    {
        QFETCH(QString, appointments);
        QFETCH(bool, roomMode);
        const RdvLayout::Mode mode = roomMode ? RdvLayout::Mode::room : RdvLayout::Mode::day;
        // Professional 0 stands for everybody, so no row of the text is filtered out and byId
        // below gets each of its entries filled.
        const QList<Rdv> shown = RdvLayout::shownRdvs(rdvs(appointments), mode, 0, false);
        const QList<RdvColumn> columns = RdvLayout::columns(shown, mode);
        // Report in the order of the text, whatever order the shown list has.
        QList<RdvColumn> byId(columns.size());
        // Ids run from 1 in the order of the text, so id - 1 is the place in the text. The id may
        // be dereferenced because rdvs() always sets it.
        for (qsizetype i = 0; i < shown.size(); ++i)
            byId[*shown[i].id - 1] = columns[i];
        QTEST(joined(byId, &RdvColumn::count), "counts");
        QTEST(joined(byId, &RdvColumn::index), "indices");
        // Holds for every row: an index equal to the count would put the tile past the right edge
        // of the grid.
        for (const RdvColumn& column : columns)
            QVERIFY(column.index < column.count);
    }

    void geometry_data()
    {
        QTest::addColumn<QString>("appointments");
        QTest::addColumn<int>("which");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("left");

        // Pixels per minute. The values are compared as doubles with Qt's fuzzy comparison, so the
        // rounding of 85 / 15 does no harm.
        const double p = 85.0 / 15.0;
        // 09:00 is 60 minutes after the window's start: 60 * 85 / 15 = 340. Two columns of a
        // 300-pixel grid are 150 each; the tile is one pixel narrower, 149, and starts one pixel
        // in, at 1.
        QTest::newRow("worked example A")
            << "09:00+60 09:30+30" << 0 << 340.0 << 60 * p << 149.0 << 1.0;
        // Column 1 starts at 150, plus one pixel gives 151; 30 minutes are two slots, 170 pixels.
        QTest::newRow("worked example B")
            << "09:00+60 09:30+30" << 1 << 90 * p << 170.0 << 149.0 << 151.0;
        QTest::newRow("alone takes the width")
            << "10:00+15" << 0 << 120 * p << 85.0 << 299.0 << 1.0;
        // The place is not clipped to the window: 07:00 lies an hour above it, so top is negative
        // and the height still covers all 90 minutes.
        QTest::newRow("before the window") << "07:00+90" << 0 << -60 * p << 90 * p << 299.0 << 1.0;
        QTest::newRow("zero length") << "09:00+60 09:30+0" << 1 << 90 * p << 0.0 << 149.0 << 151.0;
        // 300 / 3 = 100 per column, so the width is 99 and the third starts at 2 * 100 + 1 = 201.
        QTest::newRow("third of three")
            << "09:00+30 09:00+30 09:00+30" << 2 << 340.0 << 170.0 << 99.0 << 201.0;
    }

    void geometry()
    {
        QFETCH(QString, appointments);
        QFETCH(int, which);
        const QList<Rdv> shown
            = RdvLayout::shownRdvs(rdvs(appointments), RdvLayout::Mode::day, 0, false);
        const QList<RdvColumn> columns = RdvLayout::columns(shown, RdvLayout::Mode::day);
        // The number in "which" indexes the sorted list. It matches the text here because each row
        // is written in order of start and equal starts keep their order.
        const RdvGeometry place
            = RdvLayout::geometry(shown[which], columns[which], 300, window8to18());
        QTEST(place.top, "top");
        QTEST(place.height, "height");
        QTEST(place.width, "width");
        QTEST(place.left, "left");
    }

    // Which appointments a grid shows for its professional, in order of start.
    void shown_data()
    {
        QTest::addColumn<int>("professional");
        QTest::addColumn<bool>("room");
        QTest::addColumn<bool>("showDeleted");
        QTest::addColumn<QList<int>>("ids");

        // 1: prof 5; 2: prof 6 with 5 as live participant; 3: prof 6 with 5 as removed
        // participant; 4: prof 5 deleted; 5: no id; 6: prof 6 with 5 as a client; 7: prof 6.
        QTest::newRow("everybody, deleted and unsaved included")
            << 0 << false << false << QList<int> { 7, 1, 2, 3, 4, -1, 6 };
        // The filter takes the professional's own rows and those where he is a live participant of
        // the professional kind. Row 3 (removed participant), row 4 (deleted), row 5 (no id) and
        // row 6 (client only) drop out.
        QTest::newRow("professional 5") << 5 << false << false << QList<int> { 1, 2 };
        // The flag brings back row 4, a deleted appointment, but not row 3, where only the
        // participation is removed, nor row 5, which has no id.
        QTest::newRow("professional 5 with deleted")
            << 5 << false << true << QList<int> { 1, 2, 4 };
        // In room mode the professional is ignored, so rows of professional 6 appear too, but the
        // deleted row 4 and the row without id stay out.
        QTest::newRow("room mode shows every live row")
            << 5 << true << false << QList<int> { 7, 1, 2, 3, 6 };
    }

    void shown()
    {
        QFETCH(int, professional);
        QFETCH(bool, room);
        QFETCH(bool, showDeleted);
        // The seventh starts at 08:00, ahead of all others, so a result left in list order would
        // fail: id 7 has to come first.
        QList<Rdv> list = rdvs(
            QStringLiteral("09:00+30 09:30+30 10:00+30 10:30+30 11:00+30 11:30+30 08:00+30"));
        auto participant = [](int contact, const char* kind, int deleted) {
            RdvContact row;
            row.idContact = contact;
            row.typeContact = QString::fromLatin1(kind);
            row.isDeleted = deleted;
            return row;
        };
        list[0].idProf = 5;
        list[1].idProf = 6;
        list[1].lstRdvContacts = QList<RdvContact> { participant(5, "professionnal", 0) };
        list[2].idProf = 6;
        list[2].lstRdvContacts = QList<RdvContact> { participant(5, "professionnal", 1) };
        list[3].idProf = 5;
        list[3].isDeleted = 1;
        list[4].id.reset();
        list[4].idProf = 5;
        list[5].idProf = 6;
        list[5].lstRdvContacts = QList<RdvContact> { participant(5, "client", 0) };
        list[6].idProf = 6;
        const QList<Rdv> shownList = RdvLayout::shownRdvs(
            list, room ? RdvLayout::Mode::room : RdvLayout::Mode::day, professional, showDeleted);
        QList<int> ids;
        // A row without id is reported as -1, which no made id can equal.
        for (const Rdv& rdv : shownList)
            ids << rdv.id.value_or(-1);
        QTEST(ids, "ids");
    }

    void collision_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<bool>("collides");
        // Against 09:00+60 (id 1) and 11:00+30 (id 2); the moved appointment is id 1.
        QTest::newRow("own place does not count") << "09:15" << 60 << false;
        // From 10:00 to 11:00 only touches the appointment at 11:00, and touching is no collision.
        QTest::newRow("touching the next") << "10:00" << 60 << false;
        // Minutes 615 to 675 reach past 660, the start of id 2.
        QTest::newRow("into the next") << "10:15" << 60 << true;
        QTest::newRow("after everything") << "11:30" << 30 << false;
    }

    void collision()
    {
        QFETCH(QString, from);
        QFETCH(int, minutes);
        const int start = Helper::timeToMinutes(from);
        // The third argument is the id of the appointment being moved; its stored place is
        // skipped, or a small shift would collide with itself.
        QTEST(RdvLayout::checkCollision(
                  start, start + minutes, 1, rdvs(QStringLiteral("09:00+60 11:00+30"))),
            "collides");
    }

    void rulerLabels_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("granularity");
        QTest::addColumn<int>("cells");
        QTest::addColumn<QString>("firstFive");
        QTest::addColumn<QString>("last");
        QTest::addColumn<double>("slotHeight");

        // 600 minutes / 15 = 40 cells. A full hour is written as "HH:mm" in bold, marked * here,
        // and other cells show only their minutes; the last cell starts at 17:45.
        QTest::newRow("08:00 to 18:00 by 15") << 480 << 1080 << 15 << 40 << "08:00* 15 30 45 09:00*"
                                              << "45" << 85.0;
        // 605 / 15 is 40.3, rounded up to 41, so the last cell starts at 18:00 and ends after the
        // window.
        QTest::newRow("a last cell reaching past the end")
            << 480 << 1085 << 15 << 41 << "08:00* 15 30 45 09:00*"
            << "18:00*" << 85.0;
        // The slot height passed in is 85 here as well; a granularity of 10 replaces it with 40.
        QTest::newRow("10-minute slots are 40 pixels")
            << 480 << 540 << 10 << 6 << "08:00* 10 20 30 40"
            << "50" << 40.0;
    }

    void rulerLabels()
    {
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(int, granularity);
        const AgendaWindow window = AgendaWindow::fromSettings(
            TimeSettings { std::chrono::minutes(start), std::chrono::minutes(end), granularity },
            85.0);
        const QList<TimePeriods::Label> labels = TimePeriods::labels(window);
        QTEST(static_cast<int>(labels.size()), "cells");
        QStringList first;
        // Reads five labels without checking the size, so each data row needs at least five cells.
        for (qsizetype i = 0; i < 5; ++i)
            first << labels[i].text + (labels[i].bold ? QStringLiteral("*") : QString());
        QTEST(first.join(QLatin1Char(' ')), "firstFive");
        QTEST(labels.last().text + (labels.last().bold ? QStringLiteral("*") : QString()), "last");
        QTEST(window.slotHeight, "slotHeight");
        TimePeriods ruler(window);
        QCOMPARE(ruler.width(), 50);
        // The height is rounded up to whole pixels so that the last cell is not cut; 41 cells of
        // 85 give 3485.
        QCOMPARE(ruler.height(),
            static_cast<int>(std::ceil(static_cast<double>(labels.size()) * window.slotHeight)));
    }
};

AUMIRA_TEST(TestRdvLayout)
#include "tst_rdv_layout.moc"
