/*
 * Checks how an export gets its path: safeExportFileName cleans the file name, and Helper picks
 * the folder from the settings held by a container, falling back to the platform's folders. The
 * tests set up temporary user folders, put a settings state straight into a container and, where
 * needed, register it as the root one that Helper::getExportPath reads. The calls that return
 * tasks go through awaitTask, and LogCapture counts the lines logged on the way. The folder where
 * the file picker opens is checked with the same setup.
 */
#include "await_task.h"
#include "log_capture.h"
#include "settings_files.h"
#include "temp_folders.h"
#include "test_registry.h"

#include "data/providers/app_container.h"
#include "data/providers/settings_notifier2.h"
#include "utils/export_file_name.h"
#include "utils/helper.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

namespace {
// Expected once when a configured folder cannot be used, and not at all when none is set.
const QString fallbackLine = QStringLiteral("Fallback vers Téléchargements.");

// Temporary folders whose platform reports no downloads folder.
class FoldersWithoutDownloads : public TempUserFolders
{
public:
    QString downloadsFolder() const override { return {}; }
};

// Sets the provider's state directly as finished data, so the folder is in place before the call
// under test. An empty exportFolder means that none is configured.
void loadSettings(AppContainer& container, const QString& exportFolder)
{
    SettingsState2 state;
    state.appSettings = AppSettings(
        AppTheme::dark, OrderedTextMap { { QStringLiteral("myDocumentsFolder"), exportFolder } });
    container.appSettingsProvider()->setState(AsyncValue<SettingsState2>::data(state));
}

bool isInside(const QString& path, const QString& folder)
{
    // Compares the parent folder exactly: a file in a subfolder of the folder does not pass, so a
    // name that kept a separator would be caught.
    return QFileInfo(path).absolutePath() == QFileInfo(folder).absoluteFilePath();
}
} // namespace

// Where exports go: the configured folder, else downloads, else documents; always inside it.
class TestExportPath : public QObject
{
    Q_OBJECT

private slots:
    // The registered containers live on the stack of a test, so the pointer is cleared before the
    // next test could reach a destroyed one.
    void cleanup() { setAppContainerRef(nullptr); }

