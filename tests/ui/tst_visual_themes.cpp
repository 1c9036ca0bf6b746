/*
 * Checks the light and dark themes in two ways: by reading their palettes, fonts and font file
 * choices directly, and by drawing widgets and measuring the contrast of the resulting pixels. The
 * drawing tests mostly work alike: set a theme, paint into an image or read the screen, then
 * compare pixel colours with a background through the contrast ratio. Applying a theme changes the
 * single application object that the tests share, so a test that relies on the application's look
 * applies its own theme before it creates widgets.
 */
#include "test_registry.h"

#include "config/themes/app_fonts.h"
#include "config/themes/record_look.h"
#include "config/themes/visual_theme.h"
#include "data/models/readable_ink.h"
#include "presentation/kit/switch_button.h"

#include <QApplication>
#include <QCheckBox>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

class VisualThemesTest : public QObject
{
    Q_OBJECT
private slots:
    void themeChoice()
    {
        // Addresses are compared, so the choice must return the shared theme object itself and not
        // an equal copy; blueTech has no look of its own here and gets the light one.
        QCOMPARE(&visualThemeFor(AppTheme::light), &lightTheme());
        QCOMPARE(&visualThemeFor(AppTheme::dark), &darkTheme());
        QCOMPARE(&visualThemeFor(AppTheme::blueTech), &lightTheme());
    }

