/*
 * Runs the shared dialog routines as tasks through awaitTask and checks what they ask and what
 * they return. Some tests let a ScriptedDialogPresenter answer from a queue and then read the
 * recorded ConfirmationRequest; the others create RealDialogs and act on the real dialog in a
 * callback. In both cases the answer or callback must be set before the routine starts, because
 * awaitTask returns only once the routine has its result. Each test makes its own TestEnvironment,
 * so recorded requests start from none.
 */
#include "await_task.h"
#include "real_dialogs.h"
#include "test_environment.h"
#include "test_registry.h"

#include "data/providers/tab_notifier.h"
#include "data/providers/unsaved_work_list.h"
#include "presentation/widgets/shared/confirmation_dialog.h"
#include "presentation/widgets/shared/dialog_helper.h"
#include "presentation/widgets/shared/form_info_dialog.h"
#include "utils/helper.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {
const QColor redAccent(0xFF, 0x52, 0x52);
const QColor amber(0xFF, 0xC1, 0x07);

// Shortcuts answer keys only in the active window, and nothing activates a suite's first dialog.
void typeS(QWidget* dialog, Qt::KeyboardModifiers modifiers)
{
    dialog->activateWindow();
    // A missed activation only warns: the key is still sent, and the calling test then fails on
    // its own checks.
    if (!QTest::qWaitForWindowActive(dialog))
        qWarning("the dialog did not become the active window");
    QTest::keyClick(dialog, Qt::Key_S, modifiers);
}

// `button` is the widget's object name. It must exist in the dialog, as the search result is used
// unchecked.
void click(QWidget* dialog, const char* button)
{
    QTest::mouseClick(dialog->findChild<QWidget*>(QString::fromLatin1(button)), Qt::LeftButton);
}

// Copies the texts, so that a test can still compare them after the dialog has closed.
QStringList labelTexts(QWidget* dialog)
{
    QStringList texts;
    for (const QLabel* label : dialog->findChildren<QLabel*>())
        texts << label->text();
    return texts;
}
} // namespace

