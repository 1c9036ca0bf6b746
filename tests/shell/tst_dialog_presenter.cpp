/*
 * Checks that QtDialogPresenter turns what is done in a dialog into the right answer: true or
 * false for a confirmation, the fields or nothing for the form information. Each case first
 * registers a handler for the dialog class it expects, then calls the presenter and waits for its
 * task with awaitTask; the handler plays the user while the dialog is open. The cases also cover a
 * view that is destroyed under an open question and the button that has the focus when a deletion
 * is asked about.
 */
#include "await_task.h"
#include "test_environment.h"
#include "test_registry.h"

#include "presentation/widgets/shared/alert_confirmation_dialog.h"
#include "presentation/widgets/shared/confirmation_dialog.h"
#include "presentation/widgets/shared/form_info_dialog.h"
#include "presentation/widgets/shared/qt_dialog_presenter.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <memory>

// Lets the style be a column of the data table for deletionOpensOnCancel.
Q_DECLARE_METATYPE(ConfirmationRequest::Style)

namespace {
// `button` is an object name and must exist in the dialog: findChild gives null otherwise, leaving
// the click without a target.
void click(QWidget* dialog, const char* button)
{
    QTest::mouseClick(dialog->findChild<QWidget*>(QString::fromLatin1(button)), Qt::LeftButton);
}

// The message holds markup on purpose for the check of its text format: shown as rich text, the
// tags would vanish and the word turn bold.
ConfirmationRequest quitQuestion()
{
    return { QStringLiteral("Quitter l'application"), QStringLiteral("<b>Sûr ?</b>"),
        QStringLiteral("Quitter"), QColor(0xF4, 0x43, 0x36) };
}
} // namespace

class TestDialogPresenter : public QObject
{
    Q_OBJECT

private slots:
    void confirmationAnswersTheButton_data();
    void confirmationAnswersTheButton();
    void confirmationForAViewThatDiedAnswersFalse();
    void deletionOpensOnCancel_data();
    void deletionOpensOnCancel();
    void formInfoAnswersTheFieldsOrNone();

private:
    QtDialogPresenter m_presenter;
};

void TestDialogPresenter::confirmationAnswersTheButton_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<bool>("answer");
    QTest::newRow("confirm") << QByteArray("confirmButton") << true;
    QTest::newRow("cancel") << QByteArray("cancelButton") << false;
}

void TestDialogPresenter::confirmationAnswersTheButton()
{
    QFETCH(QByteArray, button);
    QFETCH(bool, answer);
    TestEnvironment environment;
    QWidget view;
    view.show();
    QString shownMessage;
    environment.dialogOpener().whenOpens<ConfirmationDialog>([&](ConfirmationDialog* dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Quitter l'application"));
        // The message label is recognised by its leading "<". Its format is appended as a number,
        // so one comparison covers both the text and the format; when no label matches, the string
        // stays empty and that comparison fails.
        for (QLabel* label : dialog->findChildren<QLabel*>())
            if (label->text().startsWith(QLatin1Char('<')))
                shownMessage = label->text() + QString::number(label->textFormat());
        click(dialog, button.constData());
    });
    QCOMPARE(awaitTask(m_presenter.confirm(&view, quitQuestion())), answer);
    // The message is shown as written.
    QCOMPARE(shownMessage, QStringLiteral("<b>Sûr ?</b>") + QString::number(Qt::PlainText));
}

void TestDialogPresenter::confirmationForAViewThatDiedAnswersFalse()
{
    TestEnvironment environment;
    ScriptedDialogOpener& opener = environment.dialogOpener();
    QWidget window;
    window.show();
    // A child of the window, yet deleted by the handler; Qt then takes it off the window's list of
    // children, so it is not deleted a second time.
    auto* view = new QWidget(&window);
    opener.whenOpens<ConfirmationDialog>([&](ConfirmationDialog* dialog) {
        // The view dies first and the confirm button is clicked afterwards, so the dialog has to
        // outlive the view. The answer is false although the user confirmed, as the view that
        // asked is gone.
        delete view;
        click(dialog, "confirmButton");
    });
    QCOMPARE(awaitTask(m_presenter.confirm(view, quitQuestion())), false);

    // The window closing for good under an open question answers it too, rather than leaving the
    // caller waiting for ever.
    auto doomed = std::make_unique<QWidget>();
    doomed->show();
    // No button is pressed here: the destruction of the window alone has to bring the answer.
    opener.whenOpens<ConfirmationDialog>([&](ConfirmationDialog*) { doomed.reset(); });
    QCOMPARE(awaitTask(m_presenter.confirm(doomed.get(), quitQuestion())), false);
}

