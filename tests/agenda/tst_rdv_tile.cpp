/*
 * Checks the texts and sizes behind an appointment tile by calling RdvTile's functions on small
 * Rdv values, without building a tile. The helpers timed() and participant() fill just the fields
 * these functions need, and most tests compare one result per data row. Two further tests cover
 * the colour reader, which has to report a bad colour once, and the tooltip of a grid slot.
 */
#include "log_capture.h"
#include "presentation/widgets/agenda/agenda_colours.h"
#include "presentation/widgets/agenda/rdv_tile.h"
#include "presentation/widgets/agenda/rendez_vous_grid.h"
#include "temp_folders.h"
#include "test_registry.h"

#include <QTest>

namespace {

// The times and the length are independent here: nothing derives one from the other, so a test can
// vary the length alone or pass times that are empty or oddly written.
Rdv timed(const QString& start, const QString& end, int minutes)
{
    Rdv rdv;
    rdv.id = 1;
    rdv.startTime = start;
    rdv.endTime = end;
    rdv.time = minutes;
    return rdv;
}

// No contact id is set, since the tooltip test looks only at kind, name and the deleted mark.
RdvContact participant(const char* kind, const char* name, int deleted)
{
    RdvContact contact;
    contact.typeContact = QString::fromUtf8(kind);
    contact.contactName = QString::fromUtf8(name);
    contact.isDeleted = deleted;
    return contact;
}

} // namespace

