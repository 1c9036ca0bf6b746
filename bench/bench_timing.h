#pragma once

// Timing shared by the benchmarks: the best of several runs, and one line comparing the bare
// JSON parse of a reply with its parse and reading into records.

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

constexpr int runs = 5;

// The best of several runs, in seconds.
inline double bestOf(const std::function<void()>& work)
{
    double best = 1e30;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

// The median of `count` runs, in seconds.
inline double medianOf(const std::function<void()>& work, int count = 15)
{
    std::vector<double> took;
    for (int run = 0; run < count; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double> one = std::chrono::steady_clock::now() - start;
        took.push_back(one.count());
    }
    std::sort(took.begin(), took.end());
    return took[took.size() / 2];
}

// Times the bare parse of `bytes` against `read` (which parses and reads, returning any number
// so that the work is kept), and prints both per row with their ratio.
inline void compare(const char* label, const std::string& bytes, int rows,
    const std::function<std::size_t(const std::string&)>& read)
{
    std::size_t sink = 0;
    const double bare = bestOf([&] { sink += Json::parse(bytes).size(); });
    const double full = bestOf([&] { sink += read(bytes); });
    std::printf("%-9s %6.1f MB  parse %7.2f us/row   parse+read %7.2f us/row   ratio %.2f  (%zu)\n",
        label, static_cast<double>(bytes.size()) / 1e6, bare * 1e6 / rows, full * 1e6 / rows,
        full / bare, sink % 10);
}

} // namespace BenchTiming
