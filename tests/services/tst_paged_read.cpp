#include "test_registry.h"

#include "data/services/paged_read.h"

#include <QTest>

// A read that the server answers in pages follows each page's continuation while the pages stay
// within the bytes of one reply, and is incomplete when it stops short or a page left rows out
// with no continuation.
class TestPagedRead : public QObject
{
    Q_OBJECT

private slots:
    void followsPagesWithinTheBytesOfOneReply_data()
    {
        // Each page as its bytes in MiB, its "nextOffset" (-1: none) and its "incomplete".
        QTest::addColumn<QList<int>>("mebibytes");
        QTest::addColumn<QList<int>>("nextOffsets");
        QTest::addColumn<QList<bool>>("marked");
        QTest::addColumn<int>("followed"); // the pages whose next page is asked
        QTest::addColumn<bool>("incomplete");
        QTest::newRow("one whole page")
            << QList<int> { 1 } << QList<int> { -1 } << QList<bool> { false } << 0 << false;
        QTest::newRow("pages to the last") << QList<int> { 16, 16, 3 } << QList<int> { 10, 20, -1 }
                                           << QList<bool> { false, false, false } << 2 << false;
        QTest::newRow("pages past the bytes of one reply")
            << QList<int> { 16, 16, 16, 16 } << QList<int> { 10, 20, 30, 40 }
            << QList<bool> { false, false, false, false } << 3 << true;
        QTest::newRow("a page that does not move on")
            << QList<int> { 1, 1 } << QList<int> { 10, 10 } << QList<bool> { false, false } << 1
            << true;
        QTest::newRow("a part left out")
            << QList<int> { 1 } << QList<int> { -1 } << QList<bool> { true } << 0 << true;
    }

    void followsPagesWithinTheBytesOfOneReply()
    {
        QFETCH(QList<int>, mebibytes);
        QFETCH(QList<int>, nextOffsets);
        QFETCH(QList<bool>, marked);
        QFETCH(int, followed);
        QFETCH(bool, incomplete);
        PagedRead read;
        int asked = 0;
        for (qsizetype page = 0; page < mebibytes.size(); ++page) {
            ReplyContinuation continuation;
            if (nextOffsets[page] >= 0)
                continuation.nextOffset = nextOffsets[page];
            continuation.incomplete = marked[page];
            read.add(qint64(mebibytes[page]) * 1024 * 1024, continuation);
            if (!read.next())
                break;
            QCOMPARE(*read.next(), qint64(nextOffsets[page]));
            ++asked;
        }
        QCOMPARE(asked, followed);
        QCOMPARE(read.incomplete(), incomplete);
    }
};

AUMIRA_TEST(TestPagedRead)

#include "tst_paged_read.moc"
