// The grammar of locale "pt-BR".
//
// Every word list below is tried in the order written: the first keyword that
// the input begins with wins and is never reconsidered, and no rule checks for
// a word boundary. Where one keyword is the beginning of another, the longer
// one is listed first.
#include "locales/pt_br.hpp"

#include <array>
#include <cstdint>
#include <limits>
#include <string_view>
#include <tuple>
#include <vector>

#include "combinators.hpp"
#include "prefix_set.hpp"
#include "words.hpp"

namespace quandora::locales::pt_br {
namespace {

using namespace quandora::combinators;

// ---- word tables ----------------------------------------------------------

constexpr Words<RelativeDayKind, 1> relative_day_words[] = {
    {RelativeDayKind::Today, {"hoje"}},
    {RelativeDayKind::Tomorrow, {"amanhã"}},
    // One keyword: its two single spaces are part of it, not blanks.
    {RelativeDayKind::DayAfterTomorrow, {"depois de amanhã"}},
};

// "dez" begins four longer words and must come after them.
constexpr Words<std::uint64_t, 2> number_words[] = {
    {17, {"dezessete"}},
    {16, {"dezesseis"}},
    {19, {"dezenove"}},
    {14, {"quatorze", "catorze"}},
    {18, {"dezoito"}},
    {15, {"quinze"}},
    {20, {"vinte"}},
    {13, {"treze"}},
    {4, {"quatro"}},
    {3, {"três"}},
    {11, {"onze"}},
    {12, {"doze"}},
    {5, {"cinco"}},
    {7, {"sete"}},
    {6, {"seis"}},
    {8, {"oito"}},
    {9, {"nove"}},
    {2, {"dois"}},
    {10, {"dez"}},
    {1, {"um"}},
};

constexpr std::string_view in_n_days_introducers[] = {"daqui", "em"};
constexpr std::string_view day_word = "dia";
constexpr char plural_mark = 's';

constexpr Words<DayOfWeek, 8> weekday_spellings[] = {
    {DayOfWeek::Monday, {"segunda-feira", "segunda feira", "segunda", "seg.", "seg"}},
    {DayOfWeek::Tuesday,
     {"terça-feira", "terca-feira", "terça feira", "terca feira", "terça", "terca", "ter.", "ter"}},
    {DayOfWeek::Wednesday, {"quarta-feira", "quarta feira", "quarta", "qua.", "qua"}},
    {DayOfWeek::Thursday, {"quinta-feira", "quinta feira", "quinta", "qui.", "qui"}},
    {DayOfWeek::Friday, {"sexta-feira", "sexta feira", "sexta", "sex.", "sex"}},
    {DayOfWeek::Saturday, {"sábado", "sabado", "sáb.", "sab.", "sáb", "sab"}},
    {DayOfWeek::Sunday, {"domingo", "dom.", "dom"}},
};

constexpr std::string_view demonstratives[] = {"esta", "essa", "esse", "este"};

constexpr std::string_view next_week_words[] = {
    "próxima", "proxima", "próximo", "proximo", "próx.", "prox.", "próx", "prox",
};

// Feminine form first; each row is a two-keyword choice.
constexpr Words<std::uint8_t, 2> ordinal_words[] = {
    {0, {"primeira", "primeiro"}},
    {1, {"segunda", "segundo"}},
    {2, {"terceira", "terceiro"}},
    {3, {"quarta", "quarto"}},
    {4, {"quinta", "quinto"}},
};

constexpr std::string_view month_link = "de";

// Full name, abbreviation with a full stop, abbreviation without it.
constexpr Words<MonthOfYear, 4> month_names[] = {
    {MonthOfYear::January, {"janeiro", "jan.", "jan"}},
    {MonthOfYear::February, {"fevereiro", "fev.", "fev"}},
    {MonthOfYear::March, {"março", "marco", "mar.", "mar"}},
    {MonthOfYear::April, {"abril", "abr.", "abr"}},
    {MonthOfYear::May, {"maio", "mai.", "mai"}},
    {MonthOfYear::June, {"junho", "jun.", "jun"}},
    {MonthOfYear::July, {"julho", "jul.", "jul"}},
    {MonthOfYear::August, {"agosto", "ago.", "ago"}},
    {MonthOfYear::September, {"setembro", "set.", "set"}},
    {MonthOfYear::October, {"outubro", "out.", "out"}},
    {MonthOfYear::November, {"novembro", "nov.", "nov"}},
    {MonthOfYear::December, {"dezembro", "dez.", "dez"}},
};

// The first four bytes each kind of phrase can begin with: those of the
// keywords of its first table, and where a keyword is shorter, what the rule
// lets follow it. A three-byte weekday name is a whole phrase, so anything may
// follow it. The in-N-days introducer "em" is followed by blanks and then by
// more blanks or the first byte of a count. A demonstrative is optional, so a
// this-week phrase begins with one or with a weekday name.
constexpr ByteSet blank_bytes = ByteSet::of<BlankSet>();
constexpr ByteSet count_first_bytes = ByteSet::of<AsciiDigitSet>() | first_bytes(number_words);

constexpr prefixes::PrefixSet relative_day_prefixes = prefixes::PrefixSet{}.add(relative_day_words);
constexpr prefixes::PrefixSet in_n_days_prefixes =
    prefixes::PrefixSet{}.add(in_n_days_introducers, {blank_bytes, blank_bytes | count_first_bytes});
constexpr prefixes::PrefixSet ordinal_weekday_of_month_prefixes = prefixes::PrefixSet{}.add(ordinal_words);
constexpr prefixes::PrefixSet this_week_weekday_prefixes =
    prefixes::PrefixSet{}.add(demonstratives).add(weekday_spellings);
constexpr prefixes::PrefixSet next_week_weekday_prefixes = prefixes::PrefixSet{}.add(next_week_words);

// Where any phrase can begin, each beginning tagged with the kinds of phrase
// that can begin with it: bit i stands for the i-th alternative of the grammar
// entry. The scanner skips every position that is not in the set.
constexpr prefixes::PrefixSet phrase_prefixes = prefixes::PrefixSet{}
                                                    .add(relative_day_prefixes, 1 << 0)
                                                    .add(in_n_days_prefixes, 1 << 1)
                                                    .add(ordinal_weekday_of_month_prefixes, 1 << 2)
                                                    .add(this_week_weekday_prefixes, 1 << 3)
                                                    .add(next_week_weekday_prefixes, 1 << 4);
static_assert(phrase_prefixes.begins_only_with_ascii());

// Every first keyword of every rule begins a member of phrase_prefixes tagged
// with that rule's bit, whatever follows it where the rule allows anything.
// (The tags are what the grammar entry uses to pass rules over, so a keyword
// left out here would be a phrase the scanner never finds.)
constexpr bool begins_member(std::string_view word, std::string_view after, unsigned bit) {
    const bool fixed = word.size() + after.size() >= prefixes::PrefixSet::length;
    for (unsigned b = 0; b < (fixed ? 1u : 256u); ++b) {
        std::array<char, prefixes::PrefixSet::length> text{};
        for (std::size_t i = 0; i < text.size(); ++i)
            text[i] = i < word.size() ? word[i]
                      : i - word.size() < after.size() ? after[i - word.size()]
                                                       : static_cast<char>(b);
        if (!(phrase_prefixes.kinds_at(std::string_view(text.data(), text.size())) & (1u << bit)))
            return false;
    }
    return true;
}
template <class Table>
constexpr bool all_begin_members(const Table& table, std::string_view after, unsigned bit) {
    for (const auto& row : table)
        for (const std::string_view spelling : row.spellings)
            if (!begins_member(spelling, after, bit)) return false;
    return true;
}
template <std::size_t N>
constexpr bool all_begin_members(const std::string_view (&words)[N], std::string_view after,
                                 unsigned bit) {
    for (const std::string_view word : words)
        if (!begins_member(word, after, bit)) return false;
    return true;
}
static_assert(all_begin_members(relative_day_words, "", 0));
static_assert(all_begin_members(in_n_days_introducers, " 3", 1) &&
              all_begin_members(in_n_days_introducers, "\t\t", 1) &&
              all_begin_members(in_n_days_introducers, " d", 1));
static_assert(all_begin_members(ordinal_words, "", 2));
static_assert(all_begin_members(demonstratives, "", 3) && all_begin_members(weekday_spellings, "", 3));
static_assert(all_begin_members(next_week_words, "", 4));

// Every byte that some rule can read as part of a phrase: the bytes of every
// keyword, blanks and digits. A phrase never contains any other byte, and no
// rule looks past the first such byte it meets.
constexpr ByteSet phrase_bytes = [] {
    ByteSet set;
    const auto add_word = [&](std::string_view word) {
        for (const char c : word) set.members[static_cast<unsigned char>(c)] = true;
    };
    const auto add_words = [&](const auto& words) {
        for (const std::string_view word : words) add_word(word);
    };
    const auto add_table = [&](const auto& table) {
        for (const auto& row : table) add_words(row.spellings);
    };
    add_table(relative_day_words);
    add_table(number_words);
    add_words(in_n_days_introducers);
    add_word(day_word);
    add_word(std::string_view(&plural_mark, 1));
    add_table(weekday_spellings);
    add_words(demonstratives);
    add_words(next_week_words);
    add_table(ordinal_words);
    add_word(month_link);
    add_table(month_names);
    for (unsigned b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        if (BlankSet::contains(c) || AsciiDigitSet::contains(c)) set.members[b] = true;
    }
    return set;
}();

// ---- rules ----------------------------------------------------------------

constexpr auto two_keyword_choice(std::string_view first, std::string_view second) {
    return choice(keyword(first), keyword(second));
}

// A run of ASCII digits as an unsigned 64-bit number. A run too large for
// that fails at its start instead of wrapping or clamping.
struct DigitNumber {
    [[gnu::always_inline]] Reply<std::uint64_t> operator()(Input& in) const {
        const std::size_t start = in.pos;
        auto digits = digit_run(in);
        if (!digits) return failed<std::uint64_t>(std::move(digits));
        constexpr std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
        std::uint64_t value = 0;
        for (const char c : *digits) {
            const auto digit = static_cast<std::uint64_t>(c - '0');
            if (value > (max - digit) / 10) {
                in.pos = start;
                return no_match();
            }
            value = value * 10 + digit;
        }
        return value;
    }
};

// A rule defined once, used inside others: they share its tables rather than
// copying them, and its call is inlined into theirs.
template <const auto& Rule>
struct Use {
    [[gnu::always_inline]] auto operator()(Input& in) const { return Rule(in); }
};

// Wraps a rule's value into the expression variant V.
template <class V>
constexpr auto as_expr = [](const auto& value) -> HumanDateExpr { return V{value}; };

// Keeps the I-th value of a sequence.
template <std::size_t I>
constexpr auto keep = [](const auto& values) { return std::get<I>(values); };

constexpr auto relative_day_rule = one_of(relative_day_words);

constexpr auto number_word_rule = one_of(number_words);
constexpr auto cardinal_number_rule = choice(DigitNumber{}, Use<number_word_rule>{});

// introducer, blanks, count, blanks, "dia", optional "s"
constexpr auto in_n_days_rule =
    map(sequence(two_keyword_choice(in_n_days_introducers[0], in_n_days_introducers[1]), blanks,
                 Use<cardinal_number_rule>{}, blanks, keyword(day_word),
                 optional(single_char_keyword(plural_mark))),
        keep<2>);

constexpr auto weekday_name_rule = one_of(weekday_spellings);

// [demonstrative, blanks] weekday: a demonstrative without blanks after it is
// given back and the weekday is read from the start.
constexpr auto demonstrative_rule = one_of(demonstratives);
constexpr auto this_week_weekday_rule =
    map(sequence(optional(sequence(Use<demonstrative_rule>{}, blanks)), Use<weekday_name_rule>{}),
        keep<1>);

// next-week word, blanks, weekday: nothing is given back once the word matched,
// so a failure stays right after the word or right after the blanks.
constexpr auto next_week_word_rule = one_of(next_week_words);
constexpr auto next_week_weekday_rule =
    map(sequence(Use<next_week_word_rule>{}, blanks, Use<weekday_name_rule>{}), keep<2>);

constexpr auto ordinal_word_rule = one_of(ordinal_words);
constexpr auto month_name_rule = one_of(month_names);

// ordinal, blanks, weekday, blanks, "de", blanks, month
constexpr auto ordinal_weekday_of_month_rule =
    map(sequence(Use<ordinal_word_rule>{}, blanks, Use<weekday_name_rule>{}, blanks,
                 keyword(month_link), blanks, Use<month_name_rule>{}),
        [](const auto& values) {
            return OrdinalWeekdayOfMonth{std::get<0>(values), std::get<2>(values),
                                         std::get<6>(values)};
        });

}  // namespace

Reply<RelativeDayKind> relative_day(Input& in) { return relative_day_rule(in); }
Reply<std::uint64_t> cardinal_number(Input& in) { return cardinal_number_rule(in); }
Reply<std::uint64_t> in_n_days(Input& in) { return in_n_days_rule(in); }
Reply<DayOfWeek> weekday_name(Input& in) { return weekday_name_rule(in); }
Reply<DayOfWeek> this_week_weekday(Input& in) { return this_week_weekday_rule(in); }
Reply<DayOfWeek> next_week_weekday(Input& in) { return next_week_weekday_rule(in); }
Reply<std::uint8_t> ordinal_word(Input& in) { return ordinal_word_rule(in); }
Reply<MonthOfYear> month_name(Input& in) { return month_name_rule(in); }
Reply<OrdinalWeekdayOfMonth> ordinal_weekday_of_month(Input& in) {
    return ordinal_weekday_of_month_rule(in);
}

namespace {

// The grammar entry's ordered choice from the I-th alternative on, where an
// alternative whose bit in `kinds` is clear cannot succeed and is passed over.
template <std::size_t I = 0, class... Alternatives>
[[gnu::always_inline]] inline Reply<HumanDateExpr> first_phrase(
    Input& in, std::size_t start, prefixes::PrefixSet::Kinds kinds,
    const std::tuple<Alternatives...>& alternatives) {
    constexpr bool last = I + 1 == sizeof...(Alternatives);
    if (kinds & (1u << I)) {
        Reply<HumanDateExpr> reply = std::get<I>(alternatives)(in);
        if (reply || !recoverable(reply) || last) return reply;
        in.pos = start;
    }
    if constexpr (last) {
        return no_match();
    } else {
        return first_phrase<I + 1>(in, start, kinds, alternatives);
    }
}

// The entry's choice at a position whose kinds are known; forced inline into
// the scan loops, which have just found those kinds, and into the parse of a
// whole input.
//
// The ordinal reading comes before the bare weekday, so "quinta quinta-feira
// de dez" is a fifth Thursday rather than a Thursday with text left over. The
// next-week rule comes last: its failure is the one a failed parse reports.
//
// A rule is tried only where the input begins with one of its own first four
// bytes; elsewhere it cannot succeed. A rule passed over fails where it
// started, while the rule itself might have stopped later (after an "em" with
// no blank behind it), but the choice sets the position back before the next
// rule, so only the last rule's stopping place counts; for that rule, whose
// first element is a keyword list, the two agree.
struct PhraseReader {
    [[gnu::always_inline]] Reply<HumanDateExpr> read_at(Input& in, std::uint8_t kinds) const {
        // In the order of the bits of phrase_prefixes.
        static constexpr auto alternatives = std::tuple(
            map(Use<relative_day_rule>{}, as_expr<RelativeDay>),
            map(Use<in_n_days_rule>{}, as_expr<InNDays>),
            map(Use<ordinal_weekday_of_month_rule>{}, as_expr<OrdinalWeekdayOfMonth>),
            map(Use<this_week_weekday_rule>{}, as_expr<ThisWeekWeekday>),
            map(Use<next_week_weekday_rule>{}, as_expr<NextWeekWeekday>));
        return first_phrase(in, in.pos, kinds, alternatives);
    }
};

// Flattened like the scan loops, for the parse of a whole input.
[[gnu::flatten, gnu::noinline]] Reply<HumanDateExpr> read_phrase(Input& in, std::uint8_t kinds) {
    return PhraseReader{}.read_at(in, kinds);
}

}  // namespace

// Where no phrase can begin, which is most places in a text, the entry answers
// at once, without the frame of the whole flattened choice, whose five passes
// would all come to the same.
Reply<HumanDateExpr> HumanDateParserBrazillianPortugueseParser::read(Input& in) const {
    const auto kinds = prefixes::scalar_tables<phrase_prefixes>.kinds_at(in.rest());
    if (kinds == 0) return no_match();
    return read_phrase(in, kinds);
}

}  // namespace quandora::locales::pt_br

