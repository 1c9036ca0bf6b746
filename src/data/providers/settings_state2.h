#pragma once

#include "data/models/app_settings.h"
#include "data/models/server_setting.h"

#include <optional>

// The settings holder's value: the settings in force and, once known, the signed-in user's
// server settings record (resource "properties").
class SettingsState2
{
public:
    AppSettings appSettings;
    std::optional<ServerSetting> serverSetting;
};
