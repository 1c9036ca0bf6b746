/*
 * Drives the settings view and its value dialog through Qt Test, checking the value rules, key
 * grouping, the delayed filter, edits, deletions and closing the tab. Tests that need stored
 * settings seed the notifier's state first and build the view on top of it, then call the view's
 * edit or delete coroutine and wait for it to finish. Dialog answers and server failures are
 * scripted beforehand, since the dialog opens and the save goes out inside that awaited call.
 * Results are then read from several places: the notifier's state, the saved settings, the
 * server's call count and the notices shown.
 */
#include "await_task.h"
#include "main_window_fixture.h"
#include "test_registry.h"

#include "data/platform/toast_host.h"
#include "data/providers/session_lock.h"
#include "data/providers/settings_notifier2.h"
#include "data/providers/tab_notifier.h"
#include "data/services/request_failure.h"
#include "data/services/settings_service.h"
#include "data/services/unconfirmed_write.h"
#include "presentation/pages/settings/setting_value_dialog.h"
#include "presentation/pages/settings/setting_value_rules.h"
#include "presentation/pages/settings_page.h"
#include "presentation/widgets/main_content_area.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

// Qt Test makes one instance of this class for the whole run, so both members outlive a single
// test function and have to be renewed by each test that uses them.
class TestSettingsView : public QObject
{
    Q_OBJECT

private:
    // Owns the container that the view points into, so it must outlive m_view. Declared first, it
    // is also destroyed last.
    std::unique_ptr<MainWindowFixture> m_fixture;
    // Stays null in tests that don't call open(), such as the validation ones and the one that
    // closes the tab.
    std::unique_ptr<SettingsView> m_view;

    // Valid only once m_fixture is set; every caller creates the fixture first.
    SettingsNotifier2* settings() { return m_fixture->container().appSettingsProvider(); }

    // The settings below, after the fixture's server address.
    void open(const OrderedTextMap& extra)
    {
        // When a test calls open() this replaces any earlier fixture, so the new container starts
        // without settings left by another test.
        m_fixture = std::make_unique<MainWindowFixture>();
        OrderedTextMap raw = settings()->state().value().appSettings.rawSettings;
        for (const auto& [key, value] : extra)
            raw.insert(key, value);
        // The current state is copied and only its settings are exchanged, so whatever else it
        // holds is kept, the theme included.
        SettingsState2 state = settings()->state().value();
        state.appSettings = AppSettings(state.appSettings.appTheme, raw);
        // The state is set before the view is built, so the view finds these settings from its
        // start. Nothing is saved through the service here: the values exist in the notifier's
        // state alone until a test causes a write.
        settings()->setState(AsyncValue<SettingsState2>::data(state));
        m_view = std::make_unique<SettingsView>(&m_fixture->container());
        m_view->resize(900, 700);
        m_view->show();
    }

    QString rawValue(const QString& key)
    {
        return settings()->state().value().appSettings.rawSettings.value(key).value_or(
            QStringLiteral("<none>"));
    }

    // Key clicks add to the text already in the field: "ap" followed by "i" gives "api". A test
    // that wants a fresh filter has to clear the field first.
    void typeFilter(const QString& text)
    {
        m_view->filterField()->setFocus();
        QTest::keyClicks(m_view->filterField(), text);
    }

private slots:
    // Runs after every test function and every data row. The view goes first because it was built
    // on the fixture's container; both resets do nothing when the pointers are null.
    void cleanup()
    {
        m_view.reset();
        m_fixture.reset();
    }

