#pragma once

#include <QString>

// `text` as a tooltip that shows it as it is written: a text that Qt would take for rich text
// (a name such as "<img src=…>Sophie") is escaped, so that no markup in it is drawn or loaded.
QString plainToolTip(const QString& text);