namespace quandora::locales::pt_br {
namespace {

constexpr const auto& exact_starts = prefixes::scalar_tables<phrase_prefixes>;

// A finder with a one-word window: one call marks 64 positions at a time, so
// a search from anywhere costs about what it finds.
template <scanning::MarkStarts Mark>
std::size_t find_with(std::string_view text, std::size_t pos) {
    return scanning::StartFinder(text, Mark, 1).next(pos, exact_starts).pos;
}

template <scanning::MarkStarts Mark>
constexpr PhraseStartSearch search(const char* name) {
    return {name, Mark, find_with<Mark>};
}

std::vector<PhraseStartSearch> available_searches() {
    std::vector<PhraseStartSearch> searches;
#if defined(QUANDORA_HAVE_AVX2_SEARCH)
    if (prefixes::cpu_has_avx2()) searches.push_back(search<prefixes::mark_avx2<phrase_prefixes>>("avx2"));
#endif
#if defined(__SSE2__)
    searches.push_back(search<prefixes::mark_sse2<phrase_prefixes>>("sse2"));
#endif
    searches.push_back(search<prefixes::mark_portable<phrase_prefixes>>("portable"));
    return searches;
}

}  // namespace

std::span<const PhraseStartSearch> phrase_start_searches() {
    // What the processor offers does not change while the process runs.
    static const std::vector<PhraseStartSearch> searches = available_searches();
    return searches;
}

namespace {

// The phrase starts of a text, in order, each with the bits of the grammar
// entry's alternatives that can begin there. Defined here, with the grammar
// entry, so that the scan loop has both inline.
class PhraseStarts {
public:
    PhraseStarts(std::string_view text, const PhraseStartSearch& search, std::size_t window_words)
        : finder_(text, search.mark, window_words) {}
    scanning::Start next(std::size_t pos) { return finder_.next(pos, exact_starts); }

private:
    scanning::StartFinder finder_;
};

// The search the scans use: the first, fastest one.
const PhraseStartSearch& fastest_search() {
    static const PhraseStartSearch& fastest = phrase_start_searches().front();
    return fastest;
}

}  // namespace

// Flattened: the loop, the search for starts and the whole grammar entry make one
// function, in which the intermediate replies of the rules fold away.
[[gnu::flatten]] bool scan_text_with(std::string_view text, const PhraseStartSearch& search,
                                    std::size_t window_words,
                                    PhraseSink on_phrase) {
    PhraseStarts starts(text, search, window_words);
    return scanning::scan_text(PhraseReader{}, starts, text, on_phrase);
}

bool scan_text(std::string_view text, PhraseSink on_phrase) {
    return scan_text_with(text, fastest_search(), scanning::StartFinder::max_window_words, on_phrase);
}

[[gnu::flatten]] bool scan_words(std::string_view text, PhraseSink on_phrase) {
    PhraseStarts starts(text, fastest_search(), scanning::StartFinder::max_window_words);
    return words::scan_word_starts(PhraseReader{}, starts, text, on_phrase);
}

bool is_phrase_byte(char byte) { return phrase_bytes.contains(byte); }

}  // namespace quandora::locales::pt_br
