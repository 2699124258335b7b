#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

namespace vrn::bench {

// How long pieces of a benchmark's work took on the clock, in seconds. The median leaves out the
// pieces that other work on the machine made slow; timing two kinds of work in turns lets that
// work fall on both.
class ClockTimes {
public:
    template <class Work>
    void Time(Work&& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        seconds_.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    double Median() const {
        if (seconds_.empty()) {
            return 0;
        }
        std::vector<double> sorted = seconds_;
        const auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2);
        std::nth_element(sorted.begin(), middle, sorted.end());
        return *middle;
    }

private:
    std::vector<double> seconds_;
};

}  // namespace vrn::bench
