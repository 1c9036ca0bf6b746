#pragma once

#include "data/providers/async_value.h"
#include "data/providers/settings_state2.h"

#include <QString>

#include <optional>

// The rules of the sidebars' state, as plain functions from the old value and the input to the
// new value.
namespace SidebarRules {

constexpr double rightSidebarMinWidth = 200.0;
constexpr double rightSidebarMaxWidth = 800.0;

// `width` kept within the two bounds and no wider than `room`, the widest that the window leaves
// the right sidebar; the lower bound wins over a room narrower than it.
double widthWithin(double width, double room = rightSidebarMaxWidth);
// The right sidebar's width after the pointer moved by `dx`: the sidebar sits on the right, so
// a movement to the left widens it. Kept within the two bounds and `room` (see widthWithin).
double resizedWidth(double width, double dx, double room = rightSidebarMaxWidth);

// What the right sidebar's collapsed flag is derived from: none while the settings load or
// failed to load; once loaded, the text of "searchViewOpen" (none when the key is absent).
using CollapseSource = std::optional<std::optional<QString>>;
CollapseSource collapseSource(const AsyncValue<SettingsState2>& settings);
// Collapsed unless the settings are loaded and "searchViewOpen" reads as true ("true" in any
// letter case).
bool collapsedFor(const CollapseSource& source);

} // namespace SidebarRules
