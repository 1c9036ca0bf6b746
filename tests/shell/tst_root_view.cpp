/*
 * Runs a real MyApp over a fake window manager and checks that the view shown, the window, the
 * settings file and the log follow the state held in the container. A test builds the root view,
 * then sets a notifier's state or asks the window to close, and waits in the event loop for the
 * effects. Settings and log capture must be in place before MyApp is constructed, since its
 * start-up is part of what is checked. The two helpers at the top read the settings file back
 * after a close.
 */
#include "app/my_app.h"
#include "await_task.h"
#include "data/platform/form_page.h"
#include "data/providers/app_container.h"
#include "data/providers/auth_notifier.h"
#include "data/providers/locale_notifier.h"
#include "data/providers/session_notifier.h"
#include "data/providers/settings_notifier2.h"
#include "data/services/app_logger.h"
#include "fake_window_manager.h"
#include "log_capture.h"
#include "presentation/pages/home_page.h"
#include "presentation/pages/login_page.h"
#include "presentation/widgets/full_screen_spinner.h"
#include "presentation/widgets/message_area.h"
#include "settings_files.h"
#include "temp_folders.h"
#include "test_environment.h"
#include "test_registry.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <nlohmann/json.hpp>

namespace {
nlohmann::ordered_json readSettings(const TempUserFolders& folders)
{
    // With exceptions off, malformed text gives a discarded value instead of a throw. A lookup in
    // that value finds nothing, so textOf() returns an empty text and the comparison fails
    // cleanly. The ordered type keeps the keys in file order, which the closing test compares.
    return nlohmann::ordered_json::parse(
        readFile(settingsPath(folders)).toStdString(), nullptr, false);
}

QString textOf(const nlohmann::ordered_json& settings, const char* key)
{
    // A value that is there but is not a JSON string also counts as absent: a width saved as the
    // number 400.0 would not match the expected text "400.0".
    const auto it = settings.find(key);
    return it != settings.end() && it->is_string() ? QString::fromStdString(it->get<std::string>())
                                                   : QString();
}

// The root view's page is a FullScreenSpinner wrapped around the actual view, so the cast is made
// on the inner one. The result is null while another view, or none, is shown, which lets
// QTRY_VERIFY poll it until the switch has happened.
template<typename View> View* shownView(const MyApp& app)
{
    auto* overlay = qobject_cast<FullScreenSpinner*>(app.currentPage());
    return overlay ? qobject_cast<View*>(overlay->view()) : nullptr;
}

// Form pages that make none and count how often what they keep ready is dropped.
class CountingFormPages : public FormPageFactory
{
public:
    FormPage* create(QObject*) override { return nullptr; }
    void dropSpare() override { ++drops; }

    int drops = 0;
};

// One root view over a fake window that the start-up has already prepared and shown.
struct RootFixture
{
    // Declared first because the members below refer into it: it is built before them and
    // destroyed after them.
    TestEnvironment env;
    TempUserFolders& folders = env.folders();
    FakeWindowManager& window = env.window();
    AppContainer* container = &env.container();
    std::unique_ptr<LogCapture> log;
    std::unique_ptr<MyApp> app;

    // The order matters: the settings file is written before the view can read it, and the log
    // capture starts before the view writes its first lines. With the empty default no file is
    // written, and the view starts from its default values.
    explicit RootFixture(const QByteArray& settings = QByteArray())
    {
        if (!settings.isEmpty())
            writeFile(settingsPath(folders), settings);
        log = std::make_unique<LogCapture>();
        window.show();
        app = std::make_unique<MyApp>(container);
    }
    // The view goes first, while the log capture and the environment still exist. A test that has
    // already reset it loses nothing, as a second reset does nothing.
    ~RootFixture() { app.reset(); }
};
} // namespace

// Each slot builds its own environment and the class has no fields, so no test relies on what
// another one left behind.
class TestRootView : public QObject
{
    Q_OBJECT

private slots:
    void showsLoginAtTheStoredSize();
    void switchesSizesOnSignInAndOut();
    void signingOutClosesEveryDialogFirst();
    void signingOutDropsTheSpareFormPage();
    void pointerPressResetsTheSessionAndKeysDoNot();
    void messageAreaShowsToastsOverTheView();
    void tellsThatUnreadableSettingsWereReset();
    void closingTheLoginViewSavesItsKeysAndEnds();
    void closingTheMainViewAsksFirst();
    void qtDialogButtonsFollowTheLanguage();
};

