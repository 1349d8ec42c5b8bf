// Arbitrary bytes (valid UTF-8 or not) through parse, scan, extract_all and
// report. The scanner is compared with the plain loop it must be equal to:
// at every character position the five rules tried in order, directly, with
// none of the grammar entry's shortcuts. Word mode is compared with a plain
// loop of its own in the same way.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "fuzz_support.hpp"
#include "locales/pt_br.hpp"
#include "quandora/parse.hpp"
#include "quandora/report.hpp"
#include "report_check.hpp"
#include "words.hpp"

namespace {

using namespace quandora;
namespace pt_br = quandora::locales::pt_br;

struct Attempt {
    std::optional<HumanDateExpr> expr;
    std::size_t pos;  // after the phrase, or where the last rule stopped
};

// Every failure of this grammar is recoverable and carries nothing.
template <class T>
bool is_plain_failure(const Reply<T>& reply) {
    return reply.failure().recoverable && reply.failure().value.empty();
}

// The grammar entry written out as the ordered choice of its five rules.
Attempt read_directly(std::string_view text, std::size_t start) {
    Input in{text, start};
    if (auto r = pt_br::relative_day(in)) return {RelativeDay{*r}, in.pos};
    else FUZZ_CHECK(is_plain_failure(r));

    in.pos = start;
    if (auto r = pt_br::in_n_days(in)) return {InNDays{*r}, in.pos};
    else FUZZ_CHECK(is_plain_failure(r));

    in.pos = start;
    if (auto r = pt_br::ordinal_weekday_of_month(in)) return {*r, in.pos};
    else FUZZ_CHECK(is_plain_failure(r));

    in.pos = start;
    if (auto r = pt_br::this_week_weekday(in)) return {ThisWeekWeekday{*r}, in.pos};
    else FUZZ_CHECK(is_plain_failure(r));

    in.pos = start;
    if (auto r = pt_br::next_week_weekday(in)) return {NextWeekWeekday{*r}, in.pos};
    else FUZZ_CHECK(is_plain_failure(r));
    return {std::nullopt, in.pos};
}

// The grammar object must agree with the plain choice, position included.
void check_entry_agrees(std::string_view text, std::size_t start, const Attempt& expected) {
    const pt_br::HumanDateParserBrazillianPortugueseParser grammar;
    Input in{text, start};
    const Reply<HumanDateExpr> reply = grammar.read(in);
    FUZZ_CHECK(reply.ok() == expected.expr.has_value());
    if (reply) FUZZ_CHECK(*reply == *expected.expr);
    else FUZZ_CHECK(is_plain_failure(reply));
    FUZZ_CHECK(in.pos == expected.pos);
}

// The scanner as a plain loop: a phrase is recorded and the scan goes on after
// it; a failure steps one whole character (one byte where not well formed).
std::vector<PhraseMatch> scan_directly(std::string_view text) {
    std::vector<PhraseMatch> found;
    std::size_t pos = 0;
    for (;;) {
        const Attempt attempt = read_directly(text, pos);
        check_entry_agrees(text, pos, attempt);
        if (attempt.expr) {
            FUZZ_CHECK(attempt.pos > pos && attempt.pos <= text.size());
            found.push_back(PhraseMatch{*attempt.expr, pos, attempt.pos});
            pos = attempt.pos;
            continue;
        }
        if (pos >= text.size()) return found;
        pos += fuzz::character_step(text, pos);
    }
}

// Word mode as a plain loop over the scanner's steps, each character read by
// the fuzzer's own decoder: the rules are tried where a word character follows
// a character that is not one, and a phrase is kept unless both its last
// character and the one after it are word characters.
std::vector<PhraseMatch> word_scan_directly(std::string_view text) {
    struct Step {
        std::size_t pos;
        bool word;
    };
    std::vector<Step> steps;
    for (std::size_t pos = 0; pos < text.size(); pos += fuzz::character_step(text, pos))
        steps.push_back({pos, words::is_word_character(fuzz::code_point_at(text, pos))});
    const auto step_at = [&](std::size_t pos) {
        return std::lower_bound(steps.begin(), steps.end(), pos,
                                [](const Step& s, std::size_t p) { return s.pos < p; });
    };

    std::vector<PhraseMatch> found;
    bool previous_word = false;
    for (auto step = steps.begin(); step != steps.end();) {
        if (step->word && !previous_word) {
            const Attempt attempt = read_directly(text, step->pos);
            if (attempt.expr) {
                const auto after = step_at(attempt.pos);
                // A phrase is well-formed text, so it ends where a step does.
                FUZZ_CHECK(after == steps.end() || after->pos == attempt.pos);
                const bool last_word = std::prev(after)->word;
                if (!(last_word && after != steps.end() && after->word)) {
                    found.push_back(PhraseMatch{*attempt.expr, step->pos, attempt.pos});
                    previous_word = last_word;
                    step = after;
                    continue;
                }
            }
        }
        previous_word = step->word;
        ++step;
    }
    return found;
}

void check_parse(std::string_view text, bool valid) {
    const ParseResult result = parse(text, Locale::PtBr);
    const Attempt at_start = read_directly(text, 0);

    if (at_start.expr && at_start.pos == text.size()) {
        FUZZ_CHECK(std::holds_alternative<HumanDateExpr>(result));
        FUZZ_CHECK(std::get<HumanDateExpr>(result) == *at_start.expr);
        return;
    }

    // A failure of the grammar stops where its last rule stopped; a phrase
    // with text after it fails at the end of the phrase.
    FUZZ_CHECK(std::holds_alternative<DateParseError>(result));
    const DateParseError& error = std::get<DateParseError>(result);
    FUZZ_CHECK(error.input_text == text);
    FUZZ_CHECK(error.failure_offset == at_start.pos);
    FUZZ_CHECK(error.failure_offset <= text.size());
    FUZZ_CHECK(error.detail.empty());
    if (valid) FUZZ_CHECK(fuzz::is_character_boundary(text, error.failure_offset));
    // No rule reads a line feed, so a failure never lies past the first one.
    FUZZ_CHECK(error.failure_offset <= text.find('\n'));

    const std::string shown = report(error);
    FUZZ_CHECK(shown == report(error));
    FUZZ_CHECK(fuzz::is_valid_utf8(shown));
    const std::string_view detail = fuzz::check_report_layout(shown, text, error.failure_offset);
    FUZZ_CHECK(detail.empty());  // so the report ends with "^\n"
    if (text.find('\n') != std::string_view::npos)
        FUZZ_CHECK(shown.rfind("parse error at line 1, column ", 0) == 0);
}

std::vector<PhraseMatch> check_scan(std::string_view text) {
    std::vector<PhraseMatch> found = scan(text, Locale::PtBr);
    FUZZ_CHECK(found == scan_directly(text));

    std::size_t previous_end = 0;
    for (const PhraseMatch& match : found) {
        FUZZ_CHECK(previous_end <= match.start && match.start < match.end);
        FUZZ_CHECK(match.end <= text.size());
        previous_end = match.end;
        // The grammar looks neither behind nor past a phrase, so its text
        // alone parses to the same expression.
        const ParseResult alone = parse(text.substr(match.start, match.end - match.start), Locale::PtBr);
        FUZZ_CHECK(std::holds_alternative<HumanDateExpr>(alone));
        FUZZ_CHECK(std::get<HumanDateExpr>(alone) == match.expr);
    }

    const std::vector<HumanDateExpr> extracted = extract_all(text, Locale::PtBr);
    FUZZ_CHECK(extracted.size() == found.size());
    for (std::size_t i = 0; i < found.size(); ++i) FUZZ_CHECK(extracted[i] == found[i].expr);
    return found;
}

// The entry points that take options: by default they stream what scan
// gives; in word mode they agree with the plain word loop.
void check_scan_options(std::string_view text, const std::vector<PhraseMatch>& found) {
    std::vector<PhraseMatch> streamed;
    for_each_phrase(text, Locale::PtBr, [&](const PhraseMatch& match) {
        streamed.push_back(match);
        return true;
    });
    FUZZ_CHECK(streamed == found);

    const ScanOptions whole_words{.whole_words = true};
    const std::vector<PhraseMatch> words = scan(text, Locale::PtBr, whole_words);
    FUZZ_CHECK(words == word_scan_directly(text));
    const std::vector<HumanDateExpr> extracted = extract_all(text, Locale::PtBr, whole_words);
    FUZZ_CHECK(extracted.size() == words.size());
    for (std::size_t i = 0; i < words.size(); ++i) FUZZ_CHECK(extracted[i] == words[i].expr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const bool valid = fuzz::is_valid_utf8(text);
    check_parse(text, valid);
    check_scan_options(text, check_scan(text));
    return 0;
}
