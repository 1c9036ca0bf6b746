#pragma once

class QWidget;

// Gives `root` and every widget under it the dark look of the record views (the window's
// highlight colour is kept), in the light look of the window too. The window's style sheet keeps
// palettes from passing down to children by themselves, so `root` keeps watching: a widget added
// under it later, at any depth, takes the look as soon as it is added, and every widget takes it
// again when the window's look changes. A widget's own colours stay; only the roles it does not
// set come from the record look.
void applyRecordLook(QWidget* root);
