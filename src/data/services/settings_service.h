#pragma once

#include "data/models/app_settings.h"

#include <QString>

#include <QCoro/QCoroTask>

// Reads and writes the settings file "properties.json" in the folder "AumiraOne" of the user's
// documents. Stateless.
class SettingsService
{
public:
    virtual ~SettingsService() = default;

    // The file's settings; never fails. A missing or empty file is created as "{}" and gives the
    // defaults. A file that cannot be read as settings gives the defaults and is left in place,
    // with a copy kept as "properties.json.corrupt" so the next save cannot lose it. A file with
    // one unreadable setting gives the others as read (AppSettings::resetKeys names it), and is
    // kept as that copy too.
    virtual QCoro::Task<AppSettings> loadSettings();
    // Rewrites the whole file with `settings.rawSettings`; throws AppException when the write
    // fails.
    virtual QCoro::Task<> saveLocalSettings(AppSettings settings);

    // The full path of "properties.json" in the folder "AumiraOne" of the user's documents; the
    // folder is created when missing. Throws AppException when the folder cannot be had.
    static QCoro::Task<QString> propertyFile();

private:
    // propertyFile(), logged.
    QCoro::Task<QString> _localFile();
};
