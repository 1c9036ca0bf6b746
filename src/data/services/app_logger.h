#pragma once

#include "data/models/core_export.h"

#include <QString>
#include <QStringList>

enum class LogLevel { debug, info, warning, error };

// "LogLevel." followed by the level's name, as a log line shows it.
AUMIRA_CORE_EXPORT QString logLevelText(LogLevel level);

// The process-wide application log. Each accepted message becomes one line,
// "[LogLevel.info] HH:mm:ss.SSS - message", printed on the console and appended to the day's
// file "AumiraOne/logs/app_log_yyyy-MM-dd.txt" under the user's documents folder.
// Logging never blocks on the file and never throws.
// The file holds at most maxFileBytes, whatever loops: the first line that would take it past
// that (less room for one more line) is not written; one warning line in the same form then says
// that the file is full, and from there on the run's lines reach the console only. A later run of
// the same day writes into the room that is left, and says so again when it is full.
class AUMIRA_CORE_EXPORT AppLogger
{
public:
    // Far above a day of work (a few thousand lines of a few hundred bytes).
    static constexpr qint64 maxFileBytes = 16 * 1024 * 1024;

    // Sets the threshold to info and opens the day's file. Lines logged before stay console-only.
    static void init();

    static void info(const QString& message);
    static void warning(const QString& message);
    static void error(const QString& message);

    // Writes the lines still waiting for their append. Called by the event loop after each
    // logging burst and at exit; tests call it to read the file.
    static void flush();

    // The day's log file, or empty before a successful init.
    static QString logFilePath();

    // Forgets the file and restores the initial threshold, so a test can start afresh.
    static void resetForTests();

private:
    static void _log(LogLevel level, const QString& message);
    static void _writeToLogFile(const QString& line);
    static void _initializeLogFile();
};
