/*
 * Puts a ContentHeightScroll under a stretching widget in a window of fixed size, then adds rows
 * to its content once everything is on screen. One data row gives the window more height than the
 * content needs, the other too little. The area must then match its content's height with nothing
 * to scroll, or keep a vertical range to scroll through.
 */
#include "presentation/kit/content_height_scroll.h"
#include "test_registry.h"

#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

// Beside a stretching neighbour, the area is as tall as its content, counted again as the content
// grows after being shown; where the window is too short for it, it scrolls.
class TestContentHeightScroll : public QObject
{
    Q_OBJECT

private slots:
    void followsItsContentsHeight_data();
    void followsItsContentsHeight();
};

void TestContentHeightScroll::followsItsContentsHeight_data()
{
    QTest::addColumn<int>("windowHeight");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("room for all") << 900 << false;
    QTest::newRow("short window") << 150 << true;
}

void TestContentHeightScroll::followsItsContentsHeight()
{
    QFETCH(int, windowHeight);
    QFETCH(bool, scrolls);
    auto window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    auto* neighbour = new QWidget(window.get());
    neighbour->setMinimumHeight(20);
    // Stretch 1 gives the spare height to the neighbour, as the area is added with stretch 0. An
    // area that asked for more than its content's height would show up in the comparison below.
    layout->addWidget(neighbour, 1);
    auto* content = new QWidget;
    auto* rows = new QVBoxLayout(content);
    rows->addWidget(new QLabel(QStringLiteral("Sélectionnez un formulaire"), content));
    auto* area = new ContentHeightScroll(content, window.get());
    layout->addWidget(area);
    window->resize(400, windowHeight);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    // These twelve rows come after the window is exposed, so a height computed once at
    // construction or at first show would be too small.
    QLabel* last = nullptr;
    for (int row = 0; row < 12; ++row) {
        last = new QLabel(QStringLiteral("Catégorie : Bilans %1").arg(row), content);
        rows->addWidget(last);
    }
    // Labels added to a visible parent appear only when the layout handles its posted events, so
    // the check is repeated until the last row is visible and the content has grown to its new
    // size hint.
    QTRY_VERIFY(last->isVisible() && content->height() >= content->sizeHint().height());
    if (scrolls) {
        // A scroll bar's maximum above 0 means that part of the content lies outside the view.
        QTRY_VERIFY(area->verticalScrollBar()->maximum() > 0);
    } else {
        QTRY_COMPARE(area->height(), content->sizeHint().height());
        QCOMPARE(area->verticalScrollBar()->maximum(), 0);
    }
    // In both cases the content must fit the width of 400 without sideways scrolling.
    QCOMPARE(area->horizontalScrollBar()->maximum(), 0);
}

AUMIRA_TEST(TestContentHeightScroll)
#include "tst_content_height_scroll.moc"
