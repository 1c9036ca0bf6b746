#include "presentation/kit/tab_reading_order.h"
#include "test_registry.h"

#include <QGridLayout>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {
QPushButton* button(const QString& name, QWidget* parent)
{
    auto* made = new QPushButton(name, parent);
    made->setObjectName(name);
    return made;
}

// The names of the controls that Tab meets round the window from `first`.
QStringList tabRound(QWidget* first)
{
    QStringList names { first->objectName() };
    for (QWidget* each = first->nextInFocusChain(); each != first;
         each = each->nextInFocusChain()) {
        if ((each->focusPolicy() & Qt::TabFocus) && !each->focusProxy())
            names << each->objectName();
    }
    return names;
}

// A screen beside a sidebar: a header, a body whose content comes late and a footer, one under
// the other, made from the bottom up; the sidebar made before the body's content.
struct LateScreen
{
    QWidget window;
    QWidget* screen;
    QWidget* header;
    QWidget* body;

    LateScreen()
        : screen(new QWidget(&window))
    {
        auto* row = new QHBoxLayout(&window);
        auto* grid = new QGridLayout(screen);
        grid->addWidget(button(QStringLiteral("footer"), screen), 2, 0);
        body = new QWidget(screen);
        body->setLayout(new QVBoxLayout);
        grid->addWidget(body, 1, 0);
        header = button(QStringLiteral("header"), screen);
        grid->addWidget(header, 0, 0);
        row->addWidget(screen);
        row->addWidget(button(QStringLiteral("sidebar"), &window));
    }

    void fillBody()
    {
        for (const QString& name : { QStringLiteral("first"), QStringLiteral("second") })
            body->layout()->addWidget(button(name, body));
    }
};
} // namespace

// A screen's Tab order as it reads, kept when its content comes after the rest of the window.
class TestTabReadingOrder : public QObject
{
    Q_OBJECT

private slots:
    // The parts from the screen's layout, by rows, threaded by the screen once its content is in.
    void lateContentJoinsItsPlace()
    {
        LateScreen late;
        auto* order = new TabReadingOrder(late.screen);
        late.fillBody();
        order->apply();
        QCOMPARE(tabRound(late.header),
            QStringList({ "header", "first", "second", "footer", "sidebar" }));
    }

    // Named parts, in an order of their own: a view added to a part is threaded once the turn
    // is over; a screen made late inside it, threaded by its own order, takes its place in the
    // enclosing order too.
    void namedPartsFollowTheirOrder()
    {
        LateScreen late;
        (new TabReadingOrder(late.screen))->apply();
        auto* area = new QWidget(&late.window);
        late.window.layout()->addWidget(area);
        area->setLayout(new QVBoxLayout);
        new TabReadingOrder(&late.window,
            { area, late.screen, late.window.findChild<QWidget*>(QStringLiteral("sidebar")) });
        auto* view = button(QStringLiteral("view"), area);
        area->layout()->addWidget(view);
        QTRY_COMPARE(tabRound(view), QStringList({ "view", "header", "footer", "sidebar" }));

        auto* inner = new QWidget(area);
        area->layout()->addWidget(inner);
        auto* order = new TabReadingOrder(inner);
        inner->setLayout(new QVBoxLayout);
        inner->layout()->addWidget(button(QStringLiteral("late"), inner));
        order->apply();
        QCOMPARE(tabRound(view), QStringList({ "view", "late", "header", "footer", "sidebar" }));
    }
};

AUMIRA_TEST(TestTabReadingOrder)
#include "tst_tab_reading_order.moc"
