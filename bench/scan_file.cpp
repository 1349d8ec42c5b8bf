// The core's scan over a file already in memory, in MB/s: the figure that the
// quandora command's extract is measured against.
//
//   quandora_scan_file FILE [RUNS] [--all | --words | --reader]
//
// --all (the default) is ScanMode::Anywhere, the mode of `quandora extract
// --all`; --words and --reader are those of `--words` and of the command's
// default. Prints the median of RUNS scans (default 5) and the number of
// phrases.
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
        std::fprintf(stderr, "usage: quandora_scan_file FILE [RUNS] [--all | --words | --reader]\n");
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
    const std::string_view last = argc > 2 ? argv[argc - 1] : "";
    quandora::ScanMode mode = quandora::ScanMode::Anywhere;
    if (last == "--words") {
        mode = quandora::ScanMode::WholeWords;
    } else if (last == "--reader") {
        mode = quandora::ScanMode::Reader;
    } else if (last.starts_with('-') && last != "--all") {
        std::fprintf(stderr, "quandora_scan_file: unknown mode %s\n", argv[argc - 1]);
        return 2;
    }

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
