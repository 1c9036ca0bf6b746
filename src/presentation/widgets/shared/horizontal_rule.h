#pragma once

#include <QFrame>

// A new horizontal line that parts the sections of a form, a panel or a menu.
QFrame* horizontalRule(QWidget* parent = nullptr, QFrame::Shadow shadow = QFrame::Plain);
