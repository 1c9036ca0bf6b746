/*
 * Asks for the same look twice and compares the cache keys that come back, through SharedPalettes
 * for palettes and through AppIcon and FocusRingStyle for icons. The palette test runs once for
 * each data row: it shares a first palette, shares a number of others, then shares a second one
 * and checks whether the first key returned. Both tests also ask for something different and
 * expect another key, so a cache that handed out one entry for everything would fail.
 */
#include "test_registry.h"

#include "config/themes/focus_ring_style.h"
#include "config/themes/shared_palettes.h"
#include "presentation/kit/app_icon.h"

#include <QPalette>
#include <QTest>

// Views are built again and again: what they draw must come back under the keys Qt's pixmap
// cache already holds, else the cache keeps one more key for each build.
class CachedLooksTest : public QObject
{
    Q_OBJECT
private slots:
    void equalPalettesShareOneKey_data()
    {
        QTest::addColumn<QColor>("first");
        QTest::addColumn<QColor>("second");
        QTest::addColumn<qsizetype>("othersBetween");
        QTest::addColumn<bool>("sameKey");
        const qsizetype kept = SharedPalettes::capacity;
        QTest::newRow("equal") << QColor(Qt::red) << QColor(Qt::red) << qsizetype(0) << true;
        QTest::newRow("other colour")
            << QColor(Qt::red) << QColor(Qt::blue) << qsizetype(0) << false;
        // The first palette and kept - 1 others make exactly `kept` distinct palettes, so the
        // first is still held.
        QTest::newRow("equal, others seen since")
            << QColor(Qt::red) << QColor(Qt::red) << kept - 1 << true;
        // One more palette than the capacity has been seen, so the first has been dropped and an
        // equal one gets a new key.
        QTest::newRow("equal, too many seen since")
            << QColor(Qt::red) << QColor(Qt::red) << kept << false;
    }
    void equalPalettesShareOneKey()
    {
        QFETCH(QColor, first);
        QFETCH(QColor, second);
        QFETCH(qsizetype, othersBetween);
        QFETCH(bool, sameKey);
        SharedPalettes palettes;
        const QPalette earlier = palettes.shared(windowPalette(first, QPalette::Active));
        // Green 1 and blue 2 keep these colours apart from the rows' pure red and blue, and the
        // changing red part makes each one new. fromRgb takes 0 to 255, so this works for a
        // capacity of up to 256.
        for (qsizetype other = 0; other < othersBetween; ++other)
            palettes.shared(windowPalette(QColor::fromRgb(int(other), 1, 2), QPalette::Active));
        const QPalette asked = windowPalette(second, QPalette::Disabled);
        // The keys differ before sharing, so a match afterwards can only come from SharedPalettes.
        QVERIFY(asked.cacheKey() != earlier.cacheKey());
        const QPalette later = palettes.shared(asked);
        QCOMPARE(later.cacheKey() == earlier.cacheKey(), sameKey);
        // The colours and the colour group asked for, whichever palette is handed back.
        QCOMPARE(later.color(QPalette::Active, QPalette::Window), second);
        QCOMPARE(later.currentColorGroup(), QPalette::Disabled);
    }

    void iconsAskedAgainKeepTheirKey()
    {
        const QIcon glyph = AppIcon::icon(AppIcon::Glyph::add, Qt::red, 16);
        QCOMPARE(AppIcon::icon(AppIcon::Glyph::add, Qt::red, 16).cacheKey(), glyph.cacheKey());
        QVERIFY(AppIcon::icon(AppIcon::Glyph::add, Qt::blue, 16).cacheKey() != glyph.cacheKey());
        FocusRingStyle style;
        const QIcon reload = style.standardIcon(QStyle::SP_BrowserReload);
        QCOMPARE(style.standardIcon(QStyle::SP_BrowserReload).cacheKey(), reload.cacheKey());
        QVERIFY(style.standardIcon(QStyle::SP_ArrowLeft).cacheKey() != reload.cacheKey());
    }

private:
    // setColor without a group writes the colour to all groups, which is why a test can read the
    // Active colour of a palette whose current group is Disabled. Each call builds a separate
    // palette with its own key, even for equal colours.
    static QPalette windowPalette(const QColor& window, QPalette::ColorGroup current)
    {
        QPalette palette;
        palette.setColor(QPalette::Window, window);
        palette.setCurrentColorGroup(current);
        return palette;
    }
};

AUMIRA_TEST(CachedLooksTest)
#include "tst_cached_looks.moc"
