#pragma once

#include <QColor>
#include <QPixmap>

// The few line icons of the login window, drawn rather than loaded so that they need no icon
// font: a notification bell, a check in a filled circle, a sun (the light look) and a moon (the
// dark look).
enum class PaintedIcon { notification, checkCircle, lightMode, darkMode };

// `icon` in `color`, `size` pixels square, sharp on the screen's pixel ratio.
QPixmap paintedIcon(PaintedIcon icon, const QColor& color, int size);
