/*
 * Runs the process launcher and the file picker against the real system: a real cp process, a real
 * file dialog answered by a script, and real files around the documents' size limit. Each test
 * makes its own temporary folder, so nothing passes from one to the next. The tasks that the
 * launcher and the picker return are driven to their end with awaitTask, while the limit is tested
 * on PickedFile::read directly, without a dialog.
 */
#include "app/qt_file_picker.h"
#include "app/qt_process_launcher.h"
#include "await_task.h"
#include "test_environment.h"
#include "test_registry.h"

#include "data/models/document_content.h"
#include "data/platform/file_picker.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Makes the enum known to Qt's meta-type system, through which addColumn and QFETCH carry the
// problem column.
Q_DECLARE_METATYPE(PickedFile::Problem)

class TestPlatformSeams : public QObject
{
    Q_OBJECT

private slots:
    void launcherHandsArgumentsOverAsTheyAre();
    void launcherThatCannotStartAnswersFalse();
    void pickerAnswersTheFileWithItsContent();
    void pickedFileIsReadWithinTheLimit_data();
    void pickedFileIsReadWithinTheLimit();
};

void TestPlatformSeams::launcherHandsArgumentsOverAsTheyAre()
{
    QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("source.txt"));
    QFile file(source);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("installer");
    file.close();
    // A shell would split this name and run what follows the semicolon.
    const QString target = folder.filePath(QStringLiteral("set up; touch hacked $HOME.exe"));

    QtProcessLauncher launcher;
    // Each path is one entry of the argument list, so the copy lands under the odd name only if
    // nothing splits or expands it on the way.
    QVERIFY(awaitTask(
        launcher.run(QStandardPaths::findExecutable(QStringLiteral("cp")), { source, target })));
    // It has ended when the run completes.
    QVERIFY(QFile::exists(target));
    // The source and its single copy: the name was taken whole, not as several targets.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 2);
}

void TestPlatformSeams::launcherThatCannotStartAnswersFalse()
{
    // Here the start itself fails. The task must still complete, with false, or its awaiter would
    // wait for good.
    QtProcessLauncher launcher;
    QVERIFY(!awaitTask(launcher.run(QStringLiteral("/no/such/program"), {})));
}

void TestPlatformSeams::pickerAnswersTheFileWithItsContent()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("photo.png"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The escape ends at P, which is no hex digit, so this writes four bytes. 0x89 alone is not
    // valid UTF-8, so content that passed through a QString would not compare equal below.
    file.write("\x89PNG");
    file.close();

    TestEnvironment environment;
    ScriptedDialogOpener& opener = environment.dialogOpener();
    QtFilePicker picker([&folder] { return folder.path(); });
    QString openedIn;
    // The script must be in place before pickFile opens the dialog, and it has to close the dialog
    // for the task to complete.
    opener.whenOpens<QFileDialog>([&](QFileDialog* files) {
        openedIn = files->directory().absolutePath();
        files->selectFile(path);
        // QFileDialog declares done() protected. Through QDialog it can be called, and the virtual
        // call still reaches the file dialog's own version.
        static_cast<QDialog*>(files)->done(QDialog::Accepted);
    });
    const std::optional<PickedFile> picked = awaitTask(picker.pickFile(FilePicker::Kind::image));
    QVERIFY(picked);
    QCOMPARE(openedIn, QDir(folder.path()).absolutePath());
    QCOMPARE(picked->name, QStringLiteral("photo.png"));
    QCOMPARE(picked->content, QByteArray("\x89PNG"));

    // A cancelled dialog gives no PickedFile at all, which differs from a picked file that has a
    // problem.
    opener.whenOpens<QFileDialog>([](QFileDialog* files) { files->reject(); });
    QCOMPARE(awaitTask(picker.pickFile(FilePicker::Kind::anyFile)).has_value(), false);
}

void TestPlatformSeams::pickedFileIsReadWithinTheLimit_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<PickedFile::Problem>("problem");
    QTest::addColumn<QString>("message");
    const QString unreadable = QStringLiteral("Impossible de lire le fichier.");
    // problemText() is not empty for a file without a problem: it gives the unreadable text, so
    // callers must look at the problem first.
    QTest::newRow("small") << "petit.pdf" << qint64(10) << PickedFile::Problem::none << unreadable;
    QTest::newRow("at the limit") << "limite.pdf" << DocumentContent::maxBytes
                                  << PickedFile::Problem::none << unreadable;
    QTest::newRow("past the limit")
        << "gros.pdf" << DocumentContent::maxBytes + 1 << PickedFile::Problem::tooLarge
        << DocumentContent::tooLargeMessage();
    // The size -1 means that the file is never created, see the check on size in the test.
    QTest::newRow("missing") << "absent.pdf" << qint64(-1) << PickedFile::Problem::unreadable
                             << unreadable;
}

// A file past the documents' limit comes without content and says so; sparse files keep the
// large ones cheap.
void TestPlatformSeams::pickedFileIsReadWithinTheLimit()
{
    QFETCH(QString, name);
    QFETCH(qint64, size);
    QFETCH(PickedFile::Problem, problem);
    QFETCH(QString, message);
    QTemporaryDir folder;
    const QString path = folder.filePath(name);
    if (size >= 0) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(size));
    }
    const PickedFile picked = PickedFile::read(path);
    QCOMPARE(picked.name, QFileInfo(path).fileName());
    QCOMPARE(picked.problem, problem);
    QCOMPARE(picked.content.size(), problem == PickedFile::Problem::none ? size : 0);
    QCOMPARE(picked.problemText(), message);
}

AUMIRA_TEST(TestPlatformSeams)
#include "tst_platform_seams.moc"