void TestDialogPresenter::deletionOpensOnCancel_data()
{
    QTest::addColumn<ConfirmationRequest::Style>("style");
    QTest::newRow("prominent") << ConfirmationRequest::Style::prominent;
    QTest::newRow("plain (\"Supprimer la note\")") << ConfirmationRequest::Style::plain;
}

// A question about a deletion opens with the focus on "Annuler": Enter pressed at once deletes
// nothing.
void TestDialogPresenter::deletionOpensOnCancel()
{
    QFETCH(ConfirmationRequest::Style, style);
    TestEnvironment environment;
    QWidget view;
    view.show();
    QString focused;
    // Takes the base class QDialog, so the same handler serves both dialog classes below.
    const auto pressEnter = [&focused](QDialog* dialog) {
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        // Noted before the key press, which may close the dialog and move the focus.
        focused = focus->objectName();
        QTest::keyClick(focus, Qt::Key_Return);
    };
    // The style decides which dialog class opens: plain uses AlertConfirmationDialog and prominent
    // uses ConfirmationDialog, so the handler is registered for the matching one.
    if (style == ConfirmationRequest::Style::plain)
        environment.dialogOpener().whenOpens<AlertConfirmationDialog>(pressEnter);
    else
        environment.dialogOpener().whenOpens<ConfirmationDialog>(pressEnter);
    ConfirmationRequest request { QStringLiteral("Supprimer la note"),
        QStringLiteral("Êtes-vous sûr de vouloir supprimer cette note de l'historique ?"),
        QStringLiteral("Supprimer"), QColor(0xF4, 0x43, 0x36) };
    request.style = style;
    QCOMPARE(awaitTask(m_presenter.confirm(&view, request)), false);
    // The false answer alone does not tell which widget took the key, so its name is checked too.
    // It stays empty, and fails here, if the handler stopped before noting it.
    QCOMPARE(focused, QStringLiteral("cancelButton"));
}

void TestDialogPresenter::formInfoAnswersTheFieldsOrNone()
{
    TestEnvironment environment;
    ScriptedDialogOpener& opener = environment.dialogOpener();
    QWidget view;
    view.show();
    const FormInfo initial { QStringLiteral("report.pdf"), QString(), QString(), true };

    opener.whenOpens<FormInfoDialog>([](FormInfoDialog* dialog) {
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        // Ctrl+S saves from the keyboard. Nothing was edited, so the answer is the initial fields
        // and not an empty result.
        QTest::keyClick(dialog->focusWidget(), Qt::Key_S, Qt::ControlModifier);
    });
    QCOMPARE(awaitTask(m_presenter.editFormInfo(&view, initial)), std::optional(initial));

    opener.whenOpens<FormInfoDialog>([](FormInfoDialog* dialog) {
        // Picks the description by position: the second line edit, index 1, is the one read back
        // as `description` below.
        dialog->findChildren<QLineEdit*>().at(1)->setText(QStringLiteral("Bilan"));
        click(dialog, "saveButton");
    });
    const std::optional<FormInfo> edited = awaitTask(m_presenter.editFormInfo(&view, initial));
    QVERIFY(edited);
    QCOMPARE(edited->description, QStringLiteral("Bilan"));

    opener.whenOpens<FormInfoDialog>([](FormInfoDialog* dialog) { click(dialog, "cancelButton"); });
    // Cancelling gives no value at all, which a caller can tell apart from a form saved unchanged.
    QCOMPARE(awaitTask(m_presenter.editFormInfo(&view, initial)), std::nullopt);
}

AUMIRA_TEST(TestDialogPresenter)
#include "tst_dialog_presenter.moc"
