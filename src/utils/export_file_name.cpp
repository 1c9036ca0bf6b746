/*
 * Cleans a file name character by character, then replaces double dots and trims the end, so the
 * final check for an empty name sees the finished text.
 */
#include "utils/export_file_name.h"

#include "data/models/direction_marks.h"

namespace {
bool isForbidden(QChar c)
{
    static const QString forbidden = QStringLiteral("/\\<>:\"|?*");
    return forbidden.contains(c) || c.category() == QChar::Other_Control;
}

} // namespace

QString safeExportFileName(const QString& fileName)
{
    QString name;
    name.reserve(fileName.size());
    for (const QChar c : fileName) {
        if (!DirectionMarks::isMark(c))
            name.append(isForbidden(c) ? QLatin1Char('_') : c);
    }
    // Runs after the marks are gone, so dots that a mark kept apart are caught too; "..." becomes
    // "_." here and "_" after trimming.
    name.replace(QStringLiteral(".."), QStringLiteral("_"));
    qsizetype end = name.size();
    while (
        end > 0 && (name.at(end - 1) == QLatin1Char('.') || name.at(end - 1) == QLatin1Char(' ')))
        --end;
    name.truncate(end);
    return name.isEmpty() ? QStringLiteral("_") : name;
}
