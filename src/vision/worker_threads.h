#pragma once
// Scoped worker threads for the image code: `run_workers(count, body)` calls body(j)
// for j = 0 .. count-1, worker 0 on the calling thread and the others on threads of
// their own, and returns when every call has returned. Workers share nothing but what
// the body captures; each writes only to what it owns.

#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

namespace pentilay {

// How many workers the image search starts: the logical processors the system reports
// (on Windows the runtime reads them from GetSystemInfo), at most 16; 4 when unknown.
inline unsigned search_worker_count() {
    const unsigned processors = std::thread::hardware_concurrency();
    if (processors == 0) return 4;
    return std::min(processors, 16u);
}

template <typename Body> void run_workers(unsigned count, const Body& body) {
    std::vector<std::thread> threads;
    threads.reserve(count > 0 ? count - 1 : 0);
    for (unsigned j = 1; j < count; ++j) threads.emplace_back([&body, j] { body(j); });
    if (count > 0) body(0u);
    for (std::thread& thread : threads) thread.join();
}

// The half-open share [begin, end) of `total` items that worker j of `count` takes:
// blocks of ceil(total / count), so trailing workers may get nothing.
struct WorkShare {
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
};
inline WorkShare work_share(std::uint64_t total, unsigned count, unsigned j) {
    const std::uint64_t block = (total + count - 1) / count;
    const std::uint64_t begin = std::min<std::uint64_t>(total, std::uint64_t{j} * block);
    const std::uint64_t end = std::min<std::uint64_t>(total, begin + block);
    return {begin, end};
}

} // namespace pentilay
