/*
 * Checks how SettingsNotifier2 loads the local settings file, gives typed reads with defaults, and
 * writes changes back. Most tests put a file in temporary user folders, await build, then save or
 * read and compare both the held state and the bytes on disk. The last three cover loads that do
 * not answer in time: the limit gives the defaults, a late result changes nothing, and a holder
 * destroyed meanwhile ends build with an exception. Their delays are chosen so that the limit or
 * the destruction comes well before the answer.
 */
#include "await_task.h"
#include "log_capture.h"
#include "settings_files.h"
#include "temp_folders.h"
#include "test_registry.h"

#include "data/providers/app_container.h"
#include "data/providers/settings_notifier2.h"
#include "data/services/detached_task.h"
#include "data/services/settings_service.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <QCoro/QCoroTimer>

#include <sys/stat.h>

namespace {

// A file access whose load takes longer than the holder is willing to wait.
class SlowSettingsService : public SettingsService
{
public:
    // Answers the light theme, which differs from the dark default, so a late result that got
    // through would show in the state.
    QCoro::Task<AppSettings> loadSettings() override
    {
        co_await QCoro::sleepFor(std::chrono::milliseconds(300));
        ++m_answered;
        co_return AppSettings(
            AppTheme::light, { { QStringLiteral("theme"), QStringLiteral("light") } });
    }

    // How many loads have answered (each hands its result to its caller as it counts).
    int answered() const { return m_answered; }

private:
    int m_answered = 0;
};
} // namespace

class SettingsNotifier2Test : public QObject
{
    Q_OBJECT
private slots:
    void cleanStartGivesDefaults()
    {
        // Declared before the container, so the folders are in place before it is built and are
        // destroyed after it.
        TempUserFolders folders;
        AppContainer container;
        SettingsNotifier2* settings = container.appSettingsProvider();
        // Nothing here calls build: asking the container for its provider is enough to get the
        // settings loaded, and the test polls for the result.
        QTRY_VERIFY(settings->state().hasValue());
        QCOMPARE(settings->state().value().appSettings.appTheme, AppTheme::dark);
        QVERIFY(!settings->state().value().serverSetting);
        QCOMPARE(settings->getSetting<int>(QStringLiteral("loginPrefWidth"), 400), 400);
        QCOMPARE(settings->getSetting<bool>(QStringLiteral("searchViewOpen"), false), false);
        QCOMPARE(
            settings->getSetting<QString>(QStringLiteral("agenda.mode"), QStringLiteral("week")),
            QStringLiteral("week"));
        // Loading alone leaves a file with an empty object; no save has run.
        QCOMPARE(readFile(settingsPath(folders)), QByteArray("{}"));
    }

    void typedReadsFromTheFile()
    {
        TempUserFolders folders;
        // Mixes JSON numbers and texts on purpose: "800.0" must read as the int 800, "True" as a
        // bool whatever its case, and "big", which is no number, must fall back to the caller's
        // default of 1200.
        writeFile(settingsPath(folders),
            R"({"loginPrefWidth":1000,"loginPrefHeight":"800.0","mainPrefWidth":"big",)"
            R"("searchViewOpen":"True","agenda.periodHeight":"92.5","login.email":"a@b.c"})");
        SettingsNotifier2 settings(std::make_shared<SettingsService>());
        const SettingsState2 loaded = awaitTask(settings.build());
        // All six keys are kept raw, including the one whose typed read fails: conversion happens
        // on reading, not on loading.
        QCOMPARE(loaded.appSettings.rawSettings.size(), 6);
        QCOMPARE(settings.getSetting<int>(QStringLiteral("loginPrefWidth"), 400), 1000);
        QCOMPARE(settings.getSetting<int>(QStringLiteral("loginPrefHeight"), 750), 800);
        QCOMPARE(settings.getSetting<int>(QStringLiteral("mainPrefWidth"), 1200), 1200);
        QCOMPARE(settings.getSetting<bool>(QStringLiteral("searchViewOpen"), false), true);
        QCOMPARE(settings.getSetting<double>(QStringLiteral("agenda.periodHeight"), 85.0), 92.5);
        QCOMPARE(settings.getSetting<QString>(QStringLiteral("login.email"), QString()),
            QStringLiteral("a@b.c"));
    }

