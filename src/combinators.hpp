// Token rules and combinators from which grammars are built.
//
// Every rule is a callable `Reply<T>(Input&)`. On success it leaves the
// position just after what it read. On failure it leaves the position where it
// stopped: a token rule consumes nothing, a sequence stays where its failing
// element left it, and setting the position back is the business of the
// enclosing choice, optional element or scanner.
//
// Every rule also knows the bytes it can read (`add_bytes`), so that what a
// grammar can read is derived from its rules rather than listed beside them.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "grammar.hpp"
#include "utf8.hpp"

namespace quandora::combinators {

// Rules are composed from small function objects; each combinator's call is
// forced inline, so that a rule compiles to one function in which the
// intermediate replies of its parts (and their failure pointers, known to be
// empty) fold away. The named rules of a grammar stay out of line.
#define QUANDORA_INLINE_RULE __attribute__((always_inline))

template <class Rule>
using ValueOf = typename std::invoke_result_t<const Rule&, Input&>::value_type;

// A set of bytes, for the compile-time tables built from a grammar's keywords.
struct ByteSet {
    std::array<bool, 256> members{};

    constexpr bool contains(char c) const { return members[static_cast<unsigned char>(c)]; }

    // Every byte that `Set::contains` accepts (BlankSet, AsciiDigitSet, ...).
    template <class Set>
    static constexpr ByteSet of() {
        ByteSet set;
        for (unsigned b = 0; b < 256; ++b) set.members[b] = Set::contains(static_cast<char>(b));
        return set;
    }

    constexpr void add(std::string_view bytes) {
        for (const char c : bytes) members[static_cast<unsigned char>(c)] = true;
    }

    friend constexpr ByteSet operator|(ByteSet a, const ByteSet& b) {
        for (std::size_t i = 0; i < a.members.size(); ++i) a.members[i] = a.members[i] || b.members[i];
        return a;
    }
};

// Adds to `set` every byte that `rule` can read.
template <class Rule>
constexpr void add_bytes_of(const Rule& rule, ByteSet& set) {
    rule.add_bytes(set);
}

template <class Rule>
constexpr ByteSet bytes_of(const Rule& rule) {
    ByteSet set;
    add_bytes_of(rule, set);
    return set;
}

// How far past its start a read can look: at most `fixed` bytes of its
// tokens, and `runs` runs (of blanks, of digits: the bytes of `run_bytes`),
// each looked at to its end and one byte further. So where no run of those
// bytes is as long as R, a read looks at no more than fixed + runs * R bytes,
// which lets a scan cut a long text that holds no byte to end a piece at
// (scan_loop.hpp). Derived from the rules, as the bytes they read are.
struct Reach {
    std::size_t fixed = 0;
    std::size_t runs = 0;
    ByteSet run_bytes;