    void brightnessAndPrimaryColour()
    {
        const QPalette light = lightTheme().palette;
        const QPalette dark = darkTheme().palette;
        // Lightness runs from 0 to 255, so the bounds leave a wide gap between a window and its
        // text: above 200 against below 80, swapped in the dark theme.
        QVERIFY(light.color(QPalette::Window).lightness() > 200);
        QVERIFY(light.color(QPalette::Text).lightness() < 80);
        QVERIFY(dark.color(QPalette::Window).lightness() < 80);
        QVERIFY(dark.color(QPalette::Text).lightness() > 200);
        // Blue for the light theme, amber for the dark one.
        QVERIFY(qAbs(lightTheme().primary.hue() - 207) < 10);
        // Hues are degrees on the colour wheel; 45 with a tolerance under 10 accepts 36 to 54.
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
        // Weights are on QFont's scale, where 400 is normal and 700 bold. The light styles differ
        // in size and weight, the dark ones tested here in size alone.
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
        // The order matters: Qt tries the families from first to last, so Arial and the generic
        // name serve where Open Sans can't be had.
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
        // "Bold Italic" and "Extrabold" must match BoldItalic and ExtraBold in the file names, so
        // neither spaces nor case may count. The extra "Light" matches no file and changes
        // nothing.
        QTest::newRow("all installed") << QStringList { "Regular", "Semibold", "Bold Italic",
            "Extrabold", "Light" } << QStringList();
        // An installed "Bold" must not stand for Semibold, BoldItalic or ExtraBold: a style
        // matches whole, not as a part of a longer name.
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
        // The cast gives null when the running application object is not a QApplication, and the
        // calls below dereference it.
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
        // DrawChildren without DrawWindowBackground leaves the filled image as it is behind the
        // button, so a pixel that differs from the background was painted by the switch itself.
        button.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        // 1 is the ratio of a colour with itself, the lowest there is, so a switch that paints
        // nothing visible stays at 1 and fails.
        double strongest = 1;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                strongest = std::max(
                    strongest, ReadableInk::contrastRatio(image.pixelColor(x, y), background));
        }
        QVERIFY2(strongest >= 3.0, qPrintable(QString::number(strongest)));
    }

    // An empty box stands out from its background in both looks and on the record views' dark
    // panel: its outline reads at 3:1 or more.
    void uncheckedBoxStandsOut_data()
    {
        QTest::addColumn<bool>("light");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<bool>("radio");
        // A default-made QColor is invalid, which the test reads as: keep the theme's own window
        // colour.
        QTest::newRow("light box") << true << QColor() << false;
        QTest::newRow("dark box") << false << QColor() << false;
        QTest::newRow("dark panel box") << false << QColor(0x12, 0x12, 0x12) << false;
        QTest::newRow("light panel box") << true << QColor(0x12, 0x12, 0x12) << false;
        QTest::newRow("dark panel round") << false << QColor(0x12, 0x12, 0x12) << true;
    }
    void uncheckedBoxStandsOut()
    {
        QFETCH(bool, light);
        QFETCH(QColor, background);
        QFETCH(bool, radio);
        auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
        const VisualTheme& theme = light ? lightTheme() : darkTheme();
        theme.apply(*app);
        QPalette palette = theme.palette;
        if (background.isValid()) {
            palette.setColor(QPalette::Window, background);
            // The base colour that goes with the panel. Against 0x121212 it reaches about 1.1:1 by
            // the WCAG formula, so a fill in it can't pass the 3:1 check without an outline.
            palette.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
        }
        std::unique_ptr<QAbstractButton> box;
        if (radio)
            box = std::make_unique<QRadioButton>();
        else
            box = std::make_unique<QCheckBox>();
        box->setPalette(palette);
        box->resize(box->sizeHint());
        const QColor window = palette.color(QPalette::Window);
        QImage image(box->size(), QImage::Format_ARGB32);
        image.fill(window);
        box->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        double strongest = 1;
        // The indicator stands at the left, a square as high as the box.
        for (int y = 0; y < image.height(); ++y) {
            // For a box 40 wide and 20 high this scans columns 0 to 19; the minimum keeps x inside
            // an image narrower than it is high.
            for (int x = 0; x < std::min(image.width(), image.height()); ++x)
                strongest = std::max(
                    strongest, ReadableInk::contrastRatio(image.pixelColor(x, y), window));
        }
        QVERIFY2(strongest >= 3.0, qPrintable(QString::number(strongest)));
    }

    // A default button is drawn as any other until it has the focus: it never looks focused
    // when it is not.
    void defaultButtonLooksPlainUnfocused()
    {
        auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
        for (const VisualTheme* theme : { &darkTheme(), &lightTheme() }) {
            theme->apply(*app);
            // Same class, text and size, and neither is shown or focused, so the default flag is
            // the one difference that could alter the picture.
            QPushButton plain(QStringLiteral("Annuler"));
            QPushButton chosen(QStringLiteral("Annuler"));
            chosen.setDefault(true);
            for (QPushButton* button : { &plain, &chosen })
                button->resize(120, 32);
            QCOMPARE(chosen.grab().toImage(), plain.grab().toImage());
        }
    }

    // A table's selected row shows in the look's full selection colour while the table holds the
    // focus and in its quiet one, on screen, once the keyboard has left it; the row's text reads
    // on both.
    void selectionTurnsQuietWithoutTheFocus_data()
    {
        QTest::addColumn<bool>("light");
        QTest::newRow("light") << true;
        QTest::newRow("dark") << false;
    }

    void selectionTurnsQuietWithoutTheFocus()
    {
        QFETCH(bool, light);
        auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
        const VisualTheme& theme = light ? lightTheme() : darkTheme();
        theme.apply(*app);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* table = new QTableWidget(2, 1, &window);
        table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("Bernard")));
        table->setItem(1, 0, new QTableWidgetItem(QStringLiteral("Martin")));
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->selectRow(0);
        auto* other = new QLineEdit(&window);
        layout->addWidget(table);
        layout->addWidget(other);
        window.show();
        // The window must be active before the focus is judged: in an inactive one the palette's
        // inactive group applies whatever holds the focus.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The row as the screen shows it, at its left edge, before its text.
        const QRect row = table->visualRect(table->model()->index(0, 0));
        // Four pixels in from the row's right edge, at half its height: a cell from x 0 to 99
        // gives 95. The mapping turns viewport coordinates into the window's, which the screen
        // grab takes.
        const QPoint spot
            = table->viewport()->mapTo(&window, QPoint(row.right() - 4, row.center().y()));
        // Reads the pixel from the screen on each call. Rendering the table afresh would paint it
        // on demand and could not show that a focus change repainted it.
        const auto shown = [&window, spot] {
            return window.screen()
                ->grabWindow(window.winId(), spot.x(), spot.y(), 1, 1)
                .toImage()
                .pixelColor(0, 0);
        };
        const QPalette& palette = theme.palette;
        const QColor full = palette.color(QPalette::Active, QPalette::Highlight);
        const QColor quiet = palette.color(QPalette::Inactive, QPalette::Highlight);
        // With equal colours the checks below would pass without the selection ever changing.
        QVERIFY(full != quiet);

        // The style shades the colour it fills with a little.
        const auto near = [](const QColor& drawn, const QColor& meant) {
            return ReadableInk::contrastRatio(drawn, meant) < 1.1;
        };
        table->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY2(near(shown(), full), qPrintable(shown().name()));
        // The window stays active here, so the quiet colour must come from the table losing the
        // focus and not from the window.
        other->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY2(near(shown(), quiet), qPrintable(shown().name()));
        table->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY2(near(shown(), full), qPrintable(shown().name()));
        for (const QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive }) {
            QVERIFY(ReadableInk::contrastRatio(palette.color(group, QPalette::HighlightedText),
                        palette.color(group, QPalette::Highlight))
                >= 4.5);
        }
    }

    // A focused field on a record card takes the field colours of the look the window has (a
    // dark fill in the dark look, a light one in the light look) and keeps them while it is
    // typed in: its text reads on its fill.
    void focusedFieldTakesTheLook_data()
    {
        QTest::addColumn<bool>("light");
        QTest::newRow("light") << true;
        QTest::newRow("dark") << false;
    }

    void focusedFieldTakesTheLook()
    {
        QFETCH(bool, light);
        auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
        (light ? lightTheme() : darkTheme()).apply(*app);
        QWidget card;
        applyRecordLook(&card);
        auto* field = new QLineEdit(QStringLiteral("Bernard"), &card);
        field->resize(200, 30);
        card.resize(220, 40);
        card.show();
        card.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&card));
        field->setFocus(Qt::TabFocusReason);
        // Focus by Tab selects a line edit's whole text, and the selection's colour would then
        // cover part of the fill that is measured.
        field->deselect();
        QHash<QRgb, int> counts;
        const QImage image = field->grab().toImage();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                ++counts[image.pixel(x, y)];
        }
        // Dereferenced QHash iterators give the counts, so the largest count wins and key() is its
        // colour: if 5000 of 6000 pixels share one, that one is the fill.
        const QRgb fill = std::max_element(counts.cbegin(), counts.cend()).key();
        double strongest = 1;
        // The best ratio among the drawn colours is kept, as the blended pixels at glyph edges lie
        // closer to the fill and would spoil an average.
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            strongest
                = std::max(strongest, ReadableInk::contrastRatio(QColor(it.key()), QColor(fill)));
        QVERIFY2((QColor(fill).lightness() > 200) == light, qPrintable(QColor(fill).name()));
        QVERIFY2(strongest >= 4.5, qPrintable(QString::number(strongest)));
    }
};

AUMIRA_TEST(VisualThemesTest)

#include "tst_visual_themes.moc"
