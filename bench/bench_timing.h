#pragma once

// Timing shared by the benchmarks. A measured side and its baseline run in turn (measured,
// baseline, measured, ...) so that a change in the machine's speed reaches both alike; each is
// given by its best and its median run. One line compares the bare JSON parse of a reply with its
// parse and reading into records.

#include "data/models/json.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// Parses JSON in its inline functions.
#include <nlohmann/json.hpp>

namespace BenchTiming {

constexpr int runs = 9;

// The best and the median of several runs, in seconds.
struct Figures
{
    double best = 0;
    double median = 0;
};

inline double secondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return took.count();
}

inline Figures figuresOf(std::vector<double> took)
{
    std::sort(took.begin(), took.end());
    return { took.front(), took[took.size() / 2] };
}

// `measured` and `baseline` timed in turn, `count` runs of each after one of each not counted.
struct Pair
{
    Figures measured;
    Figures baseline;
    // The median over the runs of measured / baseline, run by run.
    double ratio = 0;
};

inline Pair interleaved(
    const std::function<void()>& measured, const std::function<void()>& baseline, int count = runs)
{
    measured();
    baseline();
    std::vector<double> ours, theirs, ratios;
    for (int run = 0; run < count; ++run) {
        ours.push_back(secondsOf(measured));
        theirs.push_back(secondsOf(baseline));
        ratios.push_back(ours.back() / theirs.back());
    }
    return { figuresOf(ours), figuresOf(theirs), figuresOf(ratios).median };
}

// One timed work alone: its best and median over `count` runs after one not counted.
inline Figures alone(const std::function<void()>& work, int count = runs)
{
    work();
    std::vector<double> took;
    for (int run = 0; run < count; ++run)
        took.push_back(secondsOf(work));
    return figuresOf(took);
}

// Times the bare parse of `bytes` against `read` (which parses and reads, returning any number
// so that the work is kept), in turn, and prints both per row, best and median, with their ratio.
inline void compare(const char* label, const std::string& bytes, int rows,
    const std::function<std::size_t(const std::string&)>& read)
{
    std::size_t sink = 0;
    const Pair pair
        = interleaved([&] { sink += read(bytes); }, [&] { sink += Json::parse(bytes).size(); });
    const double perRow = 1e6 / rows;
    std::printf("%-9s %6.1f MB  parse %7.2f / %7.2f us/row   parse+read %7.2f / %7.2f us/row "
                "(min / median)   ratio %.2f  (%zu)\n",
        label, static_cast<double>(bytes.size()) / 1e6, pair.baseline.best * perRow,
        pair.baseline.median * perRow, pair.measured.best * perRow, pair.measured.median * perRow,
        pair.ratio, sink % 10);
}

} // namespace BenchTiming
