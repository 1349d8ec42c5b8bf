// Throughput of the core: whole-input parses, scanning, resolution.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "locales/pt_br.hpp"
#include "quandora/quandora.hpp"
#include "scanning/scan_loop.hpp"

namespace {

using namespace quandora;

constexpr std::string_view phrases[] = {
    "hoje", "depois de amanhã", "daqui 15 dias", "em quatorze dias",
    "primeira segunda de março", "esta sexta-feira", "próxima sexta", "daqui 3 semanas",
};

// Ordinary Portuguese prose with a date phrase now and then; most positions
// start no phrase, which is the common case of scanning messages.
std::string prose(std::size_t bytes) {
    constexpr std::string_view paragraph =
        "Oi Ana, tudo bem? Recebi o relatório ontem e achei ótimo. Podemos conversar "
        "amanhã de manhã ou, se preferir, na próxima sexta depois do almoço. O prazo "
        "final é daqui 15 dias, então temos tempo. A reunião do conselho será na "
        "primeira segunda de março, como sempre. Abraços, João.\n";
    std::string text;
    text.reserve(bytes + paragraph.size());
    while (text.size() < bytes) text += paragraph;
    return text;
}

void BM_parse(benchmark::State& state) {
    const std::string_view phrase = phrases[state.range(0)];
    for (auto _ : state) benchmark::DoNotOptimize(parse(phrase, Locale::PtBr));
    state.SetLabel(std::string(phrase));
}
BENCHMARK(BM_parse)->DenseRange(0, std::size(phrases) - 1);

void BM_extract_all_prose(benchmark::State& state) {
    const std::string text = prose(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(extract_all(text, Locale::PtBr));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_extract_all_prose)->Arg(1 << 10)->Arg(1 << 20);

// ---- scanning real and hostile text ------------------------------------------

constexpr std::size_t ten_mb = 10 * 1000 * 1000;

std::string read_file(const char* path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

std::string repeated_to(std::string_view unit, std::size_t bytes) {
    std::string text;
    text.reserve(bytes + unit.size());
    while (text.size() < bytes) text += unit;
    return text;
}

// Brazilian-Portuguese prose from Debian's fortunes-br.
const std::string& fortunes() {
    static const std::string text = read_file("/usr/share/games/fortunes/brasil");
    return text;
}

// A second real text: the Foca GNU/Linux guide (Debian's focalinux-text),
// technical Brazilian Portuguese. It ships in ISO-8859-1; it is converted to
// UTF-8 here.
std::string latin1_to_utf8(std::string_view latin1) {
    std::string utf8;
    for (const char c : latin1) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            utf8 += c;
        } else {
            utf8 += static_cast<char>(0xC0 | (b >> 6));
            utf8 += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return utf8;
}

std::string read_gzip_file(const std::string& path) {
    std::string bytes;
    gzFile file = gzopen(path.c_str(), "rb");
    if (!file) return bytes;
    char buffer[1 << 16];
    for (int n; (n = gzread(file, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<std::size_t>(n));
    gzclose(file);
    return bytes;
}

const std::string& foca() {
    static const std::string text = [] {
        std::string latin1;
        for (const char* part : {"iniciante", "intermediario", "avancado"})
            latin1 += read_gzip_file(std::string("/usr/share/doc/focalinux/text/") + part + "/index.txt.gz");
        return latin1_to_utf8(latin1);
    }();
    return text;
}

void scan_text(benchmark::State& state, const std::string& text, ScanMode mode = ScanMode::Anywhere) {
    std::size_t phrases = 0;
    for (auto _ : state) {
        phrases = 0;
        for_each_phrase(text, Locale::PtBr, {.mode = mode}, [&](const PhraseMatch&) {
            ++phrases;
            return true;
        });
        benchmark::DoNotOptimize(phrases);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["phrases"] = static_cast<double>(phrases);
    state.counters["ns_per_phrase"] = benchmark::Counter(
        static_cast<double>(state.iterations() * phrases),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_scan_fortunes_10MB(benchmark::State& state) {
    if (fortunes().empty()) {
        state.SkipWithError("/usr/share/games/fortunes/brasil is absent (Debian package fortunes-br)");
        return;
    }
    static const std::string text = repeated_to(fortunes(), ten_mb);
    scan_text(state, text);
}
BENCHMARK(BM_scan_fortunes_10MB)->Unit(benchmark::kMillisecond);

// Word mode and reader mode side by side, on the fortunes and on phrases of
// every kind glued together (no byte there ends a piece of reader mode): what
// reading as a person does costs over finding whole words.
const std::string& glued_phrases_10MB() {
    static const std::string text = repeated_to(
        "hojeamanh\xC3\xA3" "depois de amanh\xC3\xA3" "daqui 3 diasem dez dia"
        "primeira segunda de mar\xC3\xA7o" "esta sexta-feirapr\xC3\xB3xima ter.",
        ten_mb);
    return text;
}

void BM_scan_by_mode(benchmark::State& state) {
    const bool glued = state.range(0) == 1;
    if (!glued && fortunes().empty()) {
        state.SkipWithError("/usr/share/games/fortunes/brasil is absent (Debian package fortunes-br)");
        return;
    }
    static const std::string fortunes_10MB = fortunes().empty() ? std::string() : repeated_to(fortunes(), ten_mb);
    const ScanMode mode = state.range(1) == 1 ? ScanMode::Reader : ScanMode::WholeWords;
    state.SetLabel(std::string(glued ? "glued phrases" : "fortunes") + (mode == ScanMode::Reader ? ", reader" : ", words"));
    scan_text(state, glued ? glued_phrases_10MB() : fortunes_10MB, mode);
}
BENCHMARK(BM_scan_by_mode)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_extract_all_fortunes_10MB(benchmark::State& state) {
    if (fortunes().empty()) {
        state.SkipWithError("/usr/share/games/fortunes/brasil is absent (Debian package fortunes-br)");
        return;
    }
    static const std::string text = repeated_to(fortunes(), ten_mb);
    for (auto _ : state) benchmark::DoNotOptimize(extract_all(text, Locale::PtBr));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_extract_all_fortunes_10MB)->Unit(benchmark::kMillisecond);

// The floor that the scan is measured against: glibc's memchr looking for a
// byte that the same 10 MB do not hold, so that it reads all of them at the
// speed of memory and vector loads. Compare its bytes per second with
// BM_extract_all_fortunes_10MB's.
void BM_memchr_floor_fortunes_10MB(benchmark::State& state) {
    if (fortunes().empty()) {
        state.SkipWithError("/usr/share/games/fortunes/brasil is absent (Debian package fortunes-br)");
        return;
    }
    static const std::string text = repeated_to(fortunes(), ten_mb);
    static const unsigned char absent = [] {
        bool held[256] = {};
        for (const char c : text) held[static_cast<unsigned char>(c)] = true;
        unsigned b = 1;
        while (held[b]) ++b;  // a text of all 255 other byte values would need another floor
        return static_cast<unsigned char>(b);
    }();
    for (auto _ : state) benchmark::DoNotOptimize(std::memchr(text.data(), absent, text.size()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_memchr_floor_fortunes_10MB)->Unit(benchmark::kMillisecond);

void BM_scan_foca_guide(benchmark::State& state) {
    if (foca().empty()) {
        state.SkipWithError("/usr/share/doc/focalinux/text is absent (Debian package focalinux-text)");
        return;
    }
    scan_text(state, foca());
}
BENCHMARK(BM_scan_foca_guide)->Unit(benchmark::kMillisecond);

constexpr const scanning::PrefixSet& starts = locales::pt_br::Entry::prefixes;

// The search that the benchmark's argument numbers among those the machine
// can run, the fastest first, named in the benchmark's label; none, and the
// benchmark skipped, where there is no such search or no fortunes text.
const scanning::StartSearch* numbered_search(benchmark::State& state) {
    const auto searches = scanning::start_searches<starts>();
    const auto index = static_cast<std::size_t>(state.range(0));
    if (fortunes().empty() || index >= searches.size()) {
        state.SkipWithError("no such search here, or no fortunes text");
        return nullptr;
    }
    state.SetLabel(searches[index].name);
    return &searches[index];
}

// The same scan with each search of phrase beginnings the machine can run.
void BM_scan_fortunes_by_search(benchmark::State& state) {
    const scanning::StartSearch* search = numbered_search(state);
    if (search == nullptr) return;
    static const std::string text = repeated_to(fortunes(), ten_mb);
    for (auto _ : state) {
        std::size_t phrases = 0;
        scanning::scan_with<locales::pt_br::Language>(text, ScanMode::Anywhere, *search,
                                                   scanning::StartFinder<starts>::max_window_blocks,
                                                   [&](const PhraseMatch&) {
            ++phrases;
            return true;
        });
        benchmark::DoNotOptimize(phrases);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_scan_fortunes_by_search)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// Each search's marking alone over the same 10 MB, a window of blocks at a
// time as the scan marks them, with no mark tested: the least any scan that
// looks for phrase beginnings this way can take, between the scan and
// BM_memchr_floor_fortunes_10MB.
void BM_mark_fortunes_by_search(benchmark::State& state) {
    const scanning::StartSearch* search = numbered_search(state);
    if (search == nullptr) return;
    static const std::string text = repeated_to(fortunes(), ten_mb);
    constexpr std::size_t window = scanning::StartFinder<starts>::max_window_blocks;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t blocks = (text.size() - scanning::PrefixSet::length + 1) / 64;
    std::vector<std::uint64_t> masks(window);
    for (auto _ : state) {
        std::uint64_t marked = 0;
        for (std::size_t b = 0; b < blocks; b += window) {
            const std::size_t count = std::min(window, blocks - b);
            search->mark(p + 64 * b, count, masks.data());
            marked += masks[0];
        }
        benchmark::DoNotOptimize(marked);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_mark_fortunes_by_search)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

struct Hostile {
    const char* name;
    std::string text;
};

const std::vector<Hostile>& hostile_texts() {
    static const std::vector<Hostile> texts = [] {
        constexpr std::size_t size = 4 * 1000 * 1000;
        std::vector<Hostile> t = {
            {"q repeated", repeated_to("q", size)},
            {"d repeated", repeated_to("d", size)},
            {"e repeated", repeated_to("e", size)},
            {"s repeated", repeated_to("s", size)},
            {"em and a blank repeated", repeated_to("em ", size)},
            {"daqui then blanks", "daqui" + repeated_to(" ", size) + "3 dias"},
            {"digit run", "em " + repeated_to("9", size) + " dias"},
            {"invalid UTF-8", repeated_to("\xFF\xC3\xE2\x82\xF0\x9F\x98\xED\xA0\x80\x80", size)},
            {"phrase-dense: qua repeated", repeated_to("qua", size)},
        };
        std::mt19937 random(1);
        std::string bytes(size, '\0');
        for (char& c : bytes) c = static_cast<char>(random());
        t.push_back({"random bytes", bytes});
        return t;
    }();
    return texts;
}

void BM_scan_hostile(benchmark::State& state) {
    const Hostile& hostile = hostile_texts()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(hostile.name);
    scan_text(state, hostile.text);
}
BENCHMARK(BM_scan_hostile)->DenseRange(0, 9)->Unit(benchmark::kMillisecond);

// One expression of each way of resolving: a day count that leaves the
// month, a weekday of next week, and an ordinal weekday of a month; against a
// reference held as a day count, and as civil parts.
template <class Reference>
void BM_relative_to(benchmark::State& state, Reference now) {
    const HumanDateExpr exprs[] = {
        InNDays{366}, NextWeekWeekday{DayOfWeek::Friday},
        OrdinalWeekdayOfMonth{4, DayOfWeek::Thursday, MonthOfYear::February},
    };
    for (auto _ : state)
        for (const HumanDateExpr& e : exprs) benchmark::DoNotOptimize(relative_to(e, now));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * std::size(exprs)));
}
BENCHMARK_CAPTURE(BM_relative_to, day_count, *CalendarDate::from_ymd(2024, 5, 15));
BENCHMARK_CAPTURE(BM_relative_to, civil_parts, YearMonthDay{2024, 5, 15});

}  // namespace
