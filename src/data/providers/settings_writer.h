#pragma once

#include "data/models/ordered_text_map.h"

#include <functional>

// Writes changed settings through the settings synchronisation (file, then the user's server
// row) without being awaited. The container gives the holders that store a choice one of these.
using SettingsWriter = std::function<void(const OrderedTextMap& changes)>;
