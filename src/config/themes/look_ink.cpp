/*
 * Works colours out of a palette's current colour group, either at once or through closures that
 * wait for a palette. The closures capture only their percentage or colour, by value, so a kept
 * one follows whatever palette each call passes.
 */
#include "config/themes/look_ink.h"

#include "data/models/readable_ink.h"

#include <QPalette>

namespace LookInk {

QColor faint(const QPalette& palette, int percent)
{
    QColor ink = palette.color(QPalette::Text);
    // Replaces any alpha the text colour had: 10 gives 0.1.
    ink.setAlphaF(float(percent) / 100.0F);
    return ink;
}

QColor shade(const QPalette& palette, int percent)
{
    return ReadableInk::blended(
        palette.color(QPalette::Window), palette.color(QPalette::Text), percent / 100.0);
}

QColor dim(const QPalette& palette, int percent)
{
    return ReadableInk::faded(
        palette.color(QPalette::Window), palette.color(QPalette::Text), percent / 100.0);
}

QColor readable(const QPalette& palette, const QColor& colour)
{
    return ReadableInk::toward(palette.color(QPalette::Window), colour);
}

Ink text()
{
    return [](const QPalette& palette) { return palette.color(QPalette::Text); };
}

Ink buttonText()
{
    return [](const QPalette& palette) { return palette.color(QPalette::ButtonText); };
}

Ink dimmed(int percent)
{
    // The floor on contrast is worked out per call, against that palette's window.
    return [percent](const QPalette& palette) { return dim(palette, percent); };
}

Ink readableOf(const QColor& colour)
{
    return [colour](const QPalette& palette) { return readable(palette, colour); };
}

} // namespace LookInk