void TestRootView::showsLoginAtTheStoredSize()
{
    // Sizes are stored as texts with a decimal part: "520.0" and "800.0" must come back as a
    // window of 520 by 800.
    RootFixture root(R"({"loginPrefWidth":"520.0","loginPrefHeight":"800.0"})");
    QTRY_VERIFY(shownView<LoginPage>(*root.app));
    QTRY_COMPARE(root.window.currentSize, QSize(520, 800));
    // The stored size does not move the minimum, which stays at the login view's 400 by 750.
    QCOMPARE(root.window.minSize, QSize(400, 750));
    QVERIFY(!root.window.lastResizeAnimated);
    QVERIFY(root.window.centerCount >= 1);
    QCOMPARE(root.log->count(QStringLiteral("Initial Login window size applied: 520.0x800.0")), 1);
    QCOMPARE(appContainerRef(), root.container);
}

void TestRootView::switchesSizesOnSignInAndOut()
{
    RootFixture root;
    // Nothing is stored, so the login view falls back to 400 by 750.
    QTRY_COMPARE(root.window.currentSize, QSize(400, 750));

    // Holding a token is what counts as signed in: the state is set directly, with no login form
    // filled in, and the root view reacts to the change.
    root.container->authNotifierProvider()->setState(QStringLiteral("token"));
    QTRY_VERIFY(shownView<HomePage>(*root.app));
    QTRY_COMPARE(root.window.currentSize, QSize(1200, 900));
    QCOMPARE(root.window.minSize, QSize(800, 600));
    // Unlike the first login size, which is applied at once, a change of view animates the resize.
    QVERIFY(root.window.lastResizeAnimated);

    root.container->authNotifierProvider()->setState(std::nullopt);
    QTRY_VERIFY(shownView<LoginPage>(*root.app));
    QTRY_COMPARE(root.window.currentSize, QSize(400, 750));
    QCOMPARE(root.window.minSize, QSize(400, 750));
    // The initial size is logged once for the whole run, although the login view was shown twice.
    // The next line, in contrast, is logged each time the view comes up: at the start and after
    // the sign-out, hence 2.
    QCOMPARE(root.log->count(QStringLiteral("Initial Login window size applied")), 1);
    QCOMPARE(root.log->count(QStringLiteral("Dimensions de login au démarrage: 400 - 750")), 2);
}

// An editor left open over the main view goes with the session: none stays over the login view
// where its buttons would still act.
void TestRootView::signingOutClosesEveryDialogFirst()
{
    RootFixture root;
    root.container->authNotifierProvider()->setState(QStringLiteral("token"));
    QTRY_VERIFY(shownView<HomePage>(*root.app));
    // The root view owns the editor, and closing only hides it, so the pointer can still be read
    // after the sign-out.
    auto* editor = new QDialog(root.app.get());
    QSignalSpy finished(editor, &QDialog::finished);
    // Opens without blocking, where exec() would hold the test in a loop of its own.
    editor->open();
    QTRY_VERIFY(editor->isVisible());

    root.container->authNotifierProvider()->setState(std::nullopt);
    // Checked without waiting: the dialog must be closed and the login view shown by the time
    // setState() returns.
    QVERIFY(shownView<LoginPage>(*root.app));
    QVERIFY(!editor->isVisible());
    QCOMPARE(finished.count(), 1);
    // The first argument of the first signal is the result code: the editor ends as if cancelled,
    // not accepted.
    QCOMPARE(finished.first().first().toInt(), int(QDialog::Rejected));
}

// The form page kept ready for the next forms tab goes with the session.
void TestRootView::signingOutDropsTheSpareFormPage()
{
    // Declared before the fixture so that it outlives the environment, which is given its address.
    CountingFormPages pages;
    RootFixture root;
    root.env.installFormPages(&pages);
    root.container->authNotifierProvider()->setState(QStringLiteral("token"));
    QTRY_VERIFY(shownView<HomePage>(*root.app));
    // Signing in drops nothing, so the single drop counted below comes from the sign-out.
    QCOMPARE(pages.drops, 0);

    root.container->authNotifierProvider()->setState(std::nullopt);
    QTRY_VERIFY(shownView<LoginPage>(*root.app));
    QCOMPARE(pages.drops, 1);
}

void TestRootView::pointerPressResetsTheSessionAndKeysDoNot()
{
    RootFixture root;
    QTRY_VERIFY(shownView<LoginPage>(*root.app));
    root.app->resize(400, 750);
    root.app->show();
    QVERIFY(QTest::qWaitForWindowExposed(root.app.get()));
    SessionNotifier* session = root.container->sessionProvider();

    // Puts the session in its warning state, which the next comparison also confirms: a key typed
    // in a field must leave it there.
    session->triggerWarning();
    QTest::keyClick(shownView<LoginPage>(*root.app)->emailField(), Qt::Key_A);
    QCOMPARE(session->state(), SessionState::SessionWarning);

    QTest::mouseClick(shownView<LoginPage>(*root.app)->emailField(), Qt::LeftButton);
    QCOMPARE(session->state(), SessionState::SessionActive);

    session->triggerWarning();
    // The second round uses the other button and aims at the root view itself instead of a field
    // inside it.
    QTest::mouseClick(root.app.get(), Qt::RightButton);
    QCOMPARE(session->state(), SessionState::SessionActive);
}

