/*
 * Reads the log back from its file on disk, resetting the logger before opening it and again at
 * the end.
 */
#include "log_capture.h"

#include "data/services/app_logger.h"

#include <QFile>

LogCapture::LogCapture()
{
    AppLogger::resetForTests();
    AppLogger::init();
}

LogCapture::~LogCapture()
{
    AppLogger::resetForTests();
}

QStringList LogCapture::lines() const
{
    AppLogger::flush();
    QFile file(AppLogger::logFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Skipping empty parts drops the empty string after the last newline, which would count as a
    // line.
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

int LogCapture::count(const QString& text) const
{
    int n = 0;
    for (const QString& line : lines())
        n += line.contains(text) ? 1 : 0;
    return n;
}
