#include "utils/export_file_name.h"

namespace {
bool isForbidden(QChar c)
{
    static const QString forbidden = QStringLiteral("/\\<>:\"|?*");
    return forbidden.contains(c) || c.category() == QChar::Other_Control;
}

// The marks and embeddings that reorder how a name is shown: with them a name can show an
// extension it does not have.
bool isDirectionFormat(QChar c)
{
    const char16_t code = c.unicode();
    return (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069)
        || code == 0x200E || code == 0x200F || code == 0x061C;
}
} // namespace

QString safeExportFileName(const QString& fileName)
{
    QString name;
    name.reserve(fileName.size());
    for (const QChar c : fileName) {
        if (!isDirectionFormat(c))
            name.append(isForbidden(c) ? QLatin1Char('_') : c);
    }
    name.replace(QStringLiteral(".."), QStringLiteral("_"));
    qsizetype end = name.size();
    while (
        end > 0 && (name.at(end - 1) == QLatin1Char('.') || name.at(end - 1) == QLatin1Char(' ')))
        --end;
    name.truncate(end);
    return name.isEmpty() ? QStringLiteral("_") : name;
}