void TestRootView::messageAreaShowsToastsOverTheView()
{
    RootFixture root;
    QTRY_VERIFY(shownView<LoginPage>(*root.app));
    root.app->resize(400, 750);
    root.app->show();
    QVERIFY(QTest::qWaitForWindowExposed(root.app.get()));
    ToastHost* host = scaffoldMessengerKey().currentState();
    // The cast gives both sides the same pointer type, which QCOMPARE needs.
    QCOMPARE(host, static_cast<ToastHost*>(root.app->messageArea()));

    // Fifty milliseconds is long enough to check the toast at once and short enough for the wait
    // further down to see it disappear by itself.
    host->showToast(ToasterColor::orange, QStringLiteral("<b>Connexion</b> réussie."),
        std::chrono::milliseconds(50));
    // Shown as typed, in the amber of the theme.
    QCOMPARE(
        root.app->messageArea()->currentMessage(), QStringLiteral("<b>Connexion</b> réussie."));
    QCOMPARE(root.app->messageArea()->currentColor(), QColor(0xFF, 0xC1, 0x07));
    // The area covers the window but a click still reaches the view beneath it.
    QLineEdit* email = shownView<LoginPage>(*root.app)->emailField();
    QTest::mouseClick(email, Qt::LeftButton);
    QTRY_VERIFY(email->hasFocus());
    QTRY_COMPARE(root.app->messageArea()->currentMessage(), QString());

    root.app.reset();
    // The key outlives the view, so it must not keep pointing to a message area that is gone.
    QCOMPARE(scaffoldMessengerKey().currentState(), nullptr);
}

// As at start-up, the settings are read before the root view exists: the view tells the user
// that one was reset and keeps the others.
void TestRootView::tellsThatUnreadableSettingsWereReset()
{
    TestEnvironment env;
    // The theme is a number where a text is expected, while the e-mail is valid: one setting to
    // reset and one to keep.
    writeFile(settingsPath(env.folders()), R"({"theme":5,"login.email":"a@b.c"})");
    // RootFixture cannot be used here, as it constructs the view before a test could have the
    // settings read.
    awaitTask(env.container().appSettingsProvider()->build());
    env.window().show();
    MyApp app(&env.container());
    QTRY_VERIFY(shownView<LoginPage>(app));
    app.resize(400, 750);
    app.show();
    QVERIFY(QTest::qWaitForWindowExposed(&app));
    QCOMPARE(app.messageArea()->currentMessage(), SettingsNotifier2::settingsResetNotice());
    QCOMPARE(shownView<LoginPage>(app)->emailField()->text(), QStringLiteral("a@b.c"));
}

void TestRootView::closingTheLoginViewSavesItsKeysAndEnds()
{
    // This key is not one the login view saves. It must survive the close, and being in the file
    // already it stays first in the key order below.
    RootFixture root(R"({"searchViewOpen":"true"})");
    QTRY_VERIFY(shownView<LoginPage>(*root.app));
    LoginPage* login = shownView<LoginPage>(*root.app);
    login->emailField()->setText(QStringLiteral("anne@exemple.fr"));
    login->codeClientField()->setText(QStringLiteral("C042"));
    // The window must have reached this size before the close, as 400 and 750 are the numbers
    // expected in the file.
    QTRY_COMPARE(root.window.currentSize, QSize(400, 750));

    root.window.requestClose();
    // The file is read only after the window is destroyed, so the save has to be finished by then.
    QTRY_VERIFY(root.window.destroyed);
    const auto saved = readSettings(root.folders);
    QStringList keys;
    for (const auto& item : saved.items())
        keys << QString::fromStdString(item.key());
    // Compares the order too: the existing key comes first, then the seven login keys in the order
    // they are written. A mismatch leaves the test here, so the direct access to "api.baseUrl"
    // below can count on the key.
    QCOMPARE(keys,
        QStringList({ "searchViewOpen", "loginPrefWidth", "loginPrefHeight", "localeCode", "theme",
            "api.baseUrl", "login.codeClient", "login.email" }));
    QCOMPARE(textOf(saved, "loginPrefWidth"), QStringLiteral("400.0"));
    QCOMPARE(textOf(saved, "loginPrefHeight"), QStringLiteral("750.0"));
    QCOMPARE(textOf(saved, "localeCode"), QStringLiteral("fr"));
    QCOMPARE(textOf(saved, "login.email"), QStringLiteral("anne@exemple.fr"));
    QCOMPARE(textOf(saved, "login.codeClient"), QStringLiteral("C042"));
    QVERIFY(saved["api.baseUrl"].get<std::string>().find("/api") != std::string::npos);
    QCOMPARE(
        root.log->count(QStringLiteral("Dimensions de login à la fermeture: 400.0 - 750.0")), 1);
}

