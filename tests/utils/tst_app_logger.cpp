/*
 * Runs the static AppLogger against temporary user folders and reads back the file it wrote. Each
 * test creates its folders first, then calls init and logs, and fileLines flushes before reading
 * because appends are deferred. The logger's state is shared by the whole process, so it is reset
 * around each test, and some tests also reset it midway to play a second run on the same day.
 */
#include "data/services/app_logger.h"
#include "temp_folders.h"
#include "test_registry.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

class TestAppLogger : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls init and cleanup around each test function, so a logger left open by a failed
    // test does not carry over into the next.
    void init() { AppLogger::resetForTests(); }
    void cleanup() { AppLogger::resetForTests(); }

    void linesHaveTheExactForm();
    void messagesBeforeInitStayOffTheFile();
    void multiLineMessageIsWrittenUnchanged();
    void secondRunOfTheDayAppends();
    void removedLogsFolderIsRecreated();
    void missingDocumentsFolderLeavesConsoleOnly();
    void fileStopsAtItsBoundAndSaysSo();

private:
    static QStringList fileLines();
};

QStringList TestAppLogger::fileLines()
{
    // Without the flush, lines still waiting for the event loop would be missing from the file.
    AppLogger::flush();
    QFile file(AppLogger::logFilePath());
    // A file that cannot be opened gives an empty list, which the callers see as missing lines.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    // The newline that ends the last line is dropped, or the split would add an empty entry and
    // lines.last() would not be the last message.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}

void TestAppLogger::linesHaveTheExactForm()
{
    TempUserFolders folders;
    AppLogger::init();
    const QString expectedPath
        = QDir(folders.documentsFolder())
              .filePath(QStringLiteral("AumiraOne/logs/app_log_")
                  + QDate::currentDate().toString(Qt::ISODate) + QStringLiteral(".txt"));
    QCOMPARE(AppLogger::logFilePath(), expectedPath);

    AppLogger::info(QStringLiteral("Settings saved successfully in file."));
    AppLogger::warning(QStringLiteral("attention"));
    AppLogger::error(QStringLiteral("échec"));
    QTest::qWait(0); // the append runs on the next turn of the event loop

    const QStringList lines = fileLines();
    // One line written by init itself, then the three messages.
    QCOMPARE(lines.size(), 4);
    QVERIFY(lines[0].startsWith(QStringLiteral("[LogLevel.info] ")));
    QVERIFY(lines[0].endsWith(
        QStringLiteral(" - AppLogger initialisé avec succès. Fichier : ") + expectedPath));
    // Captures the level and the message; the time is checked for its shape alone, since its value
    // changes from run to run.
    const QRegularExpression form(
        QStringLiteral(R"(^\[LogLevel\.(info|warning|error)\] \d\d:\d\d:\d\d\.\d\d\d - (.*)$)"));
    const QStringList expected = { QStringLiteral("info|Settings saved successfully in file."),
        QStringLiteral("warning|attention"), QStringLiteral("error|échec") };
    for (int i = 0; i < expected.size(); ++i) {
        // Index i + 1 skips the line written by init. The two captures are joined with a bar, so
        // "warning" and "attention" compare as "warning|attention".
        const QRegularExpressionMatch m = form.match(lines[i + 1]);
        QVERIFY2(m.hasMatch(), qPrintable(lines[i + 1]));
        QCOMPARE(m.captured(1) + QLatin1Char('|') + m.captured(2), expected[i]);
    }
}

void TestAppLogger::messagesBeforeInitStayOffTheFile()
{
    TempUserFolders folders;
    AppLogger::info(QStringLiteral("too early"));
    AppLogger::init();
    AppLogger::info(QStringLiteral("in time"));
    const QString text = fileLines().join(QLatin1Char('\n'));
    // A message logged before init must not be kept and written to the file later.
    QVERIFY(!text.contains(QStringLiteral("too early")));
    QVERIFY(text.contains(QStringLiteral("in time")));
}

void TestAppLogger::multiLineMessageIsWrittenUnchanged()
{
    TempUserFolders folders;
    AppLogger::init();
    AppLogger::error(QStringLiteral("first\nsecond"));
    const QStringList lines = fileLines();
    // The line break inside the message splits it over two file lines: the prefix stands before
    // "first", and "second" has none.
    QVERIFY(lines.at(lines.size() - 2).endsWith(QStringLiteral(" - first")));
    QCOMPARE(lines.last(), QStringLiteral("second"));
}

void TestAppLogger::secondRunOfTheDayAppends()
{
    TempUserFolders folders;
    AppLogger::init();
    AppLogger::info(QStringLiteral("run one"));
    AppLogger::resetForTests(); // as if the program ended and started again the same day
    AppLogger::init();
    AppLogger::info(QStringLiteral("run two"));
    // The filter leaves out the line init writes, so the count covers the two messages alone, in
    // the order they were logged.
    const QStringList runs = fileLines().filter(QStringLiteral(" - run "));
    QCOMPARE(runs.size(), 2);
    QVERIFY(runs[0].endsWith(QStringLiteral("run one")));
    QVERIFY(runs[1].endsWith(QStringLiteral("run two")));
}

void TestAppLogger::removedLogsFolderIsRecreated()
{
    TempUserFolders folders;
    AppLogger::init();
    AppLogger::resetForTests();
    // Removes the parent of the logs folder too, so init has to create the whole path again. The
    // reset before it ends the first run, and the removal falls between two runs.
    QDir(folders.documentsFolder() + QStringLiteral("/AumiraOne")).removeRecursively();
    AppLogger::init();
    AppLogger::info(QStringLiteral("after removal"));
    QVERIFY(fileLines().join(QLatin1Char('\n')).contains(QStringLiteral("after removal")));
}

namespace {
// An empty path stands for a platform that reports no documents folder.
class NoDocuments : public TempUserFolders
{
public:
    QString documentsFolder() const override { return {}; }
};
} // namespace

void TestAppLogger::missingDocumentsFolderLeavesConsoleOnly()
{
    NoDocuments folders;
    AppLogger::init();
    AppLogger::error(QStringLiteral("still logged to the console"));
    QCOMPARE(AppLogger::logFilePath(), QString());
    // Looks at files directly under the temporary root, where a log written without a proper
    // folder could end up.
    QVERIFY(QDir(folders.root()).entryList(QDir::Files).isEmpty());
}

// A log that would outgrow its bound takes the lines that fit and one line saying it is full, in
// the usual form; nothing more reaches the file in that run, and the day's next run stays
// within the same bound.
void TestAppLogger::fileStopsAtItsBoundAndSaysSo()
{
    TempUserFolders folders;
    AppLogger::init();
    const QString block(1024 * 1024, u'x');
    // Logs more than the bound in message text alone. With the 16 MiB named in the notice, that is
    // 17 blocks of 1 MiB; 16 of them already fill the bound without their 31-character prefixes,
    // so at most 15 can be written whole.
    for (qint64 logged = 0; logged <= AppLogger::maxFileBytes; logged += block.size())
        AppLogger::info(block);
    AppLogger::info(QStringLiteral("after the bound"));
    QStringList lines = fileLines();
    QVERIFY(QFileInfo(AppLogger::logFilePath()).size() <= AppLogger::maxFileBytes);
    // The size check covers the notice as well: the line that says the log is full must itself fit
    // within the bound.
    QVERIFY2(QRegularExpression(QStringLiteral(R"(^\[LogLevel\.warning\] \d\d:\d\d:\d\d\.\d\d\d - )"
                                               "Fichier de log plein \\(16 Mio\\) : les lignes "
                                               "suivantes ne sont écrites que sur la console$"))
                 .match(lines.last())
                 .hasMatch(),
        qPrintable(lines.last().left(200)));
    // Several messages come after the log is full, yet the notice is written once.
    QCOMPARE(lines.filter(QStringLiteral("Fichier de log plein")).size(), 1);
    // Every line before it is whole.
    for (qsizetype i = 1; i + 1 < lines.size(); ++i)
        QCOMPARE(lines.at(i).size(),
            QStringLiteral("[LogLevel.info] 00:00:00.000 - ").size() + block.size());

    // The day's next run has the room that is left, and no more.
    AppLogger::resetForTests();
    AppLogger::init();
    // The first run already turned a block away for want of room, so these two meet the bound
    // again.
    AppLogger::info(block);
    AppLogger::info(block);
    lines = fileLines();
    QVERIFY(lines.last().contains(QStringLiteral("Fichier de log plein")));
    QVERIFY(QFileInfo(AppLogger::logFilePath()).size() <= AppLogger::maxFileBytes);
}

AUMIRA_TEST(TestAppLogger)
#include "tst_app_logger.moc"
