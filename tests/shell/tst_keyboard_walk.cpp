#include "main_window_fixture.h"
#include "test_registry.h"

#include "data/models/contact.h"
#include "data/providers/app_container.h"
#include "data/providers/auth_notifier.h"
#include "data/providers/right_sidebar_collapsed.h"
#include "data/providers/sidebar_providers.h"
#include "presentation/widgets/home_app_bar.h"
#include "presentation/widgets/home_drawer.h"
#include "presentation/widgets/main_content_area.h"
#include "presentation/widgets/tab_button.h"
#include "presentation/widgets/tab_strip_item.h"
#include "utils/helper.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

namespace {
QString described(const QWidget* widget)
{
    if (!widget)
        return QStringLiteral("nothing");
    QString text = QString::fromLatin1(widget->metaObject()->className());
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        text += QStringLiteral(" \"") + button->text() + button->toolTip() + QStringLiteral("\"");
    return text;
}

// True for the controls that draw the keyboard focus on themselves. A scroll area, a plain
// container or a whole view draws nothing when it holds the focus.
bool drawsItsFocus(const QWidget* widget)
{
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const TabButton*>(widget)
        || qobject_cast<const TabStripItem*>(widget) || qobject_cast<const QLineEdit*>(widget)
        || qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget)
        || qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget)
        || qobject_cast<const QAbstractItemView*>(widget);
}

// Presses Tab on the focused widget and answers where the focus went.
QWidget* tab()
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    return QApplication::focusWidget();
}
} // namespace

// The main window from the keyboard alone.
class TestKeyboardWalk : public QObject
{
    Q_OBJECT

private slots:
    // Tab goes round the signed-in window, a contact's tab open, and back to the menu button:
    // every press moves the focus on to a control that shows it (a scroll area that only holds
    // controls, a container or the record view itself is no stop: its focus would show nowhere).
    // Enter on the menu button opens the drawer on its first entry, Tab goes round the drawer's
    // entries only, and Enter on "Déconnexion" signs out.
    void tabGoesRoundTheWindowAndReachesTheSignOut()
    {
        MainWindowFixture fixture;
        fixture.container().sidebars()->rightSidebarCollapsedProvider()->setState(false);
        HomePage& page = fixture.page();
        page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        auto contact = std::make_shared<Contact>();
        contact->id = 12;
        contact->lastname = QStringLiteral("Martin");
        Helper::openTab(fixture.container(), contact);
        QTRY_VERIFY(page.contentArea()->currentView());
        QWidget* recordView = page.contentArea()->currentView();
        QTRY_VERIFY(recordView->isVisible());
        HomeAppBar* bar = page.appBar();
        QToolButton* menu = bar->menuButton();
        menu->setFocus(Qt::TabFocusReason);

        QList<QWidget*> stops { menu };
        QWidget* previous = menu;
        for (int press = 0; press < 150; ++press) {
            QWidget* reached = tab();
            QVERIFY2(reached && reached != previous, qPrintable(described(previous)));
            QVERIFY2(drawsItsFocus(reached), qPrintable(described(reached)));
            if (reached == menu)
                break;
            stops << reached;
            previous = reached;
        }
        QCOMPARE(QApplication::focusWidget(), menu);
        QVERIFY(stops.contains(bar->languageButton()));
        QVERIFY(stops.contains(bar->quitButton()));
        QVERIFY(std::any_of(stops.cbegin(), stops.cend(),
            [recordView](QWidget* stop) { return recordView->isAncestorOf(stop); }));

        QTest::keyClick(menu, Qt::Key_Return);
        HomeDrawer* drawer = page.drawer();
        QVERIFY(drawer);
        QAbstractButton* signOut = drawer->entryButton(QStringLiteral("Déconnexion"));
        QCOMPARE(QApplication::focusWidget(), drawer->entryButton(QStringLiteral("Agenda")));
        const qsizetype entries = drawer->findChildren<QAbstractButton*>().size();
        int presses = 0;
        for (; QApplication::focusWidget() != signOut && presses < entries; ++presses)
            QVERIFY2(
                drawer->isAncestorOf(tab()), qPrintable(described(QApplication::focusWidget())));
        QCOMPARE(QApplication::focusWidget(), signOut);
        for (qsizetype round = 0; round < entries; ++round)
            QVERIFY2(
                drawer->isAncestorOf(tab()), qPrintable(described(QApplication::focusWidget())));
        QCOMPARE(QApplication::focusWidget(), signOut);

        QTest::keyClick(signOut, Qt::Key_Escape);
        QVERIFY(!page.drawer());
        QCOMPARE(QApplication::focusWidget(), menu);
        // The drawer is built anew at each opening.
        QTest::keyClick(menu, Qt::Key_Return);
        QVERIFY(page.drawer());
        signOut = page.drawer()->entryButton(QStringLiteral("Déconnexion"));
        for (int back = 0; back < presses; ++back)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), signOut);
        QTest::keyClick(signOut, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(
            !fixture.container().authTokenProvider()->state().has_value(), 10000);
    }
};

AUMIRA_TEST(TestKeyboardWalk)
#include "tst_keyboard_walk.moc"
