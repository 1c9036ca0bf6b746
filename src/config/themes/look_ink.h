#pragma once

#include <QColor>

#include <functional>

class QPalette;

// The inks of the program's panels taken from the palette they are drawn with, so that one
// widget reads the same in the dark look (light inks on dark panels) and in the light look (dark
// inks on light panels): the look's text ink at a share of its strength, or an accent colour made
// to read.
namespace LookInk {

// A colour worked out from the palette a widget is drawn with.
using Ink = std::function<QColor(const QPalette&)>;

// The palette's text colour at `percent` % opacity: card fills, borders and rules, which are
// drawn over the panel and need not read as text.
QColor faint(const QPalette& palette, int percent);
// The palette's text colour laid at `percent` % over its window, as one opaque colour: a shade
// of the panel (a bar, a track) that stands apart from it.
QColor shade(const QPalette& palette, int percent);
// The palette's text colour faded to `percent` % over its window, and no further than reads at
// 4.5:1 there: secondary texts, captions and their icons.
QColor dim(const QPalette& palette, int percent);
// `colour` where it reads at 4.5:1 on the palette's window, else moved toward black or white
// just far enough: a status in green or red, a link in blue.
QColor readable(const QPalette& palette, const QColor& colour);

// The palette's text colour, as texts on the window are drawn.
Ink text();
// The palette's button text, as the button draws its label: for the button's icon.
Ink buttonText();
// dim() at `percent` %.
Ink dimmed(int percent);
// readable() of `colour`.
Ink readableOf(const QColor& colour);

} // namespace LookInk