// What a tile writes and how high its parts are: the foot, the times, the customer's name in a
// crowded tile, the information tooltip and the menu; and the tooltip of a closed period.
class TestRdvTile : public QObject
{
    Q_OBJECT

private slots:
    void footHeight_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("foot");
        QTest::newRow("no length") << 0 << 16;
        QTest::newRow("15 minutes") << 15 << 16;
        // The limit lies just above 15 minutes: up to and including 15 the foot is 16 pixels high,
        // from 16 on it is 21.
        QTest::newRow("16 minutes") << 16 << 21;
        QTest::newRow("an hour") << 60 << 21;
    }

    void footHeight()
    {
        QFETCH(int, minutes);
        QFETCH(int, foot);
        // Both times are 09:00 in every row, so the height can only come from the length in
        // minutes.
        QCOMPARE(RdvTile::footHeight(timed("09:00", "09:00", minutes)), foot);
    }

    void timesText_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("shown");
        QTest::newRow("server seconds are cut") << "09:00:00"
                                                << "09:45:00"
                                                << "09:00-09:45";
        QTest::newRow("already short") << "09:00"
                                       << "09:45"
                                       << "09:00-09:45";
        // Each time is brought to exactly five characters, cut or filled with spaces on the right:
        // "9:00" becomes "9:00 " and an empty end becomes five spaces, with the dash between them.
        QTest::newRow("short texts are padded") << "9:00"
                                                << ""
                                                << "9:00 -     ";
    }

    void timesText()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, shown);
        QCOMPARE(RdvTile::timesText(timed(start, end, 45)), shown);
    }

    void shownName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("overlapping");
        QTest::addColumn<bool>("dayView");
        QTest::addColumn<QString>("shown");
        QTest::newRow("crowded week tile cuts 18 letters")
            << "ABCDEFGHIJKLMNOPQR" << true << false << "ABCDEFGHIJKLM..";
        // The shortest name that is cut: 16 letters become the first 13 plus two dots, 15
        // characters in all. This is why 15 letters can stay whole in the next row.
        QTest::newRow("crowded week tile cuts 16")
            << "ABCDEFGHIJKLMNOP" << true << false << "ABCDEFGHIJKLM..";
        QTest::newRow("15 letters stay whole")
            << "ABCDEFGHIJKLMNO" << true << false << "ABCDEFGHIJKLMNO";
        // A name is cut only when all three hold: more than 15 letters, an overlapping tile and
        // not the day view. This row and the next each lift one of the last two conditions.
        QTest::newRow("day view shows it whole")
            << "ABCDEFGHIJKLMNOPQR" << true << true << "ABCDEFGHIJKLMNOPQR";
        QTest::newRow("alone in its time")
            << "ABCDEFGHIJKLMNOPQR" << false << false << "ABCDEFGHIJKLMNOPQR";
    }

    void shownName()
    {
        QFETCH(QString, name);
        QFETCH(bool, overlapping);
        QFETCH(bool, dayView);
        QFETCH(QString, shown);
        Rdv rdv = timed("09:00", "09:30", 30);
        rdv.customerName = name;
        QCOMPARE(RdvTile::shownName(rdv, overlapping, dayView), shown);
    }

    void splitHeader_data()
    {
        QTest::addColumn<double>("row");
        QTest::addColumn<double>("times");
        QTest::addColumn<double>("chip");
        QTest::addColumn<double>("chipWidth");
        QTest::addColumn<bool>("chipText");
        QTest::addColumn<double>("timesWidth");
        // The chip gets its text width plus 6, here 56, and the times get the rest less a gap of
        // 2: 200 - 56 - 2 = 142. In every row chip, gap and times add up to the row.
        QTest::newRow("wide: the chip as its text needs")
            << 200.0 << 70.0 << 50.0 << 56.0 << true << 142.0;
        // 150 + 6 = 156 is over half the row, so the chip is held at 100 and the times get 98.
        QTest::newRow("wide: a long status takes half the row")
            << 200.0 << 70.0 << 150.0 << 100.0 << true << 98.0;
        // The times need 70 and the gap 2, which leaves 28 for the chip, less than both its text
        // and half the row.
        QTest::newRow("narrow: the chip shrinks to what the times leave")
            << 100.0 << 70.0 << 50.0 << 28.0 << true << 70.0;
        // Only 80 - 70 - 2 = 8 pixels are left, too few for text, so the chip becomes a mark of 6
        // without text and the times gain the difference, 72.
        QTest::newRow("narrower: a bare colour mark")
            << 80.0 << 70.0 << 50.0 << 6.0 << false << 72.0;
        // The times alone are wider than the row. The mark keeps its 6 pixels and the times are
        // given 41 - 6 - 2 = 33, less than they need, but never a negative width.
        QTest::newRow("overlapping tile of 45 pixels")
            << 41.0 << 70.0 << 50.0 << 6.0 << false << 33.0;
    }

    // A crowded tile keeps its times readable: the status chip never takes their room.
    void splitHeader()
    {
        QFETCH(double, row);
        QFETCH(double, times);
        QFETCH(double, chip);
        QFETCH(double, chipWidth);
        QFETCH(bool, chipText);
        QFETCH(double, timesWidth);
        const RdvTile::HeaderSplit split = RdvTile::splitHeader(row, times, chip);
        QCOMPARE(split.chipWidth, chipWidth);
        QCOMPARE(split.chipText, chipText);
        QCOMPARE(split.timesWidth, timesWidth);
    }

    void infoTooltip()
    {
        Rdv rdv = timed("09:00", "09:30", 30);
        rdv.profName = QStringLiteral("Claire");
        // With nothing but the professional's name filled in, the tooltip is that name alone.
        QCOMPARE(RdvTile::infoTooltip(rdv), QStringLiteral("Claire"));
        rdv.dateRdv = QStringLiteral("2025-03-07");
        rdv.statusRdv = QStringLiteral("Confirmé");
        rdv.reason = QStringLiteral("Contrôle");
        rdv.note = QString();
        // Names are grouped by kind and removed participants are left out, so "Gone" must not
        // appear. The name "Claire" set above does not appear either, and the empty note adds no
        // line.
        rdv.lstRdvContacts = QList<RdvContact> { participant("professionnal", "Prof A", 0),
            participant("professionnal", "Prof B", 0), participant("professionnal", "Gone", 1),
            participant("client", "Jean", 0) };
        QCOMPARE(RdvTile::infoTooltip(rdv),
            QStringLiteral("2025-03-07 09:00\nProf(s): [Prof A, Prof B]\nClient(s): [Jean] "
                           "\nStatus: Confirmé \nRaison: Contrôle"));
    }

    void menuEntries()
    {
        // The flag tells whether the background periods are displayed now, so the first entry
        // offers the opposite: hide them when true, show them when false.
        QCOMPARE(RdvTile::menuEntries(true).first(),
            QStringLiteral("Cacher les périodes en arrière-plan"));
        QCOMPARE(RdvTile::menuEntries(false),
            (QStringList { "Afficher les périodes en arrière-plan", "Modifier le Rdv",
                "Modifier le Status", "Modifier de Type", "Supprimer le Rdv" }));
    }

    // A colour that cannot be read paints white and is logged once, however often it is read.
    void unreadableColour()
    {
        const TempUserFolders folders;
        // The capture has to exist before the first read, or the entry it counts would be missed.
        const LogCapture log;
        AgendaColours colours;
        QCOMPARE(colours.read(QStringLiteral("#FF0000")), QColor(Qt::red));
        QCOMPARE(colours.read(QStringLiteral("rouge")), QColor(Qt::white));
        QCOMPARE(colours.read(QStringLiteral("rouge")), QColor(Qt::white));
        // The same bad text was read twice above, so a count of 2 would mean that the reader
        // forgot it. The macro retries for a while, which allows the entry to arrive after read()
        // has returned.
        QTRY_COMPARE(log.count(QStringLiteral("Couleur illisible")), 1);
    }

    void slotTooltip_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("tooltip");
        // The text joins the two times with a colon, hence "12:00:13:00". It appears only when the
        // slot has an id other than 0 and its value is "1"; each of the next rows breaks one of
        // the two conditions.
        QTest::newRow("saved and closed") << 5 << "1"
                                          << "12:00:13:00\nRdv not allowed!";
        QTest::newRow("saved and open") << 5 << "0"
                                        << "";
        // Id 0 marks a slot that was generated and not stored, so it gets no tooltip although it
        // is closed.
        QTest::newRow("generated outside the hours") << 0 << "1"
                                                     << "";
    }

    void slotTooltip()
    {
        QFETCH(int, id);
        QFETCH(QString, value);
        QFETCH(QString, tooltip);
        Period slot;
        slot.id = id;
        slot.value = value;
        slot.startTime = QStringLiteral("12:00");
        slot.endTime = QStringLiteral("13:00");
        QCOMPARE(RendezVousGrid::slotTooltip(slot), tooltip);
    }
};

AUMIRA_TEST(TestRdvTile)
#include "tst_rdv_tile.moc"