    // The rule applied depends on the current value, not on the key: "60" asks for a whole number,
    // "60.0" for a real, "false" for a boolean and "fr" for free text. An empty refusal means that
    // the typed value is accepted.
    void validation_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("empty") << "abc"
                               << ""
                               << "Obligatoire";
        QTest::newRow("empty over a number") << "60"
                                             << ""
                                             << "Obligatoire";
        QTest::newRow("boolean in capitals") << "false"
                                             << "TRUE"
                                             << "";
        QTest::newRow("not a boolean") << "False"
                                       << "yes"
                                       << "Doit être 'true' ou 'false'";
        QTest::newRow("whole number") << "60"
                                      << "75"
                                      << "";
        QTest::newRow("decimal for a whole number") << "60"
                                                    << "60.5"
                                                    << "Doit être un nombre entier";
        QTest::newRow("real takes a whole number") << "60.0"
                                                   << "60"
                                                   << "";
        QTest::newRow("real takes a real") << "60.0"
                                           << "60.5"
                                           << "";
        QTest::newRow("real refuses a word") << "60.0"
                                             << "abc"
                                             << "Doit être un nombre comme 60.0";
        QTest::newRow("comma is not a point") << "60.0"
                                              << "60,5"
                                              << "Doit être un nombre comme 60.0";
        // Qt's own text-to-double conversion accepts "nan" and "inf", so a successful conversion
        // alone is not enough to accept a real.
        QTest::newRow("nan refused") << "60.0"
                                     << "nan"
                                     << "Doit être un nombre comme 60.0";
        // The current value is 1.5, yet the message still cites 60.0: the example in it is fixed
        // text, not the current value.
        QTest::newRow("inf refused") << "1.5"
                                     << "inf"
                                     << "Doit être un nombre comme 60.0";
        QTest::newRow("group separator refused") << "1000"
                                                 << "1,000"
                                                 << "Doit être un nombre entier";
        // The same "60,5" is refused over "60.0" but accepted here, because "fr" is neither a
        // number nor a boolean.
        QTest::newRow("text takes anything") << "fr"
                                             << "60,5"
                                             << "";
        // An empty current value gives no kind to check against, so no rule restricts what is
        // typed.
        QTest::newRow("empty current takes anything") << ""
                                                      << "x"
                                                      << "";
    }

    void validation()
    {
        QFETCH(QString, current);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QCOMPARE(SettingValueRules::validate(current, typed).value_or(QString()), refusal);

        // The dialog shows the refusal under the field and stays open.
        SettingValueDialog dialog(current, QStringLiteral("Modifier x"));
        dialog.field()->setText(typed);
        // The spy must be attached before submit(), which emits accepted during the call when the
        // value passes.
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        dialog.submit();
        QCOMPARE(dialog.errorText(), refusal);
        QCOMPARE(accepted.size(), refusal.isEmpty() ? 1 : 0);
    }

    void groupsInKeyOrderWithUndottedKeysAlone()
    {
        // api.timeout comes after two other keys, yet has to join api.baseUrl in one group. Keys
        // without a dot form a group under their own name.
        const OrderedTextMap raw { { "api.baseUrl", "u" }, { "localeCode", "fr" },
            { "reminder.nbrDayBefore", "3" }, { "api.timeout", "60" }, { "theme", "dark" } };
        // Flattens the groups to "name:key,key" parts joined by spaces, so one comparison covers
        // the group names, their members and both orders.
        const auto text = [](const QList<SettingValueRules::Group>& groups) {
            QStringList parts;
            for (const auto& group : groups) {
                QStringList keys;
                for (const auto& entry : group.entries)
                    keys << entry.first;
                parts << group.name + ":" + keys.join(',');
            }
            return parts.join(' ');
        };
        QCOMPARE(text(SettingValueRules::groups(raw, QString())),
            QStringLiteral("api:api.baseUrl,api.timeout localeCode:localeCode "
                           "reminder:reminder.nbrDayBefore theme:theme"));
        // The filter ignores case: "API" keeps the two lower-case api keys.
        QCOMPARE(text(SettingValueRules::groups(raw, QStringLiteral("API"))),
            QStringLiteral("api:api.baseUrl,api.timeout"));
    }

    void filterWaitsThenClearDropsThePendingDelay()
    {
        open({ { "localeCode", "fr" }, { "api.timeout", "60" } });
        // Two groups, because the fixture's api.baseUrl shares the API group with api.timeout, and
        // localeCode stands alone.
        QCOMPARE(m_view->shownGroups().size(), 2);
        QVERIFY(!m_view->clearButton()->isVisible());
        typeFilter(QStringLiteral("ap"));
        QVERIFY(m_view->filterDelay()->isActive());
        QCOMPARE(m_view->filterDelay()->interval(), 300);
        // Still both groups: the typed text has no effect on the list until the delay of 300 ms
        // has run out.
        QCOMPARE(m_view->shownGroups().size(), 2);
        typeFilter(QStringLiteral("i"));
        QTRY_COMPARE(m_view->appliedFilter(), QStringLiteral("api"));
        QCOMPARE(m_view->shownGroups(), QStringList { "API: api.baseUrl, api.timeout" });
        QVERIFY(m_view->clearButton()->isVisible());

        // Words of a label that its key lacks find nothing.
        m_view->filterField()->clear();
        typeFilter(QStringLiteral("Langue"));
        QTRY_COMPARE(m_view->appliedFilter(), QStringLiteral("Langue"));
        QCOMPARE(m_view->shownGroups(), QStringList());

        // Typing just before the clear: the typed text never comes back.
        typeFilter(QStringLiteral("x"));
        // Proves that a delay is really pending at the click; without it the checks below could
        // pass with nothing to cancel.
        QVERIFY(m_view->filterDelay()->isActive());
        m_view->clearButton()->click();
        QVERIFY(!m_view->filterDelay()->isActive());
        // These checks don't wait, so the clear button must empty the field and restore both
        // groups at once, without going through the delay.
        QCOMPARE(m_view->filterField()->text(), QString());
        QCOMPARE(m_view->appliedFilter(), QString());
        QCOMPARE(m_view->shownGroups().size(), 2);
    }

    void editSavesTheTypedValueAndUnchangedWritesNothing()
    {
        open({ { "reminder.nbrDayBefore", "3" }, { "agenda.visible", "false" } });
        ScriptedDialogOpener& opener = m_fixture->env().dialogOpener();
        // The answer is registered before the edit starts, because awaitTask returns only when the
        // dialog has been answered.
        opener.whenOpens<SettingValueDialog>([](SettingValueDialog* dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Modifier agenda.visible"));
            QCOMPARE(dialog->field()->text(), QStringLiteral("false"));
            dialog->field()->setText(QStringLiteral("TRUE"));
            dialog->submit();
        });
        awaitTask(m_view->_handleEdit(QStringLiteral("agenda.visible"),
            QStringLiteral("agenda.visible"), QStringLiteral("false")));
        // The capitals are kept: the boolean rule accepts "TRUE" without rewriting it as "true".
        QCOMPARE(rawValue(QStringLiteral("agenda.visible")), QStringLiteral("TRUE"));
        QCOMPARE(m_fixture->savedSetting("agenda.visible"), QStringLiteral("TRUE"));
        QVERIFY(m_view->shownGroups().contains(QStringLiteral("AGENDA: agenda.visible")));

        // The first edit has already saved, so the next two cases compare with this count and not
        // with zero.
        const int savesBefore = m_fixture->server().callCount("/object/save");
        // Submitting the untouched "3" is valid and closes the dialog, but an equal value must not
        // reach the server.
        opener.whenOpens<SettingValueDialog>([](SettingValueDialog* dialog) { dialog->submit(); });
        awaitTask(m_view->_handleEdit(QStringLiteral("reminder.nbrDayBefore"),
            QStringLiteral("reminder.nbrDayBefore"), QStringLiteral("3")));
        QCOMPARE(m_fixture->server().callCount("/object/save"), savesBefore);

        opener.whenOpens<SettingValueDialog>([](SettingValueDialog* dialog) { dialog->reject(); });
        awaitTask(m_view->_handleEdit(QStringLiteral("reminder.nbrDayBefore"),
            QStringLiteral("reminder.nbrDayBefore"), QStringLiteral("3")));
        QCOMPARE(m_fixture->server().callCount("/object/save"), savesBefore);
        QCOMPARE(rawValue(QStringLiteral("reminder.nbrDayBefore")), QStringLiteral("3"));
    }

    // A preference that the server did not store is told: the choice shows on screen, and a red
    // notice says that it was not kept; a refused token locks the window instead, and a lost
    // reply is told in amber as not confirmed, not as a failure.
    void failedPreferenceSaveIsTold_data()
    {
        QTest::addColumn<int>("status"); // 0: the reply lost after the write
        QTest::addColumn<QString>("told"); // the colour of the notice; none: the lock says it
        QTest::newRow("500") << 500 << "red";
        QTest::newRow("401: the lock says it") << 401 << QString();
        QTest::newRow("a lost reply") << 0 << "orange";
    }

    void failedPreferenceSaveIsTold()
    {
        QFETCH(int, status);
        QFETCH(QString, told);
        open({ { "agenda.visible", "false" } });
        m_fixture->env().dialogOpener().whenOpens<SettingValueDialog>(
            [](SettingValueDialog* dialog) {
                dialog->field()->setText(QStringLiteral("true"));
                dialog->submit();
            });
        // Drops notices raised while the fixture was set up, so the counts below concern this edit
        // alone.
        m_fixture->env().toasts().clear();
        if (status == 0)
            m_fixture->server().loseReplyAfterWriteNext("/object/save", 1000);
        else
            m_fixture->server().failNext("/object/save", status);
        awaitTask(m_view->_handleEdit(QStringLiteral("agenda.visible"),
            QStringLiteral("agenda.visible"), QStringLiteral("false")));
        // Holds for all three rows: a failed save does not roll the value back to "false".
        QCOMPARE(rawValue(QStringLiteral("agenda.visible")), QStringLiteral("true"));
        const QStringList red = m_fixture->env().toasts().messages(ToasterColor::red);
        const QStringList orange = m_fixture->env().toasts().messages(ToasterColor::orange);
        if (told == QLatin1String("red")) {
            QCOMPARE(red.size(), 1);
            QVERIFY2(red.first().startsWith(QStringLiteral("Préférences non enregistrées.")),
                qPrintable(red.first()));
        } else if (told == QLatin1String("orange")) {
            QVERIFY(red.isEmpty());
            // The expected text is built through the same conversion from the exception, so a
            // change of wording there does not break this test.
            QCOMPARE(orange,
                QStringList {
                    RequestFailure::fromException(UnconfirmedWrite(QString())).userText() });
        } else {
            QVERIFY(red.isEmpty());
            QVERIFY(m_fixture->container().sessionLock()->isLocked());
        }
    }

    void deleteRemovesTheKeyAfterConfirmation_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("confirmed") << true;
        QTest::newRow("cancelled") << false;
    }

    void deleteRemovesTheKeyAfterConfirmation()
    {
        QFETCH(bool, confirmed);
        open({ { "reminder.nbrDayBefore", "3" }, { "localeCode", "fr" } });
        // Queued ahead of the call, since the confirmation is asked inside the awaited deletion.
        m_fixture->env().dialogs().queueConfirmation(confirmed);
        awaitTask(m_view->_handleDelete(
            QStringLiteral("reminder.nbrDayBefore"), QStringLiteral("Jours")));
        const auto& asked = m_fixture->env().dialogs().confirmations();
        QCOMPARE(asked.size(), 1);
        // The question uses the label passed in, "Jours", while the deletion itself works on the
        // key.
        QCOMPARE(asked.at(0).title, QStringLiteral("Supprimer Jours ?"));
        const QString expected = confirmed ? QStringLiteral("<none>") : QStringLiteral("3");
        QCOMPARE(rawValue(QStringLiteral("reminder.nbrDayBefore")), expected);
        // After a cancel nothing is expected to be written, so the checks on saved settings apply
        // to the confirmed row only.
        if (!confirmed)
            return;
        // open() put localeCode in the notifier's state only, so finding it saved shows that the
        // deletion writes the remaining settings too, not just the removal.
        QCOMPARE(m_fixture->savedSetting("localeCode"), QStringLiteral("fr"));
        QCOMPARE(m_fixture->savedSetting("reminder.nbrDayBefore"), QString());
        // Reads the settings back through the service, so the missing key is checked beyond the
        // notifier's state.
        const AppSettings onFile = awaitTask(settings()->service().loadSettings());
        QVERIFY(!onFile.rawSettings.contains(QStringLiteral("reminder.nbrDayBefore")));
        QCOMPARE(onFile.rawSettings.value(QStringLiteral("localeCode")), QStringLiteral("fr"));
        QVERIFY(!m_view->shownGroups().contains(QStringLiteral("REMINDER: reminder.nbrDayBefore")));
    }

    void closeButtonClosesTheSettingsTab()
    {
        // open() is not used here: the view under test has to be the one the main window makes for
        // the tab, so that its close button acts on a real tab.
        m_fixture = std::make_unique<MainWindowFixture>();
        TabNotifier* tabs = m_fixture->container().tabProvider();
        AppTab tab;
        tab.id = QStringLiteral("settings");
        tab.title = QStringLiteral("Paramètres");
        tab.type = TabType::configuration;
        tabs->addTab(tab);
        // The lookup uses the tab's id and follows addTab() directly, so the view must exist as
        // soon as the tab is added.
        auto* view = qobject_cast<SettingsView*>(
            m_fixture->page().contentArea()->viewOf(QStringLiteral("settings")));
        QVERIFY(view);
        QVERIFY(!view->showsProgress());
        // One tab was already open before the settings tab; closing must bring the count back to
        // that one.
        QCOMPARE(tabs->state().openedTabs.size(), 2);
        view->closeButton()->click();
        QCOMPARE(tabs->state().openedTabs.size(), 1);
    }
};

// The moc include after this is needed because the Q_OBJECT class is defined in a .cpp; without it
// the class's meta-object code would be missing at link time.
AUMIRA_TEST(TestSettingsView)
#include "tst_settings_view.moc"
