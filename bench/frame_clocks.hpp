// Where a frame's time goes on llvmpipe: the main thread runs our code, the GL calls, llvmpipe's vertex stage and
// triangle set-up; the process's other threads (llvmpipe's raster threads) shade the fragments. The wall clock
// adds the waits for a share of a loaded machine.
#pragma once

#include <benchmark/benchmark.h>
#include <time.h>

namespace korvella {

inline double cpu_seconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// Started before a benchmark's loop; `report` adds main_ms and raster_ms per iteration, and fps.
struct FrameClocks {
    double process_start = cpu_seconds(CLOCK_PROCESS_CPUTIME_ID);
    double thread_start = cpu_seconds(CLOCK_THREAD_CPUTIME_ID);

    void report(benchmark::State& state) const {
        const double main_thread = cpu_seconds(CLOCK_THREAD_CPUTIME_ID) - thread_start;
        const double raster_threads = cpu_seconds(CLOCK_PROCESS_CPUTIME_ID) - process_start - main_thread;
        const double frames = static_cast<double>(state.iterations());
        state.counters["main_ms"] = 1000.0 * main_thread / frames;
        state.counters["raster_ms"] = 1000.0 * raster_threads / frames;
        state.counters["frames/s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    }
};

}  // namespace korvella
