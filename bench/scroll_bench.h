#pragma once

// What the benchmarks of long lists share: a list scrolled to its end as the user does it, the
// scroll bar held at the bottom while a real event loop runs, and its floor, the same rows built
// into a plain column before it shows.

#include "screen_bench.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace ScrollBench {

struct Scrolled
{
    // From the first move of the bar to the window painted with the end of the list.
    double totalMs = 0;
    // The longest time between two turns of the event loop: the longest the program froze.
    double longestPauseMs = 0;
};

// Moves the bar of `area` to its end at each turn of a real event loop until `done` (every row
// built and on screen), then lays `window` out and paints it.
inline Scrolled scrollToEnd(QWidget* window, QScrollArea* area, const std::function<bool()>& done)
{
    Scrolled scrolled;
    QEventLoop loop;
    QTimer turn;
    turn.setInterval(0);
    QElapsedTimer total;
    QElapsedTimer sinceTurn;
    QObject::connect(&turn, &QTimer::timeout, &loop, [&] {
        scrolled.longestPauseMs
            = std::max(scrolled.longestPauseMs, double(sinceTurn.nsecsElapsed()) / 1e6);
        sinceTurn.restart();
        if (done()) {
            loop.quit();
            return;
        }
        QScrollBar* bar = area->verticalScrollBar();
        bar->setValue(bar->maximum());
    });
    total.start();
    sinceTurn.start();
    turn.start();
    loop.exec();
    turn.stop();
    ScreenBench::layOutAndPaint(window);
    scrolled.totalMs = double(total.nsecsElapsed()) / 1e6;
    return scrolled;
}

// The floor: `count` rows made by `make` in a plain column, filled before it shows in `area`,
// then scrolled to its end; answers the time from the first row made to the end painted.
inline double plainList(QWidget* window, QScrollArea* area, int count,
    const std::function<QWidget*(int index, QWidget* parent)>& make)
{
    QElapsedTimer timer;
    timer.start();
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    QWidget* last = nullptr;
    for (int index = 0; index < count; ++index)
        layout->addWidget(last = make(index, column));
    layout->addStretch();
    area->setWidget(column);
    scrollToEnd(window, area, [last] { return !last || last->isVisible(); });
    QScrollBar* bar = area->verticalScrollBar();
    bar->setValue(bar->maximum());
    ScreenBench::layOutAndPaint(window);
    return double(timer.nsecsElapsed()) / 1e6;
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// One line: the median time to the end, its floor, their ratio run by run, the longest pause.
inline void report(
    const char* label, const std::vector<Scrolled>& runs, const std::vector<double>& floor)
{
    std::vector<double> totals, pauses, ratios;
    for (std::size_t run = 0; run < runs.size(); ++run) {
        totals.push_back(runs[run].totalMs);
        pauses.push_back(runs[run].longestPauseMs);
        ratios.push_back(runs[run].totalMs / floor[run]);
    }
    std::printf("%-28s to the end %8.1f ms   plain list %8.1f ms   ratio %.2f   longest pause "
                "%6.1f ms (medians of %zu runs; worst pause %.1f ms)\n",
        label, median(totals), median(floor), median(ratios), median(pauses), runs.size(),
        *std::max_element(pauses.begin(), pauses.end()));
}

} // namespace ScrollBench
