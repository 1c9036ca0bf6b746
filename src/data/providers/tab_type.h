#pragma once

#include <QString>

// The kind of an open tab, which decides the view shown for it. `home` is taken by no tab: the
// tab strip would give it a dashboard icon and the content area a progress indicator.
enum class TabType { home, agenda, configuration, administration, client, product, company };

// "TabType." followed by the value's name.
QString tabTypeText(TabType type);
