#pragma once

#include "utils/time_settings.h"

#include <QList>

class DayTemplate;

// The time window of one agenda build, shared by the ruler, the grids, the tiles and the period
// dialog: the grids' top edge stands for `startMinutes`, each slot of `granularity` minutes is
// `slotHeight` pixels high. Computed once per view build, never kept between builds.
struct AgendaWindow
{
    // Minutes since midnight.
    int startMinutes = 8 * 60;
    int endMinutes = 18 * 60;
    int granularity = 15;
    double slotHeight = 85.0;

    bool operator==(const AgendaWindow&) const = default;

    // The window of `settings`, with slots `periodHeight` pixels high when the granularity is
    // above 10 minutes, else 40 pixels.
    static AgendaWindow fromSettings(const TimeSettings& settings, double periodHeight);
    // The window of the given day templates (see Helper::calculateTimeSettings). Throws
    // FormatError when a template's hours cannot be read.
    static AgendaWindow forTemplates(const QList<DayTemplate>& templates, double periodHeight);

    double pixelsPerMinute() const;
    // The pixels from the grid's top edge down to `minutes` since midnight (negative above it).
    double yOf(int minutes) const;
    // The pixel height of `minutes`.
    double heightOf(double minutes) const;
    // The start, in minutes since midnight, that a drop `y` pixels below the grid's top edge
    // stands for: `y` kept within 0 and `gridHeight`, turned into whole minutes, then rounded to
    // the nearest multiple of the granularity (halves away from zero).
    int startAtY(double y, double gridHeight) const;
};
