#include "await_task.h"
#include "settings_files.h"
#include "temp_folders.h"
#include "test_registry.h"

#include "data/models/app_settings.h"
#include "data/services/app_logger.h"
#include "data/services/key_value_store.h"
#include "data/services/settings_service.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <utility>

#include <sys/stat.h>

#include <nlohmann/json.hpp>

namespace {
enum class Writer { log, settings, cache };

// The permission bits of `path`, as `ls -l` shows them in octal.
int modeOf(const QString& path)
{
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return static_cast<int>(info.st_mode & 07777);
}

// A folder and a file as a run of an older version left them: readable by everyone.
void leaveReadable(const QString& folder, const QString& file)
{
    QDir().mkpath(folder);
    QVERIFY(writeFile(file, QByteArray("{}")));
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
    QVERIFY(::chmod(QFile::encodeName(file).constData(), 0644) == 0);
}
} // namespace

Q_DECLARE_METATYPE(Writer)

// The log, the settings file and the response cache, with their folders, are the user's alone:
// made 0600 and 0700 under a permissive umask, and narrowed when an older run left them open.
class TestOwnerOnlyFiles : public QObject
{
    Q_OBJECT

private:
    mode_t m_umask = 0;

    // The file that `writer` writes under `folders`, and the folders it makes, after it wrote.
    static std::pair<QString, QStringList> write(Writer writer, const TempUserFolders& folders)
    {
        const QString own = QDir(folders.documentsFolder()).filePath(QStringLiteral("AumiraOne"));
        switch (writer) {
        case Writer::log:
            AppLogger::init();
            AppLogger::info(QStringLiteral("une ligne"));
            AppLogger::flush();
            return { AppLogger::logFilePath(), { own, own + QStringLiteral("/logs") } };
        case Writer::settings: {
            SettingsService service;
            awaitTask(service.saveLocalSettings(AppSettings()));
            return { settingsPath(folders), { own } };
        }
        case Writer::cache: {
            const QString folder = folders.applicationSupportFolder() + QStringLiteral("/cache");
            KeyValueStore::open(folder, QStringLiteral("api_cache"))
                ->put(QStringLiteral("k"), nlohmann::ordered_json(1));
            return { folder + QStringLiteral("/api_cache.sqlite"), { folder } };
        }
        }
        return {};
    }

private slots:
    void init()
    {
        // The usual umask, under which files and folders come out readable by everyone.
        m_umask = ::umask(022);
        AppLogger::resetForTests();
    }

    void cleanup()
    {
        AppLogger::resetForTests();
        ::umask(m_umask);
    }

    void filesAndFoldersAreTheUsersOnly_data()
    {
        QTest::addColumn<Writer>("writer");
        QTest::addColumn<bool>("leftOpenBefore");
        QTest::newRow("log") << Writer::log << false;
        QTest::newRow("log left open by an older run") << Writer::log << true;
        QTest::newRow("settings") << Writer::settings << false;
        QTest::newRow("settings left open by an older run") << Writer::settings << true;
        QTest::newRow("cache") << Writer::cache << false;
        QTest::newRow("cache left open by an older run") << Writer::cache << true;
    }

    void filesAndFoldersAreTheUsersOnly()
    {
        QFETCH(Writer, writer);
        QFETCH(bool, leftOpenBefore);
        TempUserFolders folders;
        if (leftOpenBefore) {
            // A real file of that kind, as an older run left it.
            const auto [file, made] = write(writer, folders);
            AppLogger::resetForTests();
            for (const QString& folder : made)
                QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
            QVERIFY(::chmod(QFile::encodeName(file).constData(), 0644) == 0);
        }
        const auto [file, made] = write(writer, folders);
        QVERIFY(QFileInfo(file).size() > 0);
        QCOMPARE(modeOf(file), 0600);
        for (const QString& folder : made)
            QCOMPARE(modeOf(folder), 0700);
    }

    // The copy of an unreadable settings file holds the same settings: it is the user's alone.
    void keptCopyOfAnUnreadableSettingsFileIsTheUsersOnly()
    {
        TempUserFolders folders;
        const QString path = settingsPath(folders);
        leaveReadable(QFileInfo(path).absolutePath(), path);
        QVERIFY(writeFile(path, QByteArray("{\"login.email\":")));
        SettingsService service;
        awaitTask(service.loadSettings());
        QCOMPARE(readFile(path + QStringLiteral(".corrupt")), QByteArray("{\"login.email\":"));
        QCOMPARE(modeOf(path + QStringLiteral(".corrupt")), 0600);
    }
};

AUMIRA_TEST(TestOwnerOnlyFiles)
#include "tst_owner_only_files.moc"
