#include "main_window_fixture.h"
#include "test_registry.h"

#include "config/themes/visual_theme.h"
#include "data/models/contact.h"
#include "data/models/readable_ink.h"
#include "data/models/reminder.h"
#include "data/providers/app_container.h"
#include "data/providers/theme_notifier.h"
#include "presentation/kit/form_caption.h"
#include "presentation/widgets/home_app_bar.h"
#include "presentation/widgets/home_drawer.h"
#include "presentation/widgets/left_sidebar/reminder_editor_dialog.h"
#include "presentation/widgets/main_content_area.h"
#include "presentation/widgets/tab_strip_item.h"
#include "utils/helper.h"

#include <QApplication>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

namespace {
// What a piece of text looks like on screen: the colour most of its area has, and the drawn
// colour that stands farthest from it.
struct DrawnText
{
    QColor background;
    QColor ink;
    double contrast() const { return ReadableInk::contrastRatio(ink, background); }
};

DrawnText drawnTextIn(const QImage& image, const QRect& area)
{
    QHash<QRgb, int> counts;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y)];
    }
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    }
    DrawnText text { QColor(background), QColor(background) };
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const QColor pixel(it.key());
        if (ReadableInk::contrastRatio(pixel, text.background) > text.contrast())
            text.ink = pixel;
    }
    return text;
}

// The visible part of `widget` in the coordinates of its window.
QRect shownArea(const QWidget* widget)
{
    const QRect visible = widget->visibleRegion().boundingRect();
    return QRect(widget->mapTo(widget->window(), visible.topLeft()), visible.size());
}

// Every text of the window that a user can see: labels with a text, and the tab strip's items.
QList<QWidget*> shownTexts(QWidget* root)
{
    QList<QWidget*> texts;
    for (QLabel* label : root->findChildren<QLabel*>()) {
        if (label->isVisible() && !label->text().trimmed().isEmpty() && !shownArea(label).isEmpty())
            texts << label;
    }
    for (TabStripItem* item : root->findChildren<TabStripItem*>()) {
        if (item->isVisible() && !shownArea(item).isEmpty())
            texts << item;
    }
    return texts;
}

QString nameOf(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return QStringLiteral("label \"%1\"").arg(label->text());
    if (const auto* item = qobject_cast<const TabStripItem*>(widget))
        return QStringLiteral("tab \"%1\"").arg(item->toolTip());
    return QString::fromLatin1(widget->metaObject()->className());
}

// The texts of `root` that do not stand out from what is drawn behind them.
QStringList unreadableTexts(QWidget* root, const QList<QWidget*>& texts)
{
    const QImage image = root->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QStringList unreadable;
    for (QWidget* text : texts) {
        const DrawnText drawn = drawnTextIn(image, shownArea(text));
        // Anti-aliased glyphs seldom reach their full ink: 3:1 tells a text that can be read
        // from one that vanishes into its background. Large bold glyphs do reach it, and are
        // held to the whole 4.5:1.
        const QFontInfo drawnFont(text->font());
        const bool fullInk = drawnFont.bold() && drawnFont.pixelSize() >= 16;
        if (drawn.contrast() < (fullInk ? 4.5 : 3.0)) {
            unreadable << QStringLiteral("%1: %2 on %3 (%4:1)")
                              .arg(nameOf(text), drawn.ink.name(), drawn.background.name())
                              .arg(drawn.contrast(), 0, 'f', 2);
        }
    }
    return unreadable;
}

std::shared_ptr<Contact> shownContact()
{
    auto contact = std::make_shared<Contact>();
    contact->id = 31;
    contact->lastname = QStringLiteral("Bernard");
    contact->firstname = QStringLiteral("Sophie");
    contact->phone = QStringLiteral("06 12 34 56 78");
    contact->email = QStringLiteral("sophie.bernard@example.org");
    return contact;
}
} // namespace

// What the screens draw, pixel by pixel, in each look of the window: every text contrasts with
// what lies behind it, whether the window was built in that look or switched to it.
class TestReadableLooks : public QObject
{
    Q_OBJECT

private slots:
    void textsStandOutFromTheirBackground_data();
    void textsStandOutFromTheirBackground();
    void focusedToolButtonsShowARingAndKeepTheirLook_data();
    void focusedToolButtonsShowARingAndKeepTheirLook();
};

void TestReadableLooks::textsStandOutFromTheirBackground_data()
{
    QTest::addColumn<AppTheme>("built");
    QTest::addColumn<AppTheme>("shown");
    QTest::addColumn<QString>("screen");
    const QList<std::pair<AppTheme, AppTheme>> looks { { AppTheme::dark, AppTheme::dark },
        { AppTheme::light, AppTheme::light }, { AppTheme::dark, AppTheme::light },
        { AppTheme::light, AppTheme::dark } };
    for (const auto& [built, shown] : looks) {
        const QString name = QStringLiteral("%1 %2").arg(
            built == AppTheme::dark ? QStringLiteral("dark") : QStringLiteral("light"),
            built == shown ? QStringLiteral("built")
                           : (shown == AppTheme::dark ? QStringLiteral("to dark")
                                                      : QStringLiteral("to light")));
        for (const QString& screen : { QStringLiteral("contact tab"),
                 QStringLiteral("reminder editor"), QStringLiteral("drawer") })
            QTest::newRow(qPrintable(name + QLatin1Char(' ') + screen)) << built << shown << screen;
    }
}

