#pragma once

class QWidget;

// Gives `root` and every widget under it that has no palette of its own the dark look of the
// record views (the window's highlight colour is kept). The window's style sheet keeps palettes
// from passing down to children by themselves, so a view calls this once it is built, and again
// for the widgets it adds later.
void applyRecordLook(QWidget* root);
