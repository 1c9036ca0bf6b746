/*
 * Hands the bytes to the external pdftotext program through a temporary file and takes the text
 * from its standard output, blocking until it ends.
 */
#include "pdf_text.h"

#include "generous_waits.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

std::optional<QString> pdfTextOf(const QByteArray& bytes)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("read.pdf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return std::nullopt;
    // Closing flushes the buffered bytes, which the other process could otherwise miss.
    file.close();
    QProcess process;
    process.start(
        QStringLiteral("pdftotext"), { QStringLiteral("-layout"), path, QStringLiteral("-") });
    // This wait also fails when the program could not start.
    if (!process.waitForFinished(TestWaits::receiptMs)
        || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}
