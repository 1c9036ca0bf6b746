#include "test_registry.h"

#include "config/themes/record_look.h"
#include "config/themes/visual_theme.h"
#include "data/models/readable_ink.h"
#include "presentation/kit/ink_keeper.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The colour of the opaque pixels of `icon`: the ink a one-colour glyph is drawn in.
QColor inkOf(const QIcon& icon)
{
    const QImage image = icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) == 255)
                return image.pixelColor(x, y);
        }
    }
    return {};
}
} // namespace

// Colours kept from a widget's palette follow the window's look: a dimmed caption and a button's
// icon made in one look are made again in the other, where they read, on a record panel as on
// the window.
class TestInkKeeper : public QObject
{
    Q_OBJECT

private slots:
    void inksFollowTheLook_data()
    {
        QTest::addColumn<bool>("builtLight");
        QTest::addColumn<bool>("recordPanel");
        QTest::newRow("dark to light, record panel") << false << true;
        QTest::newRow("light to dark, record panel") << true << true;
        QTest::newRow("dark to light, window") << false << false;
        QTest::newRow("light to dark, window") << true << false;
    }

    void inksFollowTheLook()
    {
        QFETCH(bool, builtLight);
        QFETCH(bool, recordPanel);
        auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
        const QPalette before = QApplication::palette();
        const QString styleSheet = app->styleSheet();
        const auto restore = qScopeGuard([&] {
            app->setStyleSheet(styleSheet);
            QApplication::setPalette(before);
        });
        const VisualTheme& built = builtLight ? lightTheme() : darkTheme();
        const VisualTheme& shown = builtLight ? darkTheme() : lightTheme();
        built.apply(*app);
        QWidget panel;
        if (recordPanel)
            applyRecordLook(&panel);
        auto* layout = new QVBoxLayout(&panel);
        auto* caption = new QLabel(QStringLiteral("Créé le"), &panel);
        InkKeeper::keepText(caption, LookInk::dimmed(54));
        auto* button = new QToolButton(&panel);
        InkKeeper::keepGlyph(button, AppIcon::Glyph::close, LookInk::buttonText(), 16);
        layout->addWidget(caption);
        layout->addWidget(button);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));

        shown.apply(*app);
        const auto captionReads = [caption] {
            return ReadableInk::contrastRatio(caption->palette().color(QPalette::WindowText),
                       caption->palette().color(QPalette::Window))
                >= 4.5;
        };
        QTRY_VERIFY(captionReads());
        // Dimmed, not the full text ink.
        QVERIFY(caption->palette().color(QPalette::WindowText)
            != caption->palette().color(QPalette::Text));
        QTRY_COMPARE(inkOf(button->icon()), button->palette().color(QPalette::ButtonText));
        QVERIFY(ReadableInk::contrastRatio(
                    inkOf(button->icon()), button->palette().color(QPalette::Button))
            >= 3.0);
    }
};

AUMIRA_TEST(TestInkKeeper)
#include "tst_ink_keeper.moc"
