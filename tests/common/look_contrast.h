#pragma once

#include <QStringList>

class QWidget;

// How well what a screen shows reads in the look it is drawn in, measured on the screen as it is
// drawn: every field's text stands out at 4.5:1 from the field's face, and every icon at 3:1 from
// what lies under it.
namespace LookContrast {

// The least contrast a field's text must have with its face.
constexpr double textContrast = 4.5;
// The least contrast an icon must have with what lies under it.
constexpr double iconContrast = 3.0;
// The least contrast a label's text must show, as drawn, on what lies under it: anti-aliased
// glyphs seldom reach their full ink, and 3:1 tells a text that reads from one that vanishes.
constexpr double labelContrast = 3.0;

// The fields (line edits, spin boxes, combo boxes, text boxes), labels and icons (of buttons and
// of small picture labels) shown under `root` whose contrast falls short, each with its colours.
// Disabled controls are left out: their faded look is meant.
QStringList faults(QWidget* root);

} // namespace LookContrast
