#include "test_registry.h"

#include "config/themes/visual_theme.h"
#include "data/platform/toast_host.h"
#include "presentation/widgets/message_area.h"

#include <QTest>

using namespace std::chrono_literals;

// Toasts in the window's message area: the kind's colour in either look, the text as given.
class TestToasts : public QObject
{
    Q_OBJECT

private slots:
    void colourOfEachKind_data()
    {
        QTest::addColumn<ToasterColor>("kind");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("green: success") << ToasterColor::green << QColor(0x43, 0xA0, 0x47);
        QTest::newRow("red: error") << ToasterColor::red << QColor(0xE5, 0x39, 0x35);
        QTest::newRow("orange: amber notice") << ToasterColor::orange << QColor(0xFF, 0xC1, 0x07);
    }
    void colourOfEachKind()
    {
        QFETCH(ToasterColor, kind);
        QFETCH(QColor, colour);
        QWidget window;
        window.resize(800, 600);
        MessageArea area(&window);
        window.show();
        for (const VisualTheme* theme : { &lightTheme(), &darkTheme() }) {
            area.setTheme(*theme);
            area.showToast(kind, QStringLiteral("Connexion réussie."), 5s);
            QCOMPARE(area.currentColor(), colour);
            QCOMPARE(area.currentMessage(), QStringLiteral("Connexion réussie."));
        }
    }
};

AUMIRA_TEST(TestToasts)
#include "tst_toasts.moc"
