#include "presentation/kit/list_focus_keeper.h"
#include "test_registry.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {
enum class Loss {
    oneDeleted,
    lastDeleted,
    madeAgainAfterAWait,
    hiddenWhileReloading,
    deletedUnderADialog,
    userMovedOn
};

// A window with a button before a list of rows and one after; each row holds "Modifier" and
// "Supprimer".
struct ListWindow
{
    QWidget window;
    QPushButton* before;
    QWidget* list;
    QPushButton* after;
    QList<QWidget*> rows;
    ListFocusKeeper* keeper;

    ListWindow()
        : before(new QPushButton(QStringLiteral("Ajouter"), &window))
        , list(new QWidget(&window))
        , after(new QPushButton(QStringLiteral("Après"), &window))
        , keeper(new ListFocusKeeper(list))
    {
        auto* column = new QVBoxLayout(&window);
        column->addWidget(before);
        column->addWidget(list);
        column->addWidget(after);
        new QVBoxLayout(list);
        makeRows(3);
    }

    void makeRows(int count)
    {
        for (int index = 0; index < count; ++index) {
            auto* row = new QWidget(list);
            auto* line = new QHBoxLayout(row);
            line->addWidget(new QPushButton(QStringLiteral("Modifier"), row));
            line->addWidget(new QPushButton(QStringLiteral("Supprimer"), row));
            list->layout()->addWidget(row);
            rows << row;
        }
        keeper->setItems(rows);
    }

    void deleteRow(qsizetype index)
    {
        delete rows.takeAt(index);
        keeper->setItems(rows);
    }

    void deleteAll()
    {
        qDeleteAll(rows);
        rows.clear();
        keeper->setItems(rows);
    }

    QWidget* removeButtonOf(qsizetype index) const
    {
        return rows.at(index)->findChildren<QPushButton*>().at(1);
    }
};
} // namespace

// The keyboard stays in a list whose item that holds it goes: on the item that takes its place,
// on the same control; never taken from where the user put it with a click or a key.
class TestListFocusKeeper : public QObject
{
    Q_OBJECT

private slots:
    void keyboardGoesToANeighbour_data()
    {
        QTest::addColumn<Loss>("loss");
        QTest::addColumn<int>("focused"); // the row whose "Supprimer" has the keyboard
        QTest::addColumn<int>("expected"); // the row whose "Supprimer" gets it, -1: "Après"
        QTest::newRow("the next row takes its place") << Loss::oneDeleted << 1 << 1;
        QTest::newRow("the last row goes, the one before") << Loss::lastDeleted << 2 << 1;
        QTest::newRow("the list made again after a wait") << Loss::madeAgainAfterAWait << 1 << 1;
        QTest::newRow("the list hidden while it reloads") << Loss::hiddenWhileReloading << 2 << 2;
        QTest::newRow("deleted while a dialog is open") << Loss::deletedUnderADialog << 0 << 0;
        QTest::newRow("the user moved on") << Loss::userMovedOn << 1 << -1;
    }

    void keyboardGoesToANeighbour()
    {
        QFETCH(Loss, loss);
        QFETCH(int, focused);
        QFETCH(int, expected);
        ListWindow shown;
        shown.window.show();
        shown.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        shown.removeButtonOf(focused)->setFocus(Qt::TabFocusReason);
        switch (loss) {
        case Loss::oneDeleted:
        case Loss::lastDeleted:
            shown.deleteRow(focused);
            break;
        case Loss::madeAgainAfterAWait:
            shown.deleteAll();
            // Meanwhile the control before the list holds it.
            QTRY_COMPARE(QApplication::focusWidget(), shown.before);
            shown.makeRows(3);
            break;
        case Loss::hiddenWhileReloading:
            shown.list->hide();
            shown.deleteAll();
            shown.makeRows(3);
            shown.list->show();
            break;
        case Loss::deletedUnderADialog: {
            // A confirmation over the window, that deletes the row once the window gave it the
            // keyboard and that move was weighed.
            QWidget dialog;
            auto* confirm = new QPushButton(QStringLiteral("Supprimer"), &dialog);
            dialog.show();
            dialog.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            QTRY_COMPARE(QApplication::focusWidget(), confirm);
            QCoreApplication::sendPostedEvents();
            shown.deleteRow(focused);
            dialog.close();
            shown.window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&shown.window));
            break;
        }
        case Loss::userMovedOn:
            shown.deleteAll();
            QTRY_COMPARE(QApplication::focusWidget(), shown.before);
            QTest::mouseClick(shown.after, Qt::LeftButton);
            shown.makeRows(3);
            break;
        }
        QWidget* neighbour = expected < 0 ? shown.after : shown.removeButtonOf(expected);
        QTRY_COMPARE(QApplication::focusWidget(), neighbour);
        // Nothing waits to move it again.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(QApplication::focusWidget(), neighbour);
    }
};

AUMIRA_TEST(TestListFocusKeeper)
#include "tst_list_focus_keeper.moc"
