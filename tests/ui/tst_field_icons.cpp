#include "presentation/kit/date_field.h"
#include "presentation/kit/search_field.h"
#include "presentation/kit/time_picker_field.h"
#include "test_registry.h"

#include <QPushButton>
#include <QStyle>
#include <QTest>

// The kit's fields carry the program's own drawn icons: a calendar on a date, a clock on a time,
// a visible cross to clear a search; never a style icon that means something else.
class TestFieldIcons : public QObject
{
    Q_OBJECT

private slots:
    void pickerFieldsShowTheirOwnIcon_data();
    void pickerFieldsShowTheirOwnIcon();
    void searchClearButtonShowsACross();
};

namespace {
QImage iconImage(const QIcon& icon)
{
    return icon.pixmap(QSize(18, 18), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
}

// How many pixels of `image` are not fully transparent.
int inkedPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    return count;
}
} // namespace

void TestFieldIcons::pickerFieldsShowTheirOwnIcon_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("wrongIcon");
    QTest::newRow("date field is no list")
        << QStringLiteral("date") << int(QStyle::SP_FileDialogDetailedView);
    QTest::newRow("time field is no refresh arrow")
        << QStringLiteral("time") << int(QStyle::SP_BrowserReload);
}

void TestFieldIcons::pickerFieldsShowTheirOwnIcon()
{
    QFETCH(QString, field);
    QFETCH(int, wrongIcon);
    QWidget window;
    PickerField* picker = field == QLatin1String("date")
        ? static_cast<PickerField*>(
            new DateField(QStringLiteral("Date"), QDate(2024, 6, 1), &window))
        : new TimePickerField(QStringLiteral("Heure"), QTime(9, 30), &window);
    const QImage shown = iconImage(picker->button()->icon());
    QVERIFY(!shown.isNull());
    QVERIFY(inkedPixels(shown) > 20);
    QVERIFY(shown
        != iconImage(window.style()->standardIcon(static_cast<QStyle::StandardPixmap>(wrongIcon))));
}

void TestFieldIcons::searchClearButtonShowsACross()
{
    QWidget window;
    auto* search = new SearchField(QStringLiteral("Rechercher un produit..."), &window);
    search->setClearable(true);
    QPushButton* clear = search->clearButton();
    QCOMPARE(clear->text(), QString());
    // A cross stroked corner to corner, not a mark of a pixel or two.
    QVERIFY(inkedPixels(iconImage(clear->icon())) > 40);
}

AUMIRA_TEST(TestFieldIcons)
#include "tst_field_icons.moc"
