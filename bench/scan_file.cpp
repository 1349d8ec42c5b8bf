// The core's scan over a file already in memory, in MB/s: the figure that the
// quandora command's extract is measured against.
//
//   quandora_scan_file FILE [RUNS] [--words | --reader]
//
// Prints the median of RUNS scans (default 5) and the number of phrases.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "quandora/quandora.hpp"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: quandora_scan_file FILE [RUNS] [--words | --reader]\n");
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    if (!file) {
        std::fprintf(stderr, "quandora_scan_file: cannot read %s\n", argv[1]);
        return 2;
    }
    const std::string text = contents.str();
    const int runs = argc > 2 && argv[2][0] != '-' ? std::atoi(argv[2]) : 5;
    const std::string_view last = argv[argc - 1];
    const quandora::ScanMode mode = last == "--words"    ? quandora::ScanMode::WholeWords
                                    : last == "--reader" ? quandora::ScanMode::Reader
                                                         : quandora::ScanMode::Anywhere;

    std::vector<double> seconds;
    std::size_t phrases = 0;
    for (int i = 0; i < std::max(runs, 1); ++i) {
        const auto start = std::chrono::steady_clock::now();
        phrases = quandora::scan(text, quandora::Locale::PtBr, {.mode = mode}).size();
        seconds.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(seconds.begin(), seconds.end());
    const double median = seconds[seconds.size() / 2];
    std::printf("%.1f MB/s median of %zu, %zu phrases\n", text.size() / median / 1e6,
                seconds.size(), phrases);
}
