#pragma once

#include <QColor>

// Text ink that reads on a given background. Lives beside Helper::adaptiveTextColor
// (helper_colors.cpp), on the same measure of luminance.
namespace ReadableInk {
// The contrast ratio of two colours as WCAG 2.0 defines it, from 1 to 21 (alpha ignored).
double contrastRatio(const QColor& first, const QColor& second);
// `preferred` when it reads on `background` (a contrast of at least 4.5:1), else opaque black or
// white, whichever stands out more from the background's luminance.
QColor on(const QColor& background, const QColor& preferred);
// `ink` drawn at `opacity` (0 to 1) over `background`, as the opaque colour it gives there.
QColor blended(const QColor& background, const QColor& ink, double opacity);
// `ink` drawn at `opacity` over `background`, as the opaque colour it gives there; where that blend
// would not read (below 4.5:1), the faintest blend that does, up to opaque `ink`.
QColor faded(const QColor& background, const QColor& ink, double opacity);
// `preferred` when it reads on `background`; else `preferred` moved toward black or white (the one
// that stands out more) just far enough to read, so a coloured ink keeps its hue where it can.
QColor toward(const QColor& background, const QColor& preferred);
} // namespace ReadableInk
