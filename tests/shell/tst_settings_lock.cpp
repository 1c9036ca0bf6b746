#include "await_task.h"
#include "session_lock_fixture.h"
#include "test_registry.h"

#include "data/platform/toast_host.h"
#include "data/providers/agenda_providers.h"
#include "data/providers/app_container.h"
#include "data/providers/rdv_notifier.h"
#include "data/providers/session_lock.h"
#include "data/providers/settings_notifier2.h"
#include "data/providers/unsaved_work.h"
#include "presentation/pages/login_page.h"
#include "presentation/pages/session_lock_page.h"
#include "presentation/pages/settings/setting_value_dialog.h"
#include "presentation/pages/settings_page.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <nlohmann/json.hpp>

namespace {

// Where the refusal is first met: at the preference's own save, or before it, on the agenda's
// load while the value dialog is open.
enum class SettingRefusal { atTheSave, atTheAgendaLoad };

const QString lockedKey = QStringLiteral("reminder.nbrDayBefore");

// The preferences rows of ana on the server, as stored.
std::vector<testserver::Json> anaSettingRows(SessionLockFixture& fixture)
{
    std::vector<testserver::Json> rows;
    for (const testserver::Json& row : fixture.server().store().list(
             "public.settings", SessionLockFixture::tenant, {}, std::nullopt)) {
        if (row.value("id_user", 0) == SessionLockFixture::anaId && row.value("is_deleted", 0) == 0)
            rows.push_back(row);
    }
    return rows;
}

// The value of `key` in the one preferences row of ana, or none.
QString storedPreference(SessionLockFixture& fixture, const QString& key)
{
    const std::vector<testserver::Json> rows = anaSettingRows(fixture);
    if (rows.size() != 1)
        return QStringLiteral("<%1 rows>").arg(rows.size());
    const std::string text = rows.front().value("text", std::string());
    const testserver::Json object = testserver::Json::parse(text, nullptr, false);
    const std::string name = key.toStdString();
    if (!object.is_object() || !object.contains(name) || !object[name].is_string())
        return QString();
    return QString::fromStdString(object[name].get<std::string>());
}

QString shownPreference(AppContainer& app, const QString& key)
{
    return app.appSettingsProvider()->state().value().appSettings.rawSettings.value(key).value_or(
        QString());
}

SettingValueDialog* shownValueDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<SettingValueDialog*>(widget);
        if (dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

} // namespace

Q_DECLARE_METATYPE(SettingRefusal)

// A preference changed in the settings view while the server ends the session: the window locks,
// the value typed stays (on screen and in the open value dialog), and the same user signing in
// again through the lock's panel finds it there, the server's row, read again at that sign-in,
// does not put the old value back; one save then stores it in the user's one row.
class TestSettingsLock : public QObject
{
    Q_OBJECT

private slots:
    void typedPreferenceOutlivesTheRefusedToken_data()
    {
        QTest::addColumn<SettingRefusal>("first");
        QTest::newRow("refused at the save") << SettingRefusal::atTheSave;
        QTest::newRow("refused on the agenda's load") << SettingRefusal::atTheAgendaLoad;
    }

    void typedPreferenceOutlivesTheRefusedToken()
    {
        QFETCH(SettingRefusal, first);
        SessionLockFixture fixture;
        AppContainer& app = fixture.container();
        QVERIFY(fixture.home());
        SettingsView view(&app);
        view.resize(900, 700);
        view.show();
        const QString typed = QStringLiteral("7");
        const QString before = shownPreference(app, lockedKey);
        QVERIFY(before != typed);

        // The value dialog stays open: this case answers it.
        QCoro::Task<> editing = view._handleEdit(lockedKey, lockedKey, before);
        QTRY_VERIFY_WITH_TIMEOUT(shownValueDialog(), TestWaits::receiptMs);
        const QPointer<SettingValueDialog> dialog(shownValueDialog());
        dialog->field()->setFocus();
        dialog->field()->selectAll();
        dialog->field()->insert(typed);

        fixture.forgetSessions();
        if (first == SettingRefusal::atTheAgendaLoad) {
            app.agenda()->rdvNotifierProvider()->invalidate();
        } else {
            dialog->submit();
            awaitTask(std::move(editing));
            QCOMPARE(shownPreference(app, lockedKey), typed);
        }
        QVERIFY(fixture.awaitLock());
        QVERIFY(fixture.env().toasts().messages(ToasterColor::red).isEmpty());

        QVERIFY(fixture.signIn(
            fixture.lock()->loginView(), QString::fromLatin1(SessionLockFixture::anaEmail)));
        if (first == SettingRefusal::atTheAgendaLoad) {
            QTRY_VERIFY(dialog && dialog->isVisible());
            QCOMPARE(dialog->field()->text(), typed);
            dialog->submit();
            awaitTask(std::move(editing));
        }
        QCOMPARE(shownPreference(app, lockedKey), typed);
        QTRY_COMPARE_WITH_TIMEOUT(
            storedPreference(fixture, lockedKey), typed, TestWaits::receiptMs);
        QTRY_VERIFY(!app.appSettingsProvider()->isWriting());
        QCOMPARE(anaSettingRows(fixture).size(), size_t(1));
        QVERIFY2(UnsavedWork::ofSession(app).isEmpty(),
            qPrintable(UnsavedWork::ofSession(app).join(QLatin1Char('|'))));
    }
};

AUMIRA_TEST(TestSettingsLock)

#include "tst_settings_lock.moc"