    void readsBeforeTheLoadGiveTheDefault()
    {
        TempUserFolders folders;
        writeFile(settingsPath(folders), R"({"loginPrefWidth":"520"})");
        SettingsNotifier2 settings(std::make_shared<SettingsService>());
        // build has not run, so the 520 in the file is not seen yet and the read gives the
        // caller's 400.
        QVERIFY(settings.state().isLoading());
        QCOMPARE(settings.getSetting<int>(QStringLiteral("loginPrefWidth"), 400), 400);
    }

    void saveKeepsKeyOrderAndAppendsNewKeys()
    {
        TempUserFolders folders;
        const QString path = settingsPath(folders);
        // The key order is deliberately not alphabetical, and "a" is a number: the save must keep
        // b, theme, a in place, write 2 back as the text "2", and put the new localeCode last.
        writeFile(path, R"({"b":"1","theme":"dark","a":2})");
        LogCapture log;
        SettingsNotifier2 settings(std::make_shared<SettingsService>());
        awaitTask(settings.build());
        // Attached after the load, so it counts the save alone: two keys changed together give one
        // notification.
        QSignalSpy changed(&settings, &NotifierBase::changed);

        awaitTask(
            settings.saveSettingsOnLocalFile({ { QStringLiteral("theme"), QStringLiteral("light") },
                { QStringLiteral("localeCode"), QStringLiteral("en") } }));

        QCOMPARE(changed.count(), 1);
        QCOMPARE(settings.state().value().appSettings.appTheme, AppTheme::light);
        QCOMPARE(
            readFile(path), QByteArray(R"({"b":"1","theme":"light","a":"2","localeCode":"en"})"));
        QCOMPARE(log.count(QStringLiteral("✅ 2 réglage(s) mis à jour (Fichier Local)")), 1);
    }

    void saveRewritesTheHeldServerRecordText()
    {
        TempUserFolders folders;
        SettingsNotifier2 settings(std::make_shared<SettingsService>());
        awaitTask(settings.build());
        const ServerSetting row(12, 3, 5, QStringLiteral("properties"), QStringLiteral("{}"));
        // Puts a server record in the state by hand, with empty settings, so the expected text can
        // only come from the key saved next.
        settings.setState(AsyncValue<SettingsState2>::data({ AppSettings(), row }));

        awaitTask(settings.saveSettingsOnLocalFile(
            { { QStringLiteral("login.email"), QStringLiteral("a@b.c") } }));

        // Only the text of the record follows the save; its id stays 12.
        const std::optional<ServerSetting>& held = settings.state().value().serverSetting;
        QVERIFY(held);
        QCOMPARE(held->id, std::optional<int>(12));
        QCOMPARE(held->text, std::optional<QString>(QStringLiteral(R"({"login.email":"a@b.c"})")));
    }

    void failedWriteIsLoggedAndValueStays()
    {
        TempUserFolders folders;
        SettingsNotifier2 settings(std::make_shared<SettingsService>());
        awaitTask(settings.build());
        // A folder in place of the file makes every attempt to open that path for writing fail,
        // without relying on permissions, which a privileged user would bypass.
        QVERIFY(QFile::remove(settingsPath(folders)));
        QVERIFY(QDir().mkpath(settingsPath(folders)));
        LogCapture log;

        awaitTask(settings.saveSettingsOnLocalFile(
            { { QStringLiteral("theme"), QStringLiteral("light") } }));

        // The new value is held in memory although it never reached the disk; awaiting the save
        // does not throw.
        QCOMPARE(settings.state().value().appSettings.get(QStringLiteral("theme")),
            QStringLiteral("light"));
        QCOMPARE(log.count(QStringLiteral("❌ Erreur lors de la sauvegarde des réglages : ")), 1);
        QCOMPARE(log.count(QStringLiteral("réglage(s) mis à jour")), 0);
    }

