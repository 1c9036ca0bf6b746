#pragma once

#include <QMetaType>
#include <QString>

// The kind of an open tab, which decides the view shown for it. `home` is taken by no tab: the
// tab strip would give it a dashboard icon and the content area a progress indicator.
enum class TabType { home, agenda, configuration, administration, client, product, company };
Q_DECLARE_METATYPE(TabType)

// "TabType." followed by the value's name.
QString tabTypeText(TabType type);
