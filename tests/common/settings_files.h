#pragma once

#include "temp_folders.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

// The settings file of the temporary user folders, and plain file access for fixtures.
inline QString settingsPath(const TempUserFolders& folders)
{
    return QDir(folders.documentsFolder()).filePath(QStringLiteral("AumiraOne/properties.json"));
}

// Writes `bytes` to `path`, creating its folder; false when it cannot be written.
inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The bytes of `path`; empty when there is no such file.
inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