void TestRootView::closingTheMainViewAsksFirst()
{
    RootFixture root;
    root.container->authNotifierProvider()->setState(QStringLiteral("token"));
    QTRY_VERIFY(shownView<HomePage>(*root.app));
    root.app->show();
    QVERIFY(QTest::qWaitForWindowExposed(root.app.get()));
    QTRY_COMPARE(root.window.currentSize, QSize(1200, 900));

    ScriptedDialogPresenter& dialogs = root.env.dialogs();
    // The answer is queued before the close is requested, so that it is ready when the question
    // comes; false stands for a refusal.
    dialogs.queueConfirmation(false);
    root.window.requestClose();
    QTRY_COMPARE(dialogs.confirmations().size(), 1);
    QCOMPARE(dialogs.confirmations().at(0).title, QStringLiteral("Quitter l'application"));
    QCOMPARE(dialogs.confirmations().at(0).confirmLabel, QStringLiteral("Quitter"));
    QCOMPARE(dialogs.confirmations().at(0).confirmColor, QColor(0xF4, 0x43, 0x36));
    // That something does not happen cannot be polled for, since QTRY_VERIFY would pass at its
    // first look. The pause gives a wrong close the time to show up.
    QTest::qWait(20);
    QVERIFY(!root.window.destroyed);
    // The size is saved although the user then chose to stay.
    QCOMPARE(textOf(readSettings(root.folders), "mainPrefWidth"), QStringLiteral("1200.0"));

    dialogs.queueConfirmation(true);
    root.window.requestClose();
    QTRY_VERIFY(root.window.destroyed);
    // The earlier refusal is not remembered: the second request asks again.
    QCOMPARE(dialogs.confirmations().size(), 2);
}

// Qt's own buttons (the message dialog's "Close", the pickers' "OK" and "Cancel") are translated
// at start and retranslated, in dialogs already open, on every language change.
void TestRootView::qtDialogButtonsFollowTheLanguage()
{
    RootFixture root;
    // The box is not a child of the root view, so its texts follow the language through the
    // application and not through the view.
    QDialogButtonBox buttons(
        QDialogButtonBox::Close | QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    const auto textOfButton = [&buttons](QDialogButtonBox::StandardButton which) {
        // Removes the mnemonic mark, so that "&Close" compares equal to "Close".
        return buttons.button(which)->text().remove(QLatin1Char('&'));
    };
    QTRY_COMPARE(textOfButton(QDialogButtonBox::Close), QStringLiteral("Fermer"));
    QTRY_COMPARE(textOfButton(QDialogButtonBox::Cancel), QStringLiteral("Annuler"));

    LocaleNotifier* locale = root.container->currentLocaleProvider();
    locale->setState(LocaleNotifier::localeOf(QStringLiteral("es")));
    // The box was built before the change, so this shows that existing buttons are retranslated.
    QTRY_COMPARE(textOfButton(QDialogButtonBox::Close), QStringLiteral("Cerrar"));
    QTRY_COMPARE(textOfButton(QDialogButtonBox::Ok), QStringLiteral("Aceptar"));
    QTRY_COMPARE(textOfButton(QDialogButtonBox::Cancel), QStringLiteral("Cancelar"));

    locale->setState(LocaleNotifier::localeOf(QStringLiteral("en")));
    QTRY_COMPARE(textOfButton(QDialogButtonBox::Close), QStringLiteral("Close"));
    QTRY_COMPARE(textOfButton(QDialogButtonBox::Cancel), QStringLiteral("Cancel"));

    // The root view gone, Qt's texts are English again and nothing of ours stays installed.
    locale->setState(LocaleNotifier::localeOf(QStringLiteral("es")));
    QTRY_COMPARE(textOfButton(QDialogButtonBox::Close), QStringLiteral("Cerrar"));
    // Spanish is in place just before, so "Close" can only come back because the translation was
    // removed with the view.
    root.app.reset();
    QTRY_COMPARE(textOfButton(QDialogButtonBox::Close), QStringLiteral("Close"));
}

AUMIRA_TEST(TestRootView)
#include "tst_root_view.moc"
