// Parses a phrase, scans a text with spans (also in word mode) and resolves
// dates through the one public header; exits non-zero on any surprise.
#include <quandora/quandora.hpp>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Shared by check, which adds to it, and main, which turns it into the exit status.
int failures = 0;

// Reports a failed check to stderr and carries on, so one run shows each surprise. As it doesn't
// stop main, code that relies on an earlier check must guard itself.
void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "consumer: FAILED: %s\n", what);
        ++failures;
    }
}

// Gives "-" when the resolution holds something other than a CalendarDate, so a comparison with an
// expected date fails instead of reading through a null pointer.
std::string iso(const quandora::Resolution& resolution) {
    const auto* date = std::get_if<quandora::CalendarDate>(&resolution);
    if (!date) return "-";
    const quandora::YearMonthDay d = date->ymd();
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", d.year, d.month, d.day);
    return text;
}

}  // namespace

int main() {
    using namespace quandora;

    const std::optional<Locale> locale = locale_from_name("pt-BR");
    check(locale == Locale::PtBr, "locale_from_name(\"pt-BR\")");
    check(!locale_from_name("pt_BR"), "locale_from_name(\"pt_BR\") is unknown");
    // A Wednesday, the reference day for the dates below. The optional is dereferenced unchecked,
    // as the day exists.
    const CalendarDate now = *CalendarDate::from_ymd(2024, 5, 15);

    const ParseResult parsed = parse("próxima sexta", Locale::PtBr);
    const auto* expr = std::get_if<HumanDateExpr>(&parsed);
    check(expr && *expr == HumanDateExpr{NextWeekWeekday{DayOfWeek::Friday}}, "parse");
    // Friday of the next week, not the nearest Friday, 17 May. A failed parse leaves expr null,
    // and the && keeps it from being dereferenced.
    check(expr && iso(relative_to(*expr, now)) == "2024-05-24", "relative_to");

    const ParseResult failed = parse("próxima semana", Locale::PtBr);
    const auto* error = std::get_if<DateParseError>(&failed);
    check(error && report(*error) == "próxima semana\n         ^\n", "report");

    const std::string_view text = "Podemos falar amanhã ou daqui 15 dias? E quando?";
    const std::vector<PhraseMatch> found = scan(text, Locale::PtBr);
    // By default the "qua" inside "quando" is a Wednesday too.
    check(found.size() == 3, "scan finds three phrases");
    // check doesn't stop on a wrong count, so this keeps the indexing within the vector.
    if (found.size() == 3) {
        check(text.substr(found[0].start, found[0].end - found[0].start) == "amanhã", "span 1");
        check(text.substr(found[1].start, found[1].end - found[1].start) == "daqui 15 dias",
              "span 2");
        // 15 May plus 15 days is 30 May.
        check(iso(relative_to(found[1].expr, now)) == "2024-05-30", "date 2");
        check(found[2].expr == HumanDateExpr{ThisWeekWeekday{DayOfWeek::Wednesday}}, "phrase 3");
    }
    // "qua" begins a word in "quando", but the "n" after it continues that word, so the match is
    // dropped and two remain.
    const std::vector<PhraseMatch> words = scan(text, Locale::PtBr, {.mode = ScanMode::WholeWords});
    check(words.size() == 2, "word mode drops the phrase inside \"quando\"");

    std::size_t streamed = 0;
    // The callback returns true to go on: 1 < 2 continues, 2 < 2 stops. The text holds three
    // phrases, so a count of 2 proves the early stop.
    for_each_phrase(text, Locale::PtBr, [&](const PhraseMatch&) { return ++streamed < 2; });
    check(streamed == 2, "for_each_phrase stops when asked");
    check(extract_all(text, Locale::PtBr).size() == found.size(), "extract_all");

    check(version == std::to_string(QUANDORA_VERSION_MAJOR) + "." +
                         std::to_string(QUANDORA_VERSION_MINOR) + "." +
                         std::to_string(QUANDORA_VERSION_PATCH),
          "version parts");
#ifdef PACKAGE_VERSION
    check(version == PACKAGE_VERSION, "the header and the CMake package agree on the version");
#endif

    if (failures == 0) std::printf("consumer: quandora %s works\n", QUANDORA_VERSION_STRING);
    // The status is 1 however many checks failed, as a raw count could be cut to its low bits and
    // come out as 0.
    return failures == 0 ? 0 : 1;
}