void TestReadableLooks::textsStandOutFromTheirBackground()
{
    QFETCH(AppTheme, built);
    QFETCH(AppTheme, shown);
    QFETCH(QString, screen);
    const QPalette palette = QApplication::palette();
    const QString styleSheet = qApp->styleSheet();
    const auto restore = qScopeGuard([&] {
        qApp->setStyleSheet(styleSheet);
        QApplication::setPalette(palette);
    });
    visualThemeFor(built).apply(*qApp);
    MainWindowFixture fixture;
    fixture.container().appThemeProvider()->setState(built);
    Helper::openTab(fixture.container(), shownContact());
    std::unique_ptr<ReminderEditorDialog> editor;
    if (screen == QLatin1String("reminder editor")) {
        editor = std::make_unique<ReminderEditorDialog>(
            &fixture.container(), Reminder(), &fixture.page());
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
    }
    if (shown != built) {
        // The order of the program: the application's look first, then the views that follow it.
        visualThemeFor(shown).apply(*qApp);
        fixture.container().appThemeProvider()->setState(shown);
    }
    QLabel* drawerHeader = nullptr;
    if (screen == QLatin1String("drawer")) {
        fixture.page().openDrawer();
        QVERIFY(fixture.page().drawer());
        drawerHeader = fixture.page().drawer()->findChild<QLabel*>(QStringLiteral("drawerHeader"));
        QVERIFY(drawerHeader);
        // The panel slides in.
        QTRY_COMPARE(shownArea(drawerHeader).left(), 0);
    }
    QCoreApplication::processEvents();

    QWidget* root = editor ? static_cast<QWidget*>(editor.get()) : &fixture.page();
    // Over the open drawer, its header is the text to read.
    const QList<QWidget*> texts
        = drawerHeader ? QList<QWidget*> { drawerHeader } : shownTexts(root);
    if (editor) {
        QVERIFY(editor->findChildren<FormCaption*>().size() >= 4);
        // Its title shows inside it, among the texts to read.
        const auto* heading = editor->findChild<QLabel*>(QStringLiteral("dialogHeading"));
        QVERIFY(heading && texts.contains(heading));
        QCOMPARE(heading->text(), QStringLiteral("Ajouter un rappel"));
    } else if (!drawerHeader) {
        QCOMPARE(fixture.page().appBar()->tabItems().size(), 2);
        QVERIFY(texts.size() > 20);
    }
    const QStringList unreadable = unreadableTexts(root, texts);
    QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QLatin1String("\n"))));
}

// A focused tool button is drawn as it is unfocused, with a ring round it that reads at 3:1 or
// more on what lies under it, in both looks.
void TestReadableLooks::focusedToolButtonsShowARingAndKeepTheirLook_data()
{
    QTest::addColumn<AppTheme>("look");
    QTest::newRow("light") << AppTheme::light;
    QTest::newRow("dark") << AppTheme::dark;
}

void TestReadableLooks::focusedToolButtonsShowARingAndKeepTheirLook()
{
    QFETCH(AppTheme, look);
    const QPalette palette = QApplication::palette();
    const QString styleSheet = qApp->styleSheet();
    const auto restore = qScopeGuard([&] {
        qApp->setStyleSheet(styleSheet);
        QApplication::setPalette(palette);
    });
    const VisualTheme& theme = visualThemeFor(look);
    theme.apply(*qApp);
    // A bar in the look's main colour, as the light look's app bar is, with a flat button on it
    // and a button filled with that colour, as the search panel's add button is.
    QWidget bar;
    QPalette barColours = bar.palette();
    barColours.setColor(QPalette::Window, theme.primary);
    bar.setPalette(barColours);
    bar.setAutoFillBackground(true);
    auto* row = new QHBoxLayout(&bar);
    auto* flat = new QToolButton(&bar);
    flat->setAutoRaise(true);
    flat->setText(QStringLiteral("Menu"));
    auto* filled = new QToolButton(&bar);
    filled->setText(QStringLiteral("Ajouter"));
    QPalette fill = filled->palette();
    fill.setColor(QPalette::Button, theme.primary);
    filled->setPalette(fill);
    row->addWidget(flat);
    row->addWidget(filled);
    bar.show();
    bar.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&bar));

    for (QToolButton* button : { flat, filled }) {
        bar.setFocus();
        const QImage plain = bar.grab(button->geometry()).toImage();
        button->setFocus(Qt::TabFocusReason);
        const QImage focused = bar.grab(button->geometry()).toImage();
        // Inside its ring the button is drawn as it was: a filled button keeps its fill.
        const QRect inside = plain.rect().adjusted(5, 5, -5, -5);
        QVERIFY2(plain.copy(inside) == focused.copy(inside), qPrintable(button->text()));
        // The ring, in the outer pixels of the button, reads on what lies under it.
        double standsOut = 1;
        for (int x = 0; x < 4; ++x) {
            standsOut = std::max(standsOut,
                ReadableInk::contrastRatio(
                    focused.pixelColor(x, focused.height() / 2), theme.primary));
        }
        QVERIFY2(standsOut >= 3.0, qPrintable(button->text()));
    }
}

AUMIRA_TEST(TestReadableLooks)
#include "tst_readable_looks.moc"