// The shared questions: their texts, colours and answers.
class TestDialogRoutines : public QObject
{
    Q_OBJECT

private slots:
    void deleteDialogNamesTheThing_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("confirmed") << true;
        QTest::newRow("cancelled") << false;
    }

    void deleteDialogNamesTheThing()
    {
        QFETCH(bool, confirmed);
        TestEnvironment environment;
        ScriptedDialogPresenter& dialogs = environment.dialogs();
        QWidget view;
        // The answer is queued before the routine asks; the two rows check that it comes back
        // unchanged, true as true and false as false.
        dialogs.queueConfirmation(confirmed);
        QCOMPARE(
            awaitTask(DialogHelper::showDeleteDialog(&view, QStringLiteral("Agenda"))), confirmed);
        QCOMPARE(dialogs.confirmations().size(), 1);
        const ConfirmationRequest& asked = dialogs.confirmations().at(0);
        QCOMPARE(asked.title, QStringLiteral("Supprimer Agenda ?"));
        QCOMPARE(asked.message,
            QStringLiteral("Cette action est irréversible. Toutes les données liées à cet élément "
                           "seront définitivement effacées."));
        QCOMPARE(asked.confirmLabel, QStringLiteral("Supprimer"));
        QCOMPARE(asked.confirmColor, redAccent);
        QCOMPARE(asked.icon, DialogIcon::deleteForever);
        QCOMPARE(asked.style, ConfirmationRequest::Style::prominent);
    }

    void realDeleteDialogAnswersItsButtons_data()
    {
        // The name is a QByteArray because click() takes a const char*; the row's data keeps it
        // alive during the test.
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<bool>("answer");
        QTest::newRow("Supprimer") << QByteArray("confirmButton") << true;
        QTest::newRow("Annuler") << QByteArray("cancelButton") << false;
    }

    void realDeleteDialogAnswersItsButtons()
    {
        QFETCH(QByteArray, button);
        QFETCH(bool, answer);
        TestEnvironment environment;
        RealDialogs realDialogs;
        QWidget view;
        view.resize(800, 600);
        view.show();
        QStringList shown;
        // The callback holds references to locals of this test, which is sound because awaitTask
        // finishes before they go out of scope.
        environment.dialogOpener().whenOpens<ConfirmationDialog>([&](ConfirmationDialog* dialog) {
            // Read before the click, which closes the dialog.
            shown = labelTexts(dialog);
            click(dialog, button.constData());
        });
        const bool result
            = awaitTask(DialogHelper::showDeleteDialog(&view, QStringLiteral("Agenda")));
        QCOMPARE(result, answer);
        QVERIFY(shown.contains(QStringLiteral("Supprimer Agenda ?")));
    }

    void plainConfirmationDefaults()
    {
        QPalette palette = QGuiApplication::palette();
        const QPalette original = palette;
        // A highlight colour chosen here shows that the default confirm colour is taken from the
        // application palette and is not fixed: the request must carry this same 1E88E5.
        palette.setColor(QPalette::Highlight, QColor(0x1E, 0x88, 0xE5));
        QGuiApplication::setPalette(palette);
        TestEnvironment environment;
        ScriptedDialogPresenter& dialogs = environment.dialogs();
        QWidget view;
        dialogs.queueConfirmation(true);
        QVERIFY(awaitTask(Helper::showConfirmationDialog(
            &view, QStringLiteral("Supprimer le rappel ?"), QStringLiteral("Rappels"))));
        // The palette belongs to the whole application. It is put back before the comparisons,
        // since a failing QCOMPARE leaves the method at once and would pass the changed palette on
        // to later tests.
        QGuiApplication::setPalette(original);
        const ConfirmationRequest& asked = dialogs.confirmations().at(0);
        QCOMPARE(asked.title, QStringLiteral("Rappels"));
        QCOMPARE(asked.message, QStringLiteral("Supprimer le rappel ?"));
        QCOMPARE(asked.confirmLabel, QStringLiteral("Confirmer"));
        QCOMPARE(asked.confirmColor, QColor(0x1E, 0x88, 0xE5));
        QCOMPARE(asked.style, ConfirmationRequest::Style::plain);

        // A view that is gone gets false, and nothing is asked.
        QVERIFY(!awaitTask(Helper::showConfirmationDialog(
            nullptr, QStringLiteral("?"), QStringLiteral("Rappels"))));
        QCOMPARE(dialogs.confirmations().size(), 1);
    }

    void editDialogAnswersTheFields()
    {
        TestEnvironment environment;
        RealDialogs realDialogs;
        QWidget view;
        view.show();
        // Each call opens a new editor with the same start values, so what one step changes
        // doesn't carry over to the next.
        const auto edit = [&] {
            return awaitTask(
                Helper::showEditDialog(&view, QString(), QStringLiteral("report.pdf"), QString()));
        };

        ScriptedDialogOpener& opener = environment.dialogOpener();
        QStringList shown;
        opener.whenOpens<FormInfoDialog>([&](FormInfoDialog* dialog) {
            shown = labelTexts(dialog);
            // The window title joins the label texts, so a heading is found whether the dialog
            // shows it as a title or as a label.
            shown << dialog->windowTitle();
            typeS(dialog, Qt::ControlModifier);
        });
        const std::optional<FormInfo> saved = edit();
        // Nothing was edited, so saving returns the start values: the name, two empty texts and
        // the active state.
        QCOMPARE(saved, std::optional(FormInfo { QStringLiteral("report.pdf"), {}, {}, true }));
        for (const char* text : { "Informations du formulaire", "Nom du formulaire", "Description",
                 "Note", "État (Actif / Inactif)" })
            QVERIFY2(shown.contains(QString::fromUtf8(text)), text);

        opener.whenOpens<FormInfoDialog>([](FormInfoDialog* dialog) {
            // The form starts active, as the first save showed, so one click on the switch makes
            // it inactive.
            dialog->findChild<QAbstractButton*>(QStringLiteral("activeSwitch"))->click();
            typeS(dialog, Qt::ControlModifier);
        });
        // value() throws on an empty optional, so this line needs the dialog to have been saved,
        // not cancelled.
        QCOMPARE(edit().value().isActive, false);

        // Ctrl+Shift+S is not a save.
        opener.whenOpens<FormInfoDialog>([](FormInfoDialog* dialog) {
            typeS(dialog, Qt::ControlModifier | Qt::ShiftModifier);
            // Leaves time for a wrongly triggered save to close the dialog before it is checked.
            QTest::qWait(20);
            QVERIFY(dialog->isVisible());
            // The dialog has to be ended here, or awaitTask would go on waiting; cancelling gives
            // nullopt.
            click(dialog, "cancelButton");
        });
        QCOMPARE(edit(), std::nullopt);
    }

    void guardAsksOnlyForUnsavedChanges_data()
    {
        QTest::addColumn<bool>("generalDirty");
        QTest::addColumn<bool>("formDirty");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("closes");
        // The queued answer is false, yet the tab closes: with nothing unsaved the question is
        // never asked, so the answer isn't used.
        QTest::newRow("clean") << false << false << false << true;
        QTest::newRow("general, closed") << true << false << true << true;
        QTest::newRow("general, kept") << true << false << false << false;
        // A change in the form alone is enough to ask, just as a general one is.
        QTest::newRow("form, kept") << false << true << false << false;
    }

    void guardAsksOnlyForUnsavedChanges()
    {
        QFETCH(bool, generalDirty);
        QFETCH(bool, formDirty);
        QFETCH(bool, answer);
        QFETCH(bool, closes);
        TabNotifier tabs;
        AppTab tab;
        tab.id = QStringLiteral("Contact_12");
        tab.type = TabType::client;
        tabs.addTab(tab);
        // The two kinds of unsaved change are set by separate calls, so each row can test one
        // without the other.
        if (generalDirty)
            tabs.updateGeneralDirty(tab.id, true);
        if (formDirty)
            tabs.updateFormDirty(tab.id);
        TestEnvironment environment;
        ScriptedDialogPresenter& dialogs = environment.dialogs();
        dialogs.queueConfirmation(answer);
        QWidget view;

        // An empty list, so in this test the tab's own flags are the only source of unsaved
        // changes.
        const UnsavedWorkList work;
        QCOMPARE(awaitTask(DialogHelper::discardChangesGuard(&view, tabs, work, tab.id)), closes);
        const bool dirty = generalDirty || formDirty;
        QCOMPARE(dialogs.confirmations().size(), dirty ? 1 : 0);
        // The clean row records no request, so at(0) may be read only when a question was asked.
        if (dirty) {
            const ConfirmationRequest& asked = dialogs.confirmations().at(0);
            QCOMPARE(asked.title, QStringLiteral("Modifications non enregistrées"));
            QCOMPARE(asked.message,
                QStringLiteral("Fermer cet onglet sans enregistrer les modifications ?"));
            QCOMPARE(asked.confirmLabel, QStringLiteral("Fermer"));
            QCOMPARE(asked.confirmColor, amber);
        }
    }
};

AUMIRA_TEST(TestDialogRoutines)
#include "tst_dialog_routines.moc"
