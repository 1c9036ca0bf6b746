#include "await_task.h"
#include "test_environment.h"
#include "test_registry.h"

#include "presentation/widgets/shared/confirmation_dialog.h"
#include "presentation/widgets/shared/form_info_dialog.h"
#include "presentation/widgets/shared/qt_dialog_presenter.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <memory>

namespace {
void click(QWidget* dialog, const char* button)
{
    QTest::mouseClick(dialog->findChild<QWidget*>(QString::fromLatin1(button)), Qt::LeftButton);
}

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
    auto* view = new QWidget(&window);
    opener.whenOpens<ConfirmationDialog>([&](ConfirmationDialog* dialog) {
        delete view;
        click(dialog, "confirmButton");
    });
    QCOMPARE(awaitTask(m_presenter.confirm(view, quitQuestion())), false);

    // The window closing for good under an open question answers it too, rather than leaving the
    // caller waiting for ever.
    auto doomed = std::make_unique<QWidget>();
    doomed->show();
    opener.whenOpens<ConfirmationDialog>([&](ConfirmationDialog*) { doomed.reset(); });
    QCOMPARE(awaitTask(m_presenter.confirm(doomed.get(), quitQuestion())), false);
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
        QTest::keyClick(dialog->focusWidget(), Qt::Key_S, Qt::ControlModifier);
    });
    QCOMPARE(awaitTask(m_presenter.editFormInfo(&view, initial)), std::optional(initial));

    opener.whenOpens<FormInfoDialog>([](FormInfoDialog* dialog) {
        dialog->findChildren<QLineEdit*>().at(1)->setText(QStringLiteral("Bilan"));
        click(dialog, "saveButton");
    });
    const std::optional<FormInfo> edited = awaitTask(m_presenter.editFormInfo(&view, initial));
    QVERIFY(edited);
    QCOMPARE(edited->description, QStringLiteral("Bilan"));

    opener.whenOpens<FormInfoDialog>([](FormInfoDialog* dialog) { click(dialog, "cancelButton"); });
    QCOMPARE(awaitTask(m_presenter.editFormInfo(&view, initial)), std::nullopt);
}

AUMIRA_TEST(TestDialogPresenter)
#include "tst_dialog_presenter.moc"
