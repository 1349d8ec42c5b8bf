// Throughput of the core: whole-input parses, scanning, resolution.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "quandora/quandora.hpp"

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

void BM_relative_to(benchmark::State& state) {
    const HumanDateExpr exprs[] = {
        InNDays{366}, NextWeekWeekday{DayOfWeek::Friday},
        OrdinalWeekdayOfMonth{4, DayOfWeek::Thursday, MonthOfYear::February},
    };
    const CalendarDate now = *CalendarDate::from_ymd(2024, 5, 15);
    for (auto _ : state)
        for (const HumanDateExpr& e : exprs) benchmark::DoNotOptimize(relative_to(e, now));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * std::size(exprs)));
}
BENCHMARK(BM_relative_to);

}  // namespace
