// The pairing of a measured path with its floor in the benchmarks (header only: every
// bench/*.cpp is a program of its own). Main thread of the benchmark; times in nanoseconds.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace VZR::Bench {

// A path and its floor timed back to back in every iteration, in alternating order so neither
// always runs on the other's warm caches. The reported ratio is the median of the per-pair
// ratios (path time over floor time): load from other processes moves a few pairs, not the
// figure. Counters: ns_<path> and ns_<floor> (median per item) and, last, "ratio" and
// "ratio_min" (the least per-pair ratio).
class Pairing {
public:
    // Items (calls, bytes, frames...) one run of either side handles, for the per-item times.
    explicit Pairing(double itemsPerRun) : items(itemsPerRun) {}

    template <class Path, class Floor> void Run(Path&& path, Floor&& floor)
    {
        double pathNs = 0.0, floorNs = 0.0;
        if (pairs.size() % 2 == 0) {
            pathNs = Time(path);
            floorNs = Time(floor);
        } else {
            floorNs = Time(floor);
            pathNs = Time(path);
        }
        pairs.push_back({pathNs, floorNs});
    }

    // A pair the caller timed itself (another clock than the wall's, e.g. the thread's CPU
    // time); it runs the path first when PathFirst says so, to keep the alternating order.
    bool PathFirst() const { return pairs.size() % 2 == 0; }
    void Add(double pathNs, double floorNs) { pairs.push_back({pathNs, floorNs}); }

    void Report(benchmark::State& state, const std::string& pathName, const std::string& floorName) const
    {
        if (pairs.empty()) return;
        std::vector<double> path, floor, ratio;
        for (const Pair& p : pairs) {
            path.push_back(p.pathNs / items);
            floor.push_back(p.floorNs / items);
            ratio.push_back(p.floorNs > 0.0 ? p.pathNs / p.floorNs : 0.0);
        }
        state.counters["ns_" + pathName] = Median(path);
        state.counters["ns_" + floorName] = Median(floor);
        state.counters["pairs"] = static_cast<double>(pairs.size());
        state.counters["ratio"] = Median(ratio);
        state.counters["ratio_min"] = *std::min_element(ratio.begin(), ratio.end());
    }

    static double Median(std::vector<double> values)
    {
        if (values.empty()) return 0.0;
        const size_t middle = values.size() / 2;
        std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle), values.end());
        return values[middle];
    }

private:
    struct Pair {
        double pathNs, floorNs;
    };

    template <class F> static double Time(F& run)
    {
        const auto start = std::chrono::steady_clock::now();
        run();
        return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    }

    double items;
    std::vector<Pair> pairs;
};

}  // namespace VZR::Bench