    // One rule read after the other: a sequence.
    friend constexpr Reach operator+(Reach a, const Reach& b) {
        a.fixed += b.fixed;
        a.runs += b.runs;
        a.run_bytes = a.run_bytes | b.run_bytes;
        return a;
    }
    // One rule or the other, each from the same start: a choice.
    friend constexpr Reach either(Reach a, const Reach& b) {
        a.fixed = a.fixed > b.fixed ? a.fixed : b.fixed;
        a.runs = a.runs > b.runs ? a.runs : b.runs;
        a.run_bytes = a.run_bytes | b.run_bytes;
        return a;
    }
    // The most bytes a read looks at where every run is shorter than `run`.
    constexpr std::size_t bytes_with_runs_shorter_than(std::size_t run) const { return fixed + runs * run; }
};

template <class Rule>
constexpr Reach reach_of(const Rule& rule) {
    return rule.reach();
}

// No rule of these grammars attaches context, so a plain failure is empty and
// recoverable.
inline PlainFailure no_match() { return PlainFailure{}; }

// The failure of `reply` passed on as the failure of an enclosing rule, without
// building a Failure for the plain one.
template <class U, class T>
[[gnu::always_inline]] inline Reply<U> failed(Reply<T>&& reply) {
    if (reply.is_plain_failure()) return PlainFailure{};
    return std::move(reply).failure();
}

template <class T>
bool recoverable(const Reply<T>& reply) {
    return reply.is_plain_failure() || reply.failure().recoverable;
}

// Byte-for-byte prefix test. Keywords are a few bytes long, and almost every
// test fails on the first byte, so a plain loop beats a call to memcmp.
constexpr bool begins_with(std::string_view rest, std::string_view word) {
    if (word.empty() || rest.size() < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (rest[i] != word[i]) return false;
    return true;
}

// begins_with for a word whose first `known` bytes are known to match.
constexpr bool begins_with_from(std::size_t known, std::string_view rest, std::string_view word) {
    if (rest.size() < word.size()) return false;
    for (std::size_t i = known; i < word.size(); ++i)
        if (rest[i] != word[i]) return false;
    return true;
}

// ---- token rules ----------------------------------------------------------

struct Keyword {
    std::string_view word;

    QUANDORA_INLINE_RULE Reply<std::string_view> operator()(Input& in) const {
        if (!begins_with(in.rest(), word)) return no_match();
        in.pos += word.size();
        return word;
    }
    constexpr void add_bytes(ByteSet& set) const { set.add(word); }
    constexpr Reach reach() const { return {word.size(), 0, {}}; }
};
constexpr Keyword keyword(std::string_view word) { return {word}; }

template <class T>
struct KeywordWithValue {
    std::string_view word;
    T value;

    QUANDORA_INLINE_RULE Reply<T> operator()(Input& in) const {
        if (!begins_with(in.rest(), word)) return no_match();
        in.pos += word.size();
        return value;
    }
    constexpr void add_bytes(ByteSet& set) const { set.add(word); }
    constexpr Reach reach() const { return {word.size(), 0, {}}; }
};
template <class T>
constexpr KeywordWithValue<T> keyword_with_value(std::string_view word, T value) {
    return {word, value};
}

// Only ASCII characters are needed; keeping the character one byte lets the
// rule be a single comparison.
struct SingleCharKeyword {
    char character;

    QUANDORA_INLINE_RULE Reply<char> operator()(Input& in) const {
        if (in.at_end() || in.text[in.pos] != character) return no_match();
        in.pos += 1;
        return character;
    }
    constexpr void add_bytes(ByteSet& set) const { set.add(std::string_view(&character, 1)); }
    constexpr Reach reach() const { return {1, 0, {}}; }
};
constexpr SingleCharKeyword single_char_keyword(char character) { return {character}; }

// Reads one or more bytes of `Set`, as many as follow.
template <class Set>
struct Run {
    QUANDORA_INLINE_RULE Reply<std::string_view> operator()(Input& in) const {
        const std::size_t start = in.pos;
        std::size_t end = start;
        while (end < in.text.size() && Set::contains(in.text[end])) ++end;
        if (end == start) return no_match();
        in.pos = end;
        return in.text.substr(start, end - start);
    }
    constexpr void add_bytes(ByteSet& set) const { set = set | ByteSet::of<Set>(); }
    constexpr Reach reach() const { return {0, 1, ByteSet::of<Set>()}; }
};

// Spaces and tabs only: a line break, a carriage return or a no-break space
// never separates words.
struct BlankSet {
    static constexpr bool contains(char c) { return c == ' ' || c == '\t'; }
};
struct AsciiDigitSet {
    static constexpr bool contains(char c) { return c >= '0' && c <= '9'; }
};

inline constexpr Run<BlankSet> blanks{};
inline constexpr Run<AsciiDigitSet> digit_run{};

// One whole character; a byte that begins no well-formed sequence counts as
// one character, so stepping always makes progress on any bytes.
struct AnyChar {
    QUANDORA_INLINE_RULE Reply<std::string_view> operator()(Input& in) const {
        if (in.at_end()) return no_match();
        const std::size_t length = utf8::step(in.text, in.pos);
        const std::string_view character = in.text.substr(in.pos, length);
        in.pos += length;
        return character;
    }
    constexpr void add_bytes(ByteSet& set) const { set.members.fill(true); }
    constexpr Reach reach() const { return {4, 0, {}}; }  // the longest UTF-8 sequence
};
inline constexpr AnyChar any_char{};

// ---- combinators ----------------------------------------------------------

namespace detail {

// Runs the elements from the I-th on, the values read so far passed along by
// reference to where they lie, and builds the values once, at the end: a
// tuple made first and filled in as the elements succeed would be cleared
// first, a cost the phrase-dense scan feels on every attempt.
template <std::size_t I, class Values, class Rules, class... Got>
[[gnu::always_inline]] inline Reply<Values> run_from(Input& in, const Rules& rules, Got&... got) {
    if constexpr (I == std::tuple_size_v<Rules>) {
        return Values{std::move(got)...};
    } else {
        auto reply = std::get<I>(rules)(in);
        if (!reply) return failed<Values>(std::move(reply));
        return run_from<I + 1, Values>(in, rules, got..., *reply);
    }
}

}  // namespace detail

// Runs its elements one after another; the first failure ends it, with the
// position where the failing element left it.
template <class... Rules>
struct Sequence {
    using Values = std::tuple<ValueOf<Rules>...>;

    std::tuple<Rules...> elements;

    QUANDORA_INLINE_RULE Reply<Values> operator()(Input& in) const { return detail::run_from<0, Values>(in, elements); }
    constexpr void add_bytes(ByteSet& set) const {
        std::apply([&](const auto&... rule) { (add_bytes_of(rule, set), ...); }, elements);
    }
    constexpr Reach reach() const {
        return std::apply([](const auto&... rule) { return (Reach{} + ... + reach_of(rule)); }, elements);
    }
};

template <class... Rules>
constexpr Sequence<Rules...> sequence(Rules... rules) {
    return {std::tuple<Rules...>(rules...)};
}

namespace detail {

// The alternatives from `first` on, each from `start`; each result is returned
// as it is, never assigned over another.
template <class T, class First, class... Rest>
[[gnu::always_inline]] inline Reply<T> first_success(Input& in, std::size_t start, const First& first, const Rest&... rest) {
    Reply<T> result = first(in);
    if constexpr (sizeof...(Rest) > 0) {
        if (!result && recoverable(result)) {
            in.pos = start;
            return first_success<T>(in, start, rest...);
        }
    }
    return result;
}

}  // namespace detail

// Tries each alternative from the same start; the first success wins and is
// never reconsidered. When all fail, the last failure is kept and the position
// stays where the last alternative left it.
template <class First, class... Rest>
struct Choice {
    using T = ValueOf<First>;
    static_assert((std::is_same_v<T, ValueOf<Rest>> && ...), "alternatives must yield one type");

    First first;
    std::tuple<Rest...> rest;

    QUANDORA_INLINE_RULE Reply<T> operator()(Input& in) const {
        return std::apply(
            [&](const Rest&... others) QUANDORA_INLINE_RULE {
                return detail::first_success<T>(in, in.pos, first, others...);
            },
            rest);
    }
    constexpr void add_bytes(ByteSet& set) const {
        add_bytes_of(first, set);
        std::apply([&](const auto&... rule) { (add_bytes_of(rule, set), ...); }, rest);
    }
    constexpr Reach reach() const {
        Reach all = reach_of(first);
        std::apply([&](const auto&... rule) { ((all = either(all, reach_of(rule))), ...); }, rest);
        return all;
    }
};

template <class First, class... Rest>
constexpr Choice<First, Rest...> choice(First first, Rest... rest) {
    return {first, std::tuple<Rest...>(rest...)};
}

// Succeeds with nothing, position restored, when the element fails recoverably.
template <class Rule>
struct Optional {
    using T = ValueOf<Rule>;

    Rule rule;

    QUANDORA_INLINE_RULE Reply<std::optional<T>> operator()(Input& in) const {
        const std::size_t start = in.pos;
        auto reply = rule(in);
        if (reply) return std::optional<T>{std::move(*reply)};
        if (!recoverable(reply)) return failed<std::optional<T>>(std::move(reply));
        in.pos = start;
        return std::optional<T>{};
    }
    constexpr void add_bytes(ByteSet& set) const { add_bytes_of(rule, set); }
    constexpr Reach reach() const { return reach_of(rule); }
};

template <class Rule>
constexpr Optional<Rule> optional(Rule rule) {
    return {rule};
}

// Turns the value of a rule into another.
template <class Rule, class Fn>
struct Map {
    using U = std::invoke_result_t<const Fn&, ValueOf<Rule>>;

    Rule rule;
    Fn fn;

    QUANDORA_INLINE_RULE Reply<U> operator()(Input& in) const {
        auto reply = rule(in);
        if (!reply) return failed<U>(std::move(reply));
        return fn(std::move(*reply));
    }
    constexpr void add_bytes(ByteSet& set) const { add_bytes_of(rule, set); }
    constexpr Reach reach() const { return reach_of(rule); }
};

template <class Rule, class Fn>
constexpr Map<Rule, Fn> map(Rule rule, Fn fn) {
    return {rule, fn};
}

// The ordered choice of the plain keywords of a list, in list order: for a
// short list, a test of each keyword in turn is cheaper than a table lookup.
template <const auto& Words, std::size_t... I>
constexpr auto keyword_choice(std::index_sequence<I...>) {
    return choice(keyword(Words[I])...);
}
template <const auto& Words>
constexpr auto keyword_choice() {
    return keyword_choice<Words>(std::make_index_sequence<std::size(Words)>{});
}

// A rule defined once and used inside others: they share its tables rather
// than copying them, and its call is inlined into theirs.
template <const auto& Rule>
struct Use {
    QUANDORA_INLINE_RULE auto operator()(Input& in) const { return Rule(in); }
    constexpr void add_bytes(ByteSet& set) const { add_bytes_of(Rule, set); }
    constexpr Reach reach() const { return reach_of(Rule); }
};

// ---- keyword tables ----------------------------------------------------------

// The spellings of one row, in the order they are tried.
template <std::size_t Max>
class Spellings {
public:
    constexpr Spellings(std::initializer_list<std::string_view> words) {
        for (const std::string_view word : words) items_[count_++] = word;
    }
    constexpr const std::string_view* begin() const { return items_.data(); }
    constexpr const std::string_view* end() const { return items_.data() + count_; }

private:
    std::array<std::string_view, Max> items_{};
    std::size_t count_ = 0;
};

// One row of a keyword table: a value and its spellings.
template <class T, std::size_t MaxSpellings>
struct KeywordRow {
    T value;
    Spellings<MaxSpellings> spellings;
};

// The bytes that begin some spelling of a keyword table.
template <class T, std::size_t MaxSpellings, std::size_t Rows>
constexpr ByteSet first_bytes(const KeywordRow<T, MaxSpellings> (&table)[Rows]) {
    ByteSet set;
    for (const auto& row : table)
        for (const std::string_view spelling : row.spellings)
            if (!spelling.empty()) set.members[static_cast<unsigned char>(spelling[0])] = true;
    return set;
}

// The ordered choice of "keyword with value" over a list of keywords, in list
// order. Failing keywords consume nothing, so the first keyword of the list
// that the input begins with is that choice exactly.
//
// A keyword can only match where the input begins with its first byte, so the
// keywords are kept grouped by first byte, list order kept within each group:
// one lookup finds the few that can match (none, for most inputs), and the
// first of them that does is the first of the whole list that does. Within a
// group one eight-byte comparison turns away almost every keyword.
//
// A filter of the candidates by their first four bytes at once, one bit per
// keyword, was tried: it refused non-phrases no faster and made every keyword
// that matches cost two table reads per byte, so parsing a phrase of several
// keywords took up to a third longer.
template <class T, std::size_t Capacity>
class OneOf {
public:
    struct Keyword {
        std::string_view word;
        T value;
        // The first (up to) eight bytes of the word as they lie in memory,
        // and a mask of the bytes that belong to the word.
        std::uint64_t head = 0;
        std::uint64_t head_mask = 0;
    };

    template <class Each>
    constexpr explicit OneOf(Each for_each_keyword) {
        std::array<std::size_t, 257> group_size{};
        for_each_keyword([&](std::string_view word, const T&) {
            // An empty keyword would match everywhere and consume nothing:
            // a compile-time error.
            if (word.empty()) throw "an empty keyword";
            ++group_size[static_cast<unsigned char>(word[0])];
        });
        for (std::size_t byte = 0; byte < 256; ++byte)
            group_end_[byte + 1] = static_cast<std::uint16_t>(group_end_[byte] + group_size[byte]);
        std::array<std::size_t, 257> next{};
        for (std::size_t byte = 0; byte < 257; ++byte) next[byte] = group_end_[byte];
        for_each_keyword([&](std::string_view word, const T& value) {
            Keyword& keyword = keywords_[next[static_cast<unsigned char>(word[0])]++];
            keyword.word = word;
            keyword.value = value;
            for (std::size_t i = 0; i < word.size() && i < 8; ++i) {
                const unsigned shift = std::endian::native == std::endian::little ? 8 * i : 56 - 8 * i;
                keyword.head |= std::uint64_t{static_cast<unsigned char>(word[i])} << shift;
                keyword.head_mask |= std::uint64_t{0xFF} << shift;
            }
        });
    }

    QUANDORA_INLINE_RULE Reply<T> operator()(Input& in) const {
        const std::string_view rest = in.rest();
        if (rest.empty()) return no_match();
        const auto byte = static_cast<unsigned char>(rest[0]);
        const std::size_t begin = group_end_[byte];
        const std::size_t end = group_end_[byte + 1];
        const std::uint64_t head = head_of(rest);
        for (std::size_t i = begin; i < end; ++i) {
            const Keyword& keyword = keywords_[i];
            if (((head ^ keyword.head) & keyword.head_mask) == 0 &&
                (keyword.word.size() <= 8 || begins_with_from(8, rest, keyword.word)))
                return accept(in, keyword);
        }
        return no_match();
    }

    constexpr void add_bytes(ByteSet& set) const {
        for (const Keyword& keyword : keywords_)
            if (!keyword.word.empty()) set.add(keyword.word);
    }
    // The eight bytes compared at once can lie past the word, but only the
    // word's own bytes decide.
    constexpr Reach reach() const {
        std::size_t longest = 0;
        for (const Keyword& keyword : keywords_)
            if (keyword.word.size() > longest) longest = keyword.word.size();
        return {longest, 0, {}};
    }

private:
    // The first eight bytes of a rest that is not empty, as they lie in
    // memory; a shorter rest is padded with zero bytes, read without a byte
    // past its end. No keyword holds a zero byte, so a keyword longer than
    // the rest differs from the padding and needs no test of its length.
    // Short rests are common, as a short message often ends with its phrase
    // ("festa no sábado"): compared a byte at a time, the keywords of a first
    // byte took over a quarter of the instructions of such a message's scan.
    [[gnu::always_inline]] static std::uint64_t head_of(std::string_view rest) {
        const char* bytes = rest.data();
        const std::size_t n = rest.size();  // 1 or more
        if (n >= 8) return utf8::load_eight(bytes);
        if (n >= 4) return covered_by_two<std::uint32_t>(bytes, n);
        if (n >= 2) return covered_by_two<std::uint16_t>(bytes, n);
        return covered_by_two<std::uint8_t>(bytes, n);
    }

    // The n bytes at `bytes` (Word's size to twice that) as the head holds
    // them, zero bytes after: two loads of a Word, the first and the last,
    // each shifted to where its bytes lie. Where they overlap they hold the
    // same bytes, so or-ing them is exact.
    template <class Word>
    [[gnu::always_inline]] static std::uint64_t covered_by_two(const char* bytes, std::size_t n) {
        Word first, last;
        std::memcpy(&first, bytes, sizeof(Word));
        std::memcpy(&last, bytes + n - sizeof(Word), sizeof(Word));
        const auto last_at = static_cast<unsigned>(8 * (n - sizeof(Word)));  // 0 to 8 * (size - 1)
        if constexpr (std::endian::native == std::endian::little)
            return std::uint64_t{first} | std::uint64_t{last} << last_at;
        constexpr unsigned top = 64 - 8 * sizeof(Word);
        return std::uint64_t{first} << top | std::uint64_t{last} << (top - last_at);
    }

    static Reply<T> accept(Input& in, const Keyword& keyword) {
        in.pos += keyword.word.size();
        return keyword.value;
    }

    std::array<Keyword, Capacity> keywords_{};
    // Group b is keywords_[group_end_[b], group_end_[b + 1]).
    std::array<std::uint16_t, 257> group_end_{};
};

// Every spelling of a keyword table, rows in order and spellings in order within
// a row, each yielding its row's value.
template <class T, std::size_t MaxSpellings, std::size_t Rows>
constexpr auto one_of(const KeywordRow<T, MaxSpellings> (&table)[Rows]) {
    return OneOf<T, Rows * MaxSpellings>([&](auto&& visit) {
        for (const auto& row : table)
            for (const auto& spelling : row.spellings) visit(spelling, row.value);
    });
}

// A list of plain keywords, yielding the one matched.
template <std::size_t N>
constexpr auto one_of(const std::string_view (&words)[N]) {
    return OneOf<std::string_view, N>([&](auto&& visit) {
        for (const auto& word : words) visit(word, word);
    });
}

}  // namespace quandora::combinators

#undef QUANDORA_INLINE_RULE