    void corruptFileIsKeptWhenTheFirstSaveOverwritesIt()
    {
        TempUserFolders folders;
        const QString path = settingsPath(folders);
        // Cut off after the last colon, so it cannot be parsed; build then gives empty settings
        // instead of failing.
        const QByteArray corrupt("{\"login.email\":\"a@b.c\",\"theme\":");
        writeFile(path, corrupt);
        SettingsNotifier2 settings(std::make_shared<SettingsService>());
        QVERIFY(awaitTask(settings.build()).appSettings.rawSettings.isEmpty());

        awaitTask(settings.saveSettingsOnLocalFile(
            { { QStringLiteral("localeCode"), QStringLiteral("es") } }));

        QCOMPARE(readFile(path), QByteArray(R"({"localeCode":"es"})"));
        // The copy must match the unreadable file byte for byte, since the save has replaced the
        // original with the new key alone.
        QCOMPARE(readFile(path + QStringLiteral(".corrupt")), corrupt);
    }

    void stalledSettingsFileGivesDefaultsAfterTheLimit()
    {
        // A named pipe stands for a file on a stalled disk: reading it blocks until a writer
        // comes. The UI thread must stay free for the load limit to fire.
        TempUserFolders folders;
        const QString path = settingsPath(folders);
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        auto settings = std::make_unique<SettingsNotifier2>(
            std::make_shared<SettingsService>(), nullptr, std::chrono::milliseconds(100));
        std::optional<SettingsState2> loaded;
        // The coroutine takes its pointers as parameters, not captures: parameters are copied into
        // its frame, while the captures of this temporary lambda would be gone once the statement
        // ends, before build answers.
        runDetached(
            [](SettingsNotifier2* holder, std::optional<SettingsState2>* out) -> QCoro::Task<> {
                *out = co_await holder->build();
            }(settings.get(), &loaded));

        QTRY_VERIFY(loaded.has_value());
        QCOMPARE(loaded->appSettings.appTheme, AppTheme::dark);
        QVERIFY(loaded->appSettings.rawSettings.isEmpty());

        // The disk comes back; the late read is ignored and the holder can go.
        QFile pipe(path);
        // Opening the write end releases the reader blocked on the pipe, and closing it gives that
        // reader its end of file. With no reader waiting, this open would itself block.
        QVERIFY(pipe.open(QIODevice::WriteOnly));
        pipe.write(R"({"theme":"light"})");
        pipe.close();
        // Leaves time for the released read to deliver its light theme; the state must still show
        // the dark default.
        QTest::qWait(200);
        QCOMPARE(settings->state().value().appSettings.appTheme, AppTheme::dark);
    }

    void buildEndsWhenTheHolderIsDestroyedWhileLoading()
    {
        TempUserFolders folders;
        LogCapture log;
        // The load needs 300 ms, so the reset below finds build still suspended.
        auto settings
            = std::make_unique<SettingsNotifier2>(std::make_shared<SlowSettingsService>());
        bool ended = false;
        runDetached(
            [](SettingsNotifier2* holder, bool* done) -> QCoro::Task<> {
                // The flag is set only when build ends by throwing; a normal return would leave it
                // false and the wait below would time out.
                try {
                    co_await holder->build();
                } catch (...) {
                    *done = true;
                    // Passed on so that runDetached sees the failure, which the test then looks
                    // for in the log.
                    throw;
                }
            }(settings.get(), &ended),
            QStringLiteral("Réglages"));
        settings.reset();
        QTRY_VERIFY(ended);
        QCOMPARE(log.count(QStringLiteral("settings holder destroyed while loading")), 1);
    }

    void slowLoadGivesDefaultsAfterTheLimit()
    {
        TempUserFolders folders;
        const auto service = std::make_shared<SlowSettingsService>();
        // The limit of 50 ms passes long before the service answers at 300 ms, so build returns
        // the defaults.
        SettingsNotifier2 settings(service, nullptr, std::chrono::milliseconds(50));
        const SettingsState2 loaded = awaitTask(settings.build());
        QVERIFY(loaded.appSettings.rawSettings.isEmpty());
        QCOMPARE(loaded.appSettings.appTheme, AppTheme::dark);
        // The late result is ignored.
        QTRY_COMPARE(service->answered(), 1);
        // Checked once the service has counted its answer: the raw map would hold "theme" if that
        // answer had been applied.
        QVERIFY(settings.state().value().appSettings.rawSettings.isEmpty());
    }
};

AUMIRA_TEST(SettingsNotifier2Test)

#include "tst_settings_notifier.moc"
