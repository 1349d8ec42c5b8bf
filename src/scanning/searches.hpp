// Which marker the scan uses: every one this processor can run, chosen at
// run time, the fastest first.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "markers.hpp"
#include "prefix_set.hpp"
#include "start_finder.hpp"

namespace quandora::scanning {

// Every search for the members of Set that runs on this machine, the fastest
// first: the portable one, which is exact, is always last. What the processor
// offers does not change while the process runs, so the list is made once.
template <const PrefixSet& Set>
std::span<const StartSearch> start_searches() {
    static const std::vector<StartSearch> searches = [] {
        std::vector<StartSearch> available;
#if defined(QUANDORA_HAVE_AVX2_SEARCH)
        // The short form stays AVX2's: at the end of a text, 16 positions
        // at a time overlap less than 64 would.
        if (cpu_has_avx512bw()) available.push_back({"avx512", mark_avx512<Set>, mark_avx2_short<Set>});
        if (cpu_has_avx2()) available.push_back({"avx2", mark_avx2<Set>, mark_avx2_short<Set>});
#endif
#if defined(__SSE2__)
        available.push_back({"sse2", mark_sse2<Set>, mark_sse2_short<Set>});
#endif
        available.push_back({"portable", mark_portable<Set>, mark_portable_short<Set>});
        return available;
    }();
    return searches;
}

template <const PrefixSet& Set>
const StartSearch& fastest_search() {
    static const StartSearch& fastest = start_searches<Set>().front();
    return fastest;
}

// The first position at or after `pos` where a member of Set begins, or
// text.size(), found with `search` and a window of one block: one call marks
// 64 positions, so a search from anywhere costs about what it finds. For the
// tests and benchmarks that hold the searches to each other.
template <const PrefixSet& Set>
std::size_t find_start(const StartSearch& search, std::string_view text, std::size_t pos) {
    return StartFinder<Set>(text, search, 1).next(pos).pos;
}

}  // namespace quandora::scanning
