#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Where a small popup window (a picker) opens: just under the field that opened it, left edges
// aligned, or above the field when the screen has no room below, always kept on the screen.
namespace PopupPlacement {

// The top-left corner of a popup of `size` for a field occupying `field` (global coordinates)
// on a screen whose free area is `screen`.
QPoint nextTo(const QRect& field, const QSize& size, const QRect& screen);

// Sizes `popup` to its contents and moves it next to `field`, on the screen that shows `field`.
void place(QWidget* popup, const QWidget* field);

} // namespace PopupPlacement
