#pragma once

#include <QList>
#include <QPalette>

// Equal palettes handed back as one. Widgets built again and again each get a palette of their
// own, equal in every colour to the one before but with a cache key of its own; the style keys
// its cached pixmaps by that key, and Qt's pixmap cache keeps each key it ever saw. Drawn with
// the palette handed back here, equal palettes share one key and the cache stays bounded.
class SharedPalettes
{
public:
    static constexpr qsizetype capacity = 32;

    // The palette kept that equals `palette` in every colour (the newest one seen when none
    // does), in `palette`'s current colour group. Keeps the `capacity` most recently used.
    QPalette shared(const QPalette& palette);

private:
    QList<QPalette> m_palettes;
};
