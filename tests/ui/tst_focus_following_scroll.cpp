/*
 * Puts a column of thirty fields in a scroll area under a lone field, in a window too low to show
 * them together, then moves the focus from the lone field to one far down the column and checks
 * that it lies wholly inside the viewport. The data rows supply the field's index and the focus
 * reason.
 */
#include "presentation/kit/focus_following_scroll.h"
#include "test_registry.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

// A control of the area that takes the focus from outside it is scrolled into view.
class TestFocusFollowingScroll : public QObject
{
    Q_OBJECT

private slots:
    void focusFromOutsideScrollsIntoView_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("reason");
        QTest::newRow("last, by Shift+Tab") << 29 << int(Qt::BacktabFocusReason);
        QTest::newRow("middle, by a shortcut") << 15 << int(Qt::ShortcutFocusReason);
    }

    void focusFromOutsideScrollsIntoView()
    {
        QFETCH(int, target);
        QFETCH(int, reason);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* outside = new QLineEdit(&window);
        layout->addWidget(outside);
        auto* scroll = new FocusFollowingScroll(&window);
        scroll->setWidgetResizable(true);
        auto* body = new QWidget;
        auto* rows = new QVBoxLayout(body);
        QList<QLineEdit*> fields;
        for (int i = 0; i < 30; ++i) {
            fields.append(new QLineEdit(body));
            rows->addWidget(fields.last());
        }
        scroll->setWidget(body);
        layout->addWidget(scroll);
        window.resize(300, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(scroll->focusPolicy() == Qt::NoFocus);
        // Starts the focus outside the area, so that the next call carries it across the area's
        // edge.
        outside->setFocus();
        QLineEdit* field = fields.at(target);
        field->setFocus(static_cast<Qt::FocusReason>(reason));
        QTRY_VERIFY(field->hasFocus());
        // The field's rectangle in viewport coordinates: in a viewport 140 high, a field 24 high
        // at y 130 ends at 153 and fails.
        const QRect shown(field->mapTo(scroll->viewport(), QPoint(0, 0)), field->size());
        QVERIFY2(
            scroll->viewport()->rect().contains(shown), qPrintable(QString::number(shown.y())));
    }
};

AUMIRA_TEST(TestFocusFollowingScroll)
#include "tst_focus_following_scroll.moc"
