/*
 * Opens the appointment dialog from an agenda grid with the keyboard, ends it in a given way and
 * checks that the focus is back on the same slot of the same column. Each data row pairs an ending
 * with a column, and SessionLockFixture supplies the window with two professionals side by side.
 * The ending is scripted before the dialog opens: the handler given to the dialog opener calls
 * endAppointmentDialog and sets `answered`, which the test waits for before it looks at the focus.
 */
#include "presentation/widgets/agenda/agenda_day_view.h"
#include "presentation/widgets/agenda/day_column.h"
#include "presentation/widgets/agenda/rdv_creation_dialog/client_chooser.h"
#include "presentation/widgets/agenda/rdv_creation_dialog/rdv_creation_dialog.h"
#include "presentation/widgets/agenda/rendez_vous_grid.h"
#include "session_lock_fixture.h"
#include "test_registry.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {
// How the appointment dialog ends.
enum class DialogEnd { cancelled, escaped, closed, saved };

// The close buttons of the day view's columns.
QList<QToolButton*> columnCloseButtons(AgendaDayView* view)
{
    QList<QToolButton*> made;
    for (DayColumn* column : view->columns()) {
        for (QToolButton* button : column->findChildren<QToolButton*>()) {
            if (button->text() == QStringLiteral("✕"))
                made << button;
        }
    }
    return made;
}

// Ends `dialog` as `end` says.
void endAppointmentDialog(RdvCreationDialog* dialog, DialogEnd end)
{
    switch (end) {
    case DialogEnd::cancelled:
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->text() == QStringLiteral("Annuler")) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
        // Records the failure and returns from this helper, so control does not run on into the
        // next case.
        QFAIL("no Annuler");
    case DialogEnd::escaped:
        QTest::keyClick(dialog, Qt::Key_Escape);
        return;
    case DialogEnd::closed:
        dialog->close();
        return;
    case DialogEnd::saved:
        // The form can come later than the dialog itself, and the steps below need its fields.
        QTRY_VERIFY_WITH_TIMEOUT(dialog->hasForm(), TestWaits::receiptMs);
        ClientChooser* chooser = dialog->clientChooser();
        // Matches the fixture's contact "Sophie Bernard". The result list must be showing before
        // Enter is pressed, or there would be nothing to choose.
        QTest::keyClicks(chooser->searchField(), QStringLiteral("Bernard"));
        QTRY_VERIFY_WITH_TIMEOUT(chooser->resultList()->isVisible(), TestWaits::receiptMs);
        QTest::keyClick(chooser->searchField(), Qt::Key_Return);
        QCOMPARE(chooser->clients().size(), 1);
        dialog->setTexts(QStringLiteral("Contrôle"), QString());
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        return;
    }
}
} // namespace

// Lets the enum travel through the test's data table; the macro has to stand outside the unnamed
// namespace.
Q_DECLARE_METATYPE(DialogEnd)

// The appointment dialog gives the keyboard back to the grid that opened it, however it ends.
class TestAgendaDialogReturn : public QObject
{
    Q_OBJECT

private slots:
    void theKeyboardGoesBackToTheGrid_data();
    void theKeyboardGoesBackToTheGrid();
};

void TestAgendaDialogReturn::theKeyboardGoesBackToTheGrid_data()
{
    QTest::addColumn<DialogEnd>("end");
    // The column whose grid opens the dialog: the first, or the second, whose header holds a
    // close button.
    QTest::addColumn<int>("column");
    QTest::newRow("Annuler") << DialogEnd::cancelled << 0;
    QTest::newRow("Escape") << DialogEnd::escaped << 0;
    QTest::newRow("its close button") << DialogEnd::closed << 0;
    QTest::newRow("saved") << DialogEnd::saved << 0;
    QTest::newRow("Annuler, second professional") << DialogEnd::cancelled << 1;
    QTest::newRow("saved, second professional") << DialogEnd::saved << 1;
}

void TestAgendaDialogReturn::theKeyboardGoesBackToTheGrid()
{
    QFETCH(DialogEnd, end);
    QFETCH(int, column);
    SessionLockFixture fixture;
    QVERIFY(fixture.home());
    AgendaDayView* view = fixture.showTwoProfessionalsDay();
    QVERIFY(view);
    // Keeps the last loop of this test meaningful: over an empty list it would check nothing and
    // still pass.
    QVERIFY(!columnCloseButtons(view).isEmpty());
    QWidget* window = fixture.app().window();
    // QApplication::focusWidget reports a widget only while one of the application's windows is
    // active.
    QVERIFY(QTest::qWaitForWindowActive(window));
    RendezVousGrid* grid = view->columns().at(column)->grid();
    grid->setFocus(Qt::TabFocusReason);
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Down);
    // Remembered to be compared at the end, so that a grid which regains the focus but loses its
    // place also fails.
    const std::optional<qsizetype> slot = grid->focusedSlot();
    QVERIFY(slot);

    bool answered = false;
    // Must be registered before Return is pressed, as it is what ends the dialog.
    fixture.env().dialogOpener().whenOpens<RdvCreationDialog>([&](RdvCreationDialog* dialog) {
        // Answers yes should the ending ask for a confirmation.
        fixture.env().dialogs().queueConfirmation(true);
        endAppointmentDialog(dialog, end);
        answered = true;
    });
    QTest::keyClick(grid, Qt::Key_Return);
    QTRY_VERIFY(answered);
    // A hidden dialog counts as gone, since the object may outlive its closing.
    QTRY_VERIFY_WITH_TIMEOUT(!fixture.app().findChild<RdvCreationDialog*>()
            || !fixture.app().findChild<RdvCreationDialog*>()->isVisible(),
        TestWaits::receiptMs);
    // A desktop gives the window back its activation once the dialog has gone.
    if (!window->isActiveWindow()) {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }
    // Leaves time for late focus changes; a focus that was right for a moment and then moved on
    // would otherwise pass.
    QTest::qWait(200);
    QTRY_VERIFY(qobject_cast<RendezVousGrid*>(QApplication::focusWidget()));
    auto* back = qobject_cast<RendezVousGrid*>(QApplication::focusWidget());
    // The column's grid is looked up again instead of reusing `grid`, so the comparison is with
    // what the view shows now.
    QCOMPARE(back, view->columns().at(column)->grid());
    QCOMPARE(back->focusedSlot(), slot);
    for (QToolButton* close : columnCloseButtons(view))
        QVERIFY(!close->hasFocus());
}

AUMIRA_TEST(TestAgendaDialogReturn)
#include "tst_agenda_dialog_return.moc"
