#pragma once

class QWidget;

// The width at which `window` lays out its content: its own width, or, while its layout is held
// still during an animated resize (the content laid out once at the size the window is heading
// for), that width.
int laidOutWidth(const QWidget* window);