    // Separators, forbidden characters and control characters each become one underscore,
    // direction marks vanish, and a name with nothing left becomes "_".
    void safeFileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("safe");
        QTest::newRow("plain") << "Rapport agenda 2024-05-02.pdf"
                               << "Rapport agenda 2024-05-02.pdf";
        QTest::newRow("accents kept") << "Fiche Élodie Ñúñez.pdf"
                                      << "Fiche Élodie Ñúñez.pdf";
        // Each ".." and each slash gives one underscore: two of both make the four before "etc",
        // and the last slash makes the one before "passwd".
        QTest::newRow("climbing out") << "../../etc/passwd"
                                      << "____etc_passwd";
        // Backslashes count as separators on every platform, not just on Windows.
        QTest::newRow("windows path") << "..\\..\\Windows\\x.pdf"
                                      << "____Windows_x.pdf";
        QTest::newRow("absolute") << "/tmp/x.pdf"
                                  << "_tmp_x.pdf";
        QTest::newRow("drive") << "C:\\x.pdf"
                               << "C__x.pdf";
        QTest::newRow("forbidden") << "a<b>c:d\"e|f?g*h.pdf"
                                   << "a_b_c_d_e_f_g_h.pdf";
        // The delete character 0x7F is replaced like the line break and the tab.
        QTest::newRow("control") << QString::fromUtf8("a\nb\tc\x7f.pdf") << "a_b_c_.pdf";
        // Dots and spaces are stripped from the end together, in whatever order they alternate.
        QTest::newRow("trailing dots and spaces") << "notes. . "
                                                  << "notes";
        QTest::newRow("only dots") << ".."
                                   << "_";
        // The result is never empty, since it has to name a file inside a folder.
        QTest::newRow("empty") << ""
                               << "_";
        // Shown right to left, "Note_\u202Efdp.exe" reads as "Note_exe.pdf".
        QTest::newRow("override") << QString::fromUtf8("Note_\u202Efdp.exe") << "Note_fdp.exe";
        // Twelve marks stand between thirteen letters: the embeddings and overrides, the isolates
        // and the three single marks. They are removed, not replaced, so the letters close up.
        QTest::newRow("every direction mark")
            << QString::fromUtf8("a\u202Ab\u202Bc\u202Cd\u202De\u202Ef\u2066g\u2067h\u2068i"
                                 "\u2069j\u200Ek\u200Fl\u061Cm.pdf")
            << "abcdefghijklm.pdf";
        // Removing the marks leaves nothing, so the rule for an empty name applies after them.
        QTest::newRow("only marks") << QString::fromUtf8("\u200F\u202E") << "_";
        // Letters written right to left stay; the rule is about the invisible marks, not the
        // script.
        QTest::newRow("arabic and hebrew kept")
            << QString::fromUtf8("ملف עברית.pdf") << QString::fromUtf8("ملف עברית.pdf");
    }

    void safeFileName()
    {
        QFETCH(QString, name);
        QFETCH(QString, safe);
        QCOMPARE(safeExportFileName(name), safe);
    }

    void fallsBackToDownloadsThenDocuments()
    {
        // No root container, then an empty setting: the downloads folder, without a log line.
        TempUserFolders folders;
        LogCapture log;
        QCOMPARE(awaitTask(Helper::getExportPath(QStringLiteral("a.pdf"))),
            QDir(folders.downloadsFolder()).filePath(QStringLiteral("a.pdf")));
        AppContainer container;
        setAppContainerRef(&container);
        loadSettings(container, QString());
        QCOMPARE(awaitTask(Helper::getExportPath(QStringLiteral("a.pdf"))),
            QDir(folders.downloadsFolder()).filePath(QStringLiteral("a.pdf")));
        // Having no folder configured is a normal case and must not be logged as a failure.
        QCOMPARE(log.count(fallbackLine), 0);

        // Takes over from the first folders while it lives. The setting is still empty, so with no
        // downloads folder either, documents is what remains.
        FoldersWithoutDownloads noDownloads;
        QCOMPARE(awaitTask(Helper::getExportPath(QStringLiteral("a.pdf"))),
            QDir(noDownloads.documentsFolder()).filePath(QStringLiteral("a.pdf")));
    }

    void createsTheConfiguredFolder()
    {
        TempUserFolders folders;
        AppContainer container;
        setAppContainerRef(&container);
        // Three nested levels, none of which exists yet, so the call has to create the whole
        // chain.
        const QString configured
            = QDir(folders.root()).filePath(QStringLiteral("Exports/2024/mai"));
        loadSettings(container, configured);

        const QString path = awaitTask(Helper::getExportPath(QStringLiteral("Fiche contact.pdf")));
        QVERIFY(QFileInfo(configured).isDir());
        QCOMPARE(path, QDir(configured).filePath(QStringLiteral("Fiche contact.pdf")));

        // A hostile name still lands in that folder.
        const QString hostile = awaitTask(Helper::getExportPath(QStringLiteral("../../../x.pdf")));
        // Checks the folder and not the exact name, which safeFileName already covers.
        QVERIFY2(isInside(hostile, configured), qPrintable(hostile));
    }

    void handedContainerGivesTheFolder()
    {
        // The folder of the container handed, whatever the root container holds.
        TempUserFolders folders;
        AppContainer root;
        setAppContainerRef(&root);
        // The root container has no folder set, so reading it by mistake would give downloads and
        // fail the comparison below.
        loadSettings(root, QString());
        AppContainer handed;
        const QString configured = QDir(folders.root()).filePath(QStringLiteral("Exports"));
        loadSettings(handed, configured);
        QCOMPARE(awaitTask(Helper::getExportPathOf(&handed, QStringLiteral("a.pdf"))),
            QDir(configured).filePath(QStringLiteral("a.pdf")));
        setAppContainerRef(nullptr);
        // With neither a handed nor a root container, there are no settings to read and downloads
        // is used.
        QCOMPARE(awaitTask(Helper::getExportPathOf(nullptr, QStringLiteral("a.pdf"))),
            QDir(folders.downloadsFolder()).filePath(QStringLiteral("a.pdf")));
    }

    // The file picker opens in the export folder when one is set and exists, else in the
    // user's documents, never in the folder the program runs in.
    void filePickerFolder_data()
    {
        // The configured value is a name relative to the temporary root, because the full path is
        // not known when the rows are built.
        QTest::addColumn<QString>("configured");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("inConfigured");
        QTest::newRow("none set") << QString() << false << false;
        QTest::newRow("set and present") << "Exports" << true << true;
        QTest::newRow("set, not present") << "Absent" << false << false;
    }

    void filePickerFolder()
    {
        QFETCH(QString, configured);
        QFETCH(bool, exists);
        QFETCH(bool, inConfigured);
        TempUserFolders folders;
        AppContainer container;
        setAppContainerRef(&container);
        // An empty name is kept empty; joined to the root it would give the root itself, an
        // existing folder, and the row would no longer test an unset folder.
        const QString folder
            = configured.isEmpty() ? QString() : QDir(folders.root()).filePath(configured);
        if (exists)
            QVERIFY(QDir().mkpath(folder));
        loadSettings(container, folder);
        // A configured folder that is absent is passed over here, whereas an export creates it.
        QCOMPARE(Helper::filePickerFolderOf(&container),
            inConfigured ? folder : folders.documentsFolder());
        QCOMPARE(Helper::filePickerFolderOf(nullptr), folders.documentsFolder());
        // Keeps the comparisons above meaningful: two empty strings would be equal too.
        QVERIFY(!folders.documentsFolder().isEmpty());
    }

    void unusableFolderIsLoggedAndReplaced()
    {
        TempUserFolders folders;
        LogCapture log;
        AppContainer container;
        setAppContainerRef(&container);
        const QString file = QDir(folders.root()).filePath(QStringLiteral("a-file"));
        // A regular file stands where a parent folder would have to be, so creating the configured
        // folder fails whatever the user's rights.
        QVERIFY(writeFile(file, "x"));
        const QString configured = file + QStringLiteral("/Exports");
        loadSettings(container, configured);

        // The export still succeeds, in downloads; the failure shows in the log alone.
        QCOMPARE(awaitTask(Helper::getExportPath(QStringLiteral("a.pdf"))),
            QDir(folders.downloadsFolder()).filePath(QStringLiteral("a.pdf")));
        QCOMPARE(log.count(QStringLiteral("[LogLevel.error]")), 1);
        // The error names the configured folder and ends with a colon before the reason; the text
        // of the reason is not checked.
        QCOMPARE(log.count(QStringLiteral("Dossier d'export personnalisé inaccessible (")
                     + configured + QStringLiteral(") : ")),
            1);
        QCOMPARE(log.count(fallbackLine), 1);
    }
};

AUMIRA_TEST(TestExportPath)
#include "tst_export_path.moc"
