#include "app/qt_file_picker.h"
#include "app/qt_process_launcher.h"
#include "await_task.h"
#include "test_environment.h"
#include "test_registry.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class TestPlatformSeams : public QObject
{
    Q_OBJECT

private slots:
    void launcherHandsArgumentsOverAsTheyAre();
    void launcherThatCannotStartAnswersFalse();
    void pickerAnswersTheFileWithItsContent();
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
    QVERIFY(awaitTask(
        launcher.run(QStandardPaths::findExecutable(QStringLiteral("cp")), { source, target })));
    // It has ended when the run completes.
    QVERIFY(QFile::exists(target));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 2);
}

void TestPlatformSeams::launcherThatCannotStartAnswersFalse()
{
    QtProcessLauncher launcher;
    QVERIFY(!awaitTask(launcher.run(QStringLiteral("/no/such/program"), {})));
}

void TestPlatformSeams::pickerAnswersTheFileWithItsContent()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("photo.png"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("\x89PNG");
    file.close();

    TestEnvironment environment;
    ScriptedDialogOpener& opener = environment.dialogOpener();
    QtFilePicker picker;
    opener.whenOpens<QFileDialog>([&](QFileDialog* files) {
        files->selectFile(path);
        static_cast<QDialog*>(files)->done(QDialog::Accepted);
    });
    const std::optional<PickedFile> picked = awaitTask(picker.pickFile(FilePicker::Kind::image));
    QVERIFY(picked);
    QCOMPARE(picked->name, QStringLiteral("photo.png"));
    QCOMPARE(picked->content, QByteArray("\x89PNG"));

    opener.whenOpens<QFileDialog>([](QFileDialog* files) { files->reject(); });
    QCOMPARE(awaitTask(picker.pickFile(FilePicker::Kind::anyFile)).has_value(), false);
}

AUMIRA_TEST(TestPlatformSeams)
#include "tst_platform_seams.moc"
