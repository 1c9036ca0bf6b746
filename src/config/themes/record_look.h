#pragma once

#include <QPalette>

class QWidget;

// The palette of the record views in the look whose window palette is `window`: in the dark look,
// a darker panel than the window's (the window's highlight kept); in the light look, the window's
// own palette.
QPalette recordPalette(const QPalette& window);

// Gives `root` and every widget under it the record views' look (recordPalette() of the window's
// look), whichever look the window has. The window's style sheet keeps palettes from passing down
// to children by themselves, so `root` keeps watching: a widget added under it later, at any
// depth, takes the look as soon as it is added, and every widget takes it again, in the new look,
// when the window's look changes. A widget's own colours stay; only the roles it does not set
// come from the record look.
void applyRecordLook(QWidget* root);
