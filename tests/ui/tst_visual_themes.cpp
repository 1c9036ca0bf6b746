#include "test_registry.h"

#include "config/themes/app_fonts.h"
#include "config/themes/visual_theme.h"
#include "data/models/readable_ink.h"
#include "presentation/kit/switch_button.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <algorithm>

class VisualThemesTest : public QObject
{
    Q_OBJECT
private slots:
    void themeChoice()
    {
        QCOMPARE(&visualThemeFor(AppTheme::light), &lightTheme());
        QCOMPARE(&visualThemeFor(AppTheme::dark), &darkTheme());
        QCOMPARE(&visualThemeFor(AppTheme::blueTech), &lightTheme());
    }

    void brightnessAndPrimaryColour()
    {
        const QPalette light = lightTheme().palette;
        const QPalette dark = darkTheme().palette;
        QVERIFY(light.color(QPalette::Window).lightness() > 200);
        QVERIFY(light.color(QPalette::Text).lightness() < 80);
        QVERIFY(dark.color(QPalette::Window).lightness() < 80);
        QVERIFY(dark.color(QPalette::Text).lightness() > 200);
        // Blue for the light theme, amber for the dark one.
        QVERIFY(qAbs(lightTheme().primary.hue() - 207) < 10);
        QVERIFY(qAbs(darkTheme().primary.hue() - 45) < 10);
        QCOMPARE(dark.color(QPalette::Highlight), darkTheme().primary);
    }

    void textStyles_data()
    {
        QTest::addColumn<bool>("light");
        QTest::addColumn<VisualTheme::TextStyle>("style");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("weight");
        using S = VisualTheme::TextStyle;
        QTest::newRow("light title") << true << S::title << 16 << 800;
        QTest::newRow("light subtitle") << true << S::subtitle << 14 << 700;
        QTest::newRow("light caption") << true << S::caption << 10 << 600;
        QTest::newRow("dark title") << false << S::title << 16 << 400;
        QTest::newRow("dark caption") << false << S::caption << 10 << 400;
    }
    void textStyles()
    {
        QFETCH(bool, light);
        QFETCH(VisualTheme::TextStyle, style);
        QFETCH(int, points);
        QFETCH(int, weight);
        const VisualTheme& theme = light ? lightTheme() : darkTheme();
        const QFont font = theme.textStyle(style);
        QCOMPARE(font.pointSize(), points);
        QCOMPARE(static_cast<int>(font.weight()), weight);
        QCOMPARE(font.families(), AppFonts::families());
    }

    void openSansComesFromTheResources()
    {
        QVERIFY(AppFonts::load().contains(QStringLiteral("Open Sans")));
        QCOMPARE(AppFonts::families(), QStringList({ "Open Sans", "Arial", "sans-serif" }));
    }

    // The installed faces are told by style name, however the font database spells it.
    void installedFacesAreNotRegisteredAgain_data()
    {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QStringList>("missing");
        const QStringList files { "OpenSans-Regular.ttf", "OpenSans-Semibold.ttf",
            "OpenSans-BoldItalic.ttf", "OpenSans-ExtraBold.ttf" };
        QTest::newRow("none installed") << QStringList() << files;
        QTest::newRow("all installed") << QStringList { "Regular", "Semibold", "Bold Italic",
            "Extrabold", "Light" } << QStringList();
        QTest::newRow("some installed")
            << QStringList { "Regular", "Bold" }
            << QStringList { "OpenSans-Semibold.ttf", "OpenSans-BoldItalic.ttf",
                   "OpenSans-ExtraBold.ttf" };
        QTest::newRow("italic is not bold italic") << QStringList { "Italic", "SemiBold",
            "ExtraBold" } << QStringList { "OpenSans-Regular.ttf", "OpenSans-BoldItalic.ttf" };
    }
    void installedFacesAreNotRegisteredAgain()
    {
        QFETCH(QStringList, installed);
        QFETCH(QStringList, missing);
        const QStringList files { "OpenSans-Regular.ttf", "OpenSans-Semibold.ttf",
            "OpenSans-BoldItalic.ttf", "OpenSans-ExtraBold.ttf" };
        QCOMPARE(AppFonts::facesToRegister(files, installed), missing);
        // A file that names no style is registered.
        QCOMPARE(AppFonts::facesToRegister({ "Logo.ttf" }, installed), QStringList { "Logo.ttf" });
    }

    void applyGivesTheApplicationTheLook()
    {
        auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
        QVERIFY(app);
        darkTheme().apply(*app);
        QCOMPARE(QApplication::palette().color(QPalette::Window),
            darkTheme().palette.color(QPalette::Window));
        QCOMPARE(app->styleSheet(), darkTheme().styleSheet);
        QCOMPARE(QApplication::font().families().value(0), QStringLiteral("Open Sans"));
        lightTheme().apply(*app);
        QCOMPARE(QApplication::palette().color(QPalette::Highlight), lightTheme().primary);
    }

    // A switch that is off stands out from its background in both looks: its outline reads at
    // 3:1 or more, so that an off switch is not a white knob on a white panel.
    void offSwitchOutlineStandsOut_data()
    {
        QTest::addColumn<bool>("light");
        QTest::newRow("light") << true;
        QTest::newRow("dark") << false;
    }

    void offSwitchOutlineStandsOut()
    {
        QFETCH(bool, light);
        const QPalette palette = (light ? lightTheme() : darkTheme()).palette;
        SwitchButton button(QColor(0x4C, 0xAF, 0x50));
        button.setPalette(palette);
        button.resize(button.sizeHint());
        QImage image(button.size(), QImage::Format_ARGB32);
        const QColor background = palette.color(QPalette::Window);
        image.fill(background);
        button.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        double strongest = 1;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                strongest = std::max(
                    strongest, ReadableInk::contrastRatio(image.pixelColor(x, y), background));
        }
        QVERIFY2(strongest >= 3.0, qPrintable(QString::number(strongest)));
    }
};

AUMIRA_TEST(VisualThemesTest)

#include "tst_visual_themes.moc"
