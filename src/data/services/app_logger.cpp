#include "data/services/app_logger.h"

#include "data/platform/user_folders.h"
#include "data/services/owner_only.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTime>
#include <QTimer>

#include <cstdio>

namespace {
struct LoggerState
{
    LogLevel currentLevel = LogLevel::debug;
    QString filePath;
    bool initialised = false;
    QStringList pending;
    bool flushScheduled = false;
    // The file's size as this run knows it, and whether it has reached its bound.
    qint64 fileBytes = 0;
    bool full = false;
};

LoggerState& state()
{
    static LoggerState s;
    return s;
}

void printToConsole(const QString& line)
{
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
}

QString formatLine(LogLevel level, const QString& message)
{
    return QStringLiteral("[") + logLevelText(level) + QStringLiteral("] ")
        + QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz")) + QStringLiteral(" - ")
        + message;
}

// Room kept at the end of a file for the line that says it is full.
constexpr qint64 fullLineRoom = 256;

// Appends the lines that fit within the file's bound; at the first that does not, the line that
// says so, and the file takes no more.
void appendLines(LoggerState& s, const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        const QByteArray utf8 = line.toUtf8() + '\n';
        if (s.fileBytes + bytes.size() + utf8.size() + fullLineRoom > AppLogger::maxFileBytes) {
            const QString full = formatLine(LogLevel::warning,
                QStringLiteral("Fichier de log plein (%1 Mio) : les lignes suivantes ne sont "
                               "écrites que sur la console")
                    .arg(AppLogger::maxFileBytes / (1024 * 1024)));
            printToConsole(full);
            bytes += full.toUtf8() + '\n';
            s.full = true;
            break;
        }
        bytes += utf8;
    }
    QFile file(s.filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append, OwnerOnly::filePermissions))
        return;
    const qint64 written = file.write(bytes);
    file.flush();
    if (written > 0)
        s.fileBytes += written;
}
} // namespace

QString logLevelText(LogLevel level)
{
    switch (level) {
    case LogLevel::debug:
        return QStringLiteral("LogLevel.debug");
    case LogLevel::info:
        return QStringLiteral("LogLevel.info");
    case LogLevel::warning:
        return QStringLiteral("LogLevel.warning");
    case LogLevel::error:
        return QStringLiteral("LogLevel.error");
    }
    return {};
}

void AppLogger::init()
{
    state().currentLevel = LogLevel::info;
    _initializeLogFile();
    // Lines still queued when the program ends are written, not lost.
    static const bool hooked = [] {
        qAddPostRoutine(&AppLogger::flush);
        return true;
    }();
    Q_UNUSED(hooked);
}

void AppLogger::info(const QString& message)
{
    _log(LogLevel::info, message);
}

void AppLogger::warning(const QString& message)
{
    _log(LogLevel::warning, message);
}

void AppLogger::error(const QString& message)
{
    _log(LogLevel::error, message);
}

QString AppLogger::logFilePath()
{
    return state().initialised ? state().filePath : QString();
}

void AppLogger::resetForTests()
{
    flush();
    state() = LoggerState {};
}

void AppLogger::_log(LogLevel level, const QString& message)
{
    if (level < state().currentLevel)
        return;
    const QString line = formatLine(level, message);
    printToConsole(line);
    _writeToLogFile(line);
}

// Queues the line; the append itself runs on the next turn of the event loop so the caller
// never waits for the disk. Lines keep the order of the calls.
void AppLogger::_writeToLogFile(const QString& line)
{
    LoggerState& s = state();
    if (!s.initialised || s.filePath.isEmpty() || s.full)
        return;
    s.pending.append(line);
    if (s.flushScheduled)
        return;
    if (!QCoreApplication::instance()) {
        flush();
        return;
    }
    s.flushScheduled = true;
    QTimer::singleShot(0, QCoreApplication::instance(), &AppLogger::flush);
}

void AppLogger::flush()
{
    LoggerState& s = state();
    s.flushScheduled = false;
    if (s.pending.isEmpty())
        return;
    const QStringList lines = std::exchange(s.pending, {});
    if (s.initialised && !s.full)
        appendLines(s, lines);
}

void AppLogger::_initializeLogFile()
{
    LoggerState& s = state();
    if (s.initialised)
        return;
    info(QStringLiteral("AppLogger: Initialisation du logging sur fichier..."));
    const QString documents = UserFolders::current().documentsFolder();
    QString failure;
    if (documents.isEmpty()) {
        failure = QStringLiteral("dossier Documents introuvable");
    } else {
        const QString parent = QDir(documents).filePath(QStringLiteral("AumiraOne"));
        const QString folder = QDir(parent).filePath(QStringLiteral("logs"));
        if (!QDir(folder).exists())
            info(QStringLiteral("AppLogger: Création du répertoire de logs : ") + folder);
        if (!OwnerOnly::makeFolder(parent) || !OwnerOnly::makeFolder(folder))
            failure = QStringLiteral("impossible de créer le dossier ") + folder;
        const QString name = QStringLiteral("app_log_")
            + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".txt");
        const QString path = QDir(folder).filePath(name);
        // A day's file left by an earlier run is narrowed to its owner as well.
        if (failure.isEmpty() && !OwnerOnly::prepareFile(path))
            failure = QStringLiteral("impossible de protéger le fichier ") + path;
        if (failure.isEmpty()) {
            s.filePath = path;
            s.initialised = true;
            // An earlier run of the day may have filled part of it: this run has what is left.
            s.fileBytes = QFileInfo(path).size();
            info(QStringLiteral("AppLogger initialisé avec succès. Fichier : ") + s.filePath);
            return;
        }
    }
    info(QStringLiteral("AppLogger ERREUR INITIALISATION: ") + failure);
    printToConsole(QStringLiteral("Échec de l'initialisation du fichier de log : ") + failure);
}
