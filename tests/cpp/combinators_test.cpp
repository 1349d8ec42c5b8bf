// Token rules and combinators: values, and where each leaves the position
// after success and after failure.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "combinators.hpp"
#include "locales/pt_br_words.hpp"
#include "test_support.hpp"

namespace quandora {
namespace {

namespace c = combinators;
using testing::run_rule;

// A rule that reads one byte and then fails in the way asked for, so the tests
// can see what a combinator does with a failure that consumed input.
auto fails_after_one_byte(bool recoverable, std::string label = "") {
    // The label is captured by copy because the returned rule outlives this call. The rule moves
    // the position without looking at the input, so it needs at least one byte left, and it never
    // puts the position back: whether that byte is given back is up to the combinator around it.
    return [=](Input& in) -> Reply<int> {
        in.pos += 1;
        FailureValue value;
        if (!label.empty()) value.context.push_back(Label{label});
        return Failure{value, recoverable};
    };
}

// ---- token rules ------------------------------------------------------------

struct TokenCase {
    std::string_view text;
    std::optional<std::string_view> expected;  // the text the token yields
    // A byte offset from the start of the text, not a count of characters. The rows that expect no
    // value expect 0 here, so a token rule that fails must leave the position where it began.
    std::size_t pos;
};

// GoogleTest finds this through the namespace of TokenCase and calls it to describe a failing
// parameter. Without it the struct would be printed as raw bytes.
void PrintTo(const TokenCase& t, std::ostream* os) {
    *os << ::testing::PrintToString(std::string(t.text));
}

// Position and value are checked for hits and misses alike, so a rule that yields the right text
// but stops in the wrong place still fails the test. The kind of failure means something only
// where no value is expected.
template <class Rule>
void expect_token(const Rule& rule, const TokenCase& t) {
    const auto got = run_rule(rule, t.text);
    EXPECT_EQ(got.value, t.expected);
    EXPECT_EQ(got.pos, t.pos);
    if (!t.expected) {
        EXPECT_TRUE(got.plain_failure);
    }
}

class KeywordToken : public ::testing::TestWithParam<TokenCase> {};

TEST_P(KeywordToken, MatchesExactBytesAndIgnoresWhatFollows) {
    // The keyword is seven bytes long, five ASCII letters and the two bytes of the last character.
    // A hit therefore ends at 7 whatever comes next, even in the middle of a longer word, because
    // the rule makes no test for a word boundary.
    expect_token(c::keyword("amanh\xC3\xA3"), GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Amanha, KeywordToken,
    ::testing::Values(TokenCase{"amanh\xC3\xA3", "amanh\xC3\xA3", 7},
                      TokenCase{"amanh\xC3\xA3s", "amanh\xC3\xA3", 7},
                      TokenCase{"amanh\xC3\xA3 hoje", "amanh\xC3\xA3", 7},
                      TokenCase{"amanha", std::nullopt, 0},
                      TokenCase{"Amanh\xC3\xA3", std::nullopt, 0},
                      // The same letter written with a combining tilde.
                      TokenCase{"amanha\xCC\x83", std::nullopt, 0},
                      // Shorter than the keyword, cut inside the last character.
                      TokenCase{"amanh\xC3", std::nullopt, 0},
                      TokenCase{"amanh", std::nullopt, 0}, TokenCase{"", std::nullopt, 0},
                      TokenCase{" amanh\xC3\xA3", std::nullopt, 0}));

class BlanksToken : public ::testing::TestWithParam<TokenCase> {};

// The token is the whole run: in " \t \tx" it takes four bytes and stops at the letter. Line ends
// stop it too, so a rule built on it does not reach over to the next line.
TEST_P(BlanksToken, TakesEverySpaceAndTabAndNothingElse) { expect_token(c::blanks, GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Runs, BlanksToken,
    ::testing::Values(TokenCase{" ", " ", 1}, TokenCase{" \t \tx", " \t \t", 4},
                      TokenCase{"\t\xC3\xA3", "\t", 1}, TokenCase{" \n", " ", 1},
                      TokenCase{"\n", std::nullopt, 0}, TokenCase{"\r", std::nullopt, 0},
                      TokenCase{"\xC2\xA0", std::nullopt, 0},      // no-break space
                      TokenCase{"\xE2\x80\x83", std::nullopt, 0},  // em space
                      TokenCase{"\v", std::nullopt, 0}, TokenCase{"\f", std::nullopt, 0},
                      TokenCase{"x ", std::nullopt, 0}, TokenCase{"", std::nullopt, 0}));

class DigitRunToken : public ::testing::TestWithParam<TokenCase> {};

// The rule yields the digits as text, not as a number, so "007" keeps its zeros. A sign is not
// part of the run and a point ends it, which is why "1.000" yields "1".
TEST_P(DigitRunToken, TakesAsciiDigitsOnly) { expect_token(c::digit_run, GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Runs, DigitRunToken,
    ::testing::Values(TokenCase{"2024abc", "2024", 4}, TokenCase{"0", "0", 1},
                      TokenCase{"007 ", "007", 3}, TokenCase{"1.000", "1", 1},
                      TokenCase{"12\xEF\xBC\x93", "12", 2},
                      TokenCase{"\xEF\xBC\x93", std::nullopt, 0},  // fullwidth three
                      TokenCase{"\xD9\xA3", std::nullopt, 0},      // Arabic-Indic three
                      TokenCase{"+3", std::nullopt, 0}, TokenCase{"-3", std::nullopt, 0},
                      TokenCase{" 3", std::nullopt, 0}, TokenCase{"", std::nullopt, 0}));

class AnyCharToken : public ::testing::TestWithParam<TokenCase> {};

TEST_P(AnyCharToken, TakesOneWholeCharacterOrOneStrayByte) {
    expect_token(c::any_char, GetParam());
}

// A character cut short counts as stray bytes: in "\xF0\x9F\x98" the fourth byte is absent, so
// only the first is taken and the position is 1, not 3. The row with a zero byte gives its lengths
// outright, because a view made from a bare literal would end at that byte.
INSTANTIATE_TEST_SUITE_P(
    Characters, AnyCharToken,
    ::testing::Values(TokenCase{"ab", "a", 1}, TokenCase{"\xC3\xA3o", "\xC3\xA3", 2},
                      TokenCase{"\xE2\x82\xAC!", "\xE2\x82\xAC", 3},
                      TokenCase{"\xF0\x9F\x98\x80!", "\xF0\x9F\x98\x80", 4},
                      // Bytes that form no character still make progress,
                      // one byte at a time.
                      TokenCase{"\xC3hoje", "\xC3", 1}, TokenCase{"\x80\x80", "\x80", 1},
                      TokenCase{"\xF0\x9F\x98", "\xF0", 1}, TokenCase{"\xFF", "\xFF", 1},
                      TokenCase{std::string_view("\0x", 2), std::string_view("\0", 1), 1},
                      TokenCase{"", std::nullopt, 0}));

TEST(KeywordWithValue, YieldsItsValueAndConsumesTheKeyword) {
    const auto rule = c::keyword_with_value("hoje", 42);
    const auto hit = run_rule(rule, "hojex");
    EXPECT_EQ(hit.value, 42);
    EXPECT_EQ(hit.pos, 4u);
    // The input ends inside the keyword. A matching beginning is not enough, and the three bytes
    // that did agree are not consumed.
    const auto miss = run_rule(rule, "hoj");
    EXPECT_EQ(miss.value, std::nullopt);
    EXPECT_EQ(miss.pos, 0u);
    EXPECT_TRUE(miss.plain_failure);
}

TEST(SingleCharKeyword, ReadsOnlyThatCharacter) {
    // One call reads one character, not a run: "ss" leaves the second letter unread. Case counts,
    // so "S" is a miss.
    const auto rule = c::single_char_keyword('s');
    EXPECT_EQ(run_rule(rule, "ss").pos, 1u);
    EXPECT_EQ(run_rule(rule, "ss").value, 's');
    EXPECT_EQ(run_rule(rule, "S").value, std::nullopt);
    EXPECT_EQ(run_rule(rule, "").value, std::nullopt);
    EXPECT_EQ(run_rule(rule, "").pos, 0u);
}

TEST(TokenRules, ReadFromTheCurrentPositionNotFromTheStart) {
    // The third argument is the offset at which the rule starts, and the resulting position still
    // counts from the start of the text: "de" read at 3 ends at 5. In the second line the keyword
    // stands only before the starting point, so it must not be found.
    EXPECT_EQ(run_rule(c::keyword("de"), "ab de", 3).pos, 5u);
    EXPECT_EQ(run_rule(c::keyword("de"), "de ab", 3).value, std::nullopt);
    EXPECT_EQ(run_rule(c::blanks, "ab \t", 2).pos, 4u);
    EXPECT_EQ(run_rule(c::digit_run, "12ab", 2).value, std::nullopt);
    EXPECT_EQ(run_rule(c::any_char, "a\xC3\xA7", 1).pos, 3u);
    EXPECT_EQ(run_rule(c::any_char, "ab", 2).value, std::nullopt);
}

// ---- sequence ---------------------------------------------------------------

TEST(Sequence, YieldsEveryValueInOrder) {
    // The three elements end at 2, 4 and 6, each starting where the one before it stopped. Their
    // values come back in one flat tuple, and the "x" after the digits is left unread.
    const auto rule = c::sequence(c::keyword("em"), c::blanks, c::digit_run);
    const auto got = run_rule(rule, "em  12x");
    ASSERT_TRUE(got.value);
    EXPECT_EQ(*got.value, std::make_tuple(std::string_view("em"), std::string_view("  "),
                                          std::string_view("12")));
    EXPECT_EQ(got.pos, 6u);
}

TEST(Sequence, StopsWhereTheFailingElementLeftThePosition) {
    // A sequence does not go back to its start when an element fails. With "em1" the blanks fail
    // at 2, and with "em  x" the digits fail at 4. Giving the input back is the work of whatever
    // encloses the sequence, such as a choice or an optional element.
    const auto rule = c::sequence(c::keyword("em"), c::blanks, c::digit_run);
    EXPECT_EQ(run_rule(rule, "xx 1").pos, 0u);
    EXPECT_EQ(run_rule(rule, "em1").pos, 2u);
    const auto at_third = run_rule(rule, "em  x");
    EXPECT_EQ(at_third.value, std::nullopt);
    EXPECT_EQ(at_third.pos, 4u);
    EXPECT_TRUE(at_third.plain_failure);
}

TEST(Sequence, PassesTheFailureOfItsElementUp) {
    const auto rule = c::sequence(c::keyword("a"), fails_after_one_byte(false, "inner"));
    // The rule is called directly here because the test needs the failure itself, with its flag
    // and its context. The final position is 2: one byte for the keyword "a" and one read by the
    // failing element.
    Input in{"abc", 0};
    auto reply = rule(in);
    ASSERT_FALSE(reply);
    EXPECT_FALSE(reply.failure().recoverable);
    EXPECT_EQ(reply.failure().value.context, std::vector<ContextEntry>{Label{"inner"}});
    EXPECT_EQ(in.pos, 2u);
}

// ---- ordered choice ---------------------------------------------------------

const auto abcd_as_1 =
    c::map(c::sequence(c::keyword("ab"), c::keyword("cd")), [](auto) { return 1; });

TEST(Choice, SetsThePositionBackBeforeEachAlternative) {
    // The first alternative reads "ab" and then fails at 2, where "cd" does not match. Only
    // because the position returns to 0 can "abx" match and end at 3; tried from 2 it would see
    // "xy" and fail.
    const auto rule = c::choice(abcd_as_1, c::keyword_with_value("abx", 2));
    const auto got = run_rule(rule, "abxy");
    EXPECT_EQ(got.value, 2);
    EXPECT_EQ(got.pos, 3u);
}

TEST(Choice, TakesTheFirstSuccessEvenWhenALaterOneReadsMore) {
    // Order decides, not length. In a choice like this a word that begins with another one has to
    // stand before it, or it can never be reached.
    const auto rule = c::choice(c::keyword_with_value("a", 1), c::keyword_with_value("ab", 2));
    const auto got = run_rule(rule, "ab");
    EXPECT_EQ(got.value, 1);
    EXPECT_EQ(got.pos, 1u);
}

TEST(Choice, WhenAllFailKeepsThePositionOfTheLastAlternative) {
    // The first alternative fails at 0 and the second at 2, after its "ab". The position is set
    // back before an alternative is tried but not after the last one fails, so a caller that wants
    // the start back has to restore it itself.
    const auto rule = c::choice(c::keyword_with_value("zz", 0), abcd_as_1);
    const auto got = run_rule(rule, "abq", 0);
    EXPECT_EQ(got.value, std::nullopt);
    EXPECT_EQ(got.pos, 2u);
    EXPECT_TRUE(got.plain_failure);

    // The last alternative failing without consuming leaves the start, even
    // though an earlier one had got further.
    const auto reversed = c::choice(abcd_as_1, c::keyword_with_value("zz", 0));
    EXPECT_EQ(run_rule(reversed, "abq").pos, 0u);
}

TEST(Choice, KeepsTheFailureValueOfTheLastAlternative) {
    // Both failures are recoverable, so both alternatives run. The context holds "second" alone:
    // failures are replaced, not gathered.
    const auto rule = c::choice(fails_after_one_byte(true, "first"),
                                fails_after_one_byte(true, "second"));
    Input in{"xyz", 0};
    auto reply = rule(in);
    ASSERT_FALSE(reply);
    EXPECT_TRUE(reply.failure().recoverable);
    EXPECT_EQ(reply.failure().value.context, std::vector<ContextEntry>{Label{"second"}});
}

TEST(Choice, EndsAtOnceOnANonRecoverableFailure) {
    // The second alternative would match the "x" at the start and yield 7, so a choice that
    // carried on after the fatal failure would show up here as a success.
    const auto rule = c::choice(fails_after_one_byte(false, "fatal"), c::keyword_with_value("x", 7));
    Input in{"xyz", 0};
    auto reply = rule(in);
    ASSERT_FALSE(reply);
    EXPECT_FALSE(reply.failure().recoverable);
    EXPECT_EQ(reply.failure().value.context, std::vector<ContextEntry>{Label{"fatal"}});
}

// ---- optional element -------------------------------------------------------

TEST(Optional, YieldsTheValueOnSuccess) {
    const auto got = run_rule(c::optional(c::keyword("esta")), "esta sexta");
    ASSERT_TRUE(got.value);
    // There are two layers of optional. The outer one, checked above, says that the rule
    // succeeded; the inner one says whether the element was there.
    EXPECT_EQ(*got.value, std::optional<std::string_view>("esta"));
    EXPECT_EQ(got.pos, 4u);
}

TEST(Optional, SucceedsEmptyAndGivesBackWhatAFailedElementRead) {
    // The sequence reads "esta" up to 4 and then fails for want of a blank. The result is a
    // success with an empty inner value, and the position is back at 0, so the next rule sees the
    // whole word again.
    const auto rule = c::optional(c::sequence(c::keyword("esta"), c::blanks));
    const auto got = run_rule(rule, "estasexta");
    ASSERT_TRUE(got.value);
    EXPECT_EQ(*got.value, std::nullopt);
    EXPECT_EQ(got.pos, 0u);
}

TEST(Optional, PassesANonRecoverableFailureUp) {
    // Only a recoverable failure is turned into an empty success. Swallowing this one would let a
    // rule further out go on as if the element were merely absent.
    const auto rule = c::optional(fails_after_one_byte(false));
    Input in{"abc", 0};
    auto reply = rule(in);
    ASSERT_FALSE(reply);
    EXPECT_FALSE(reply.failure().recoverable);
}

// ---- word tables ------------------------------------------------------------

constexpr c::KeywordRow<int, 3> numbers[] = {
    {1, {"one", "uno"}},
    {11, {"oneself"}},  // never reached: "one" is tried first and wins
    {2, {"two", "tw", "t"}},
};

TEST(WordTable, TakesTheFirstSpellingInTableOrder) {
    // Rows are tried from the top and, within a row, spellings from the left. "twx" misses "two"
    // and takes "tw", ending at 2, while "ta" falls through to "t" and ends at 1, so the longer
    // spellings have to be listed first.
    const auto rule = c::one_of(numbers);
    EXPECT_EQ(run_rule(rule, "oneself").value, 1);
    EXPECT_EQ(run_rule(rule, "oneself").pos, 3u);
    EXPECT_EQ(run_rule(rule, "unos").value, 1);
    EXPECT_EQ(run_rule(rule, "twx").value, 2);
    EXPECT_EQ(run_rule(rule, "twx").pos, 2u);
    EXPECT_EQ(run_rule(rule, "ta").pos, 1u);
}

TEST(WordTable, FailsWithoutConsuming) {
    // Some rows fill fewer than their three places for spellings. An unused place must not match
    // as an empty word, or a text such as "x" would succeed without consuming anything.
    const auto rule = c::one_of(numbers);
    for (const std::string_view text : {"", "x", "on", "ONE"}) {
        SCOPED_TRACE(text);
        const auto got = run_rule(rule, text);
        EXPECT_EQ(got.value, std::nullopt);
        EXPECT_EQ(got.pos, 0u);
        EXPECT_TRUE(got.plain_failure);
    }
}

// Rows whose spellings begin with different bytes, interleaved: whatever the
// table does to find candidates quickly, the first spelling in table order
// that matches must win.
constexpr c::KeywordRow<int, 2> interleaved[] = {
    {1, {"xa", "b"}},
    {2, {"ba", "x"}},
    {3, {"xab", "bab"}},
};

TEST(WordTable, KeepsTableOrderAcrossRowsWithMixedFirstBytes) {
    // For "xab" the rows offer "xa", "x" and "xab", and the first gives 1 at position 2. For "bab"
    // the "b" of the first row beats "ba" and "bab". "xy" gets past the whole first row and takes
    // "x" from the second. Grouping by first byte is sound only if table order is kept inside each
    // group.
    const auto rule = c::one_of(interleaved);
    struct Case {
        std::string_view text;
        int value;
        std::size_t pos;
    };
    for (const Case& t : {Case{"xab", 1, 2}, Case{"bab", 1, 1}, Case{"xy", 2, 1}, Case{"b", 1, 1}}) {
        SCOPED_TRACE(t.text);
        const auto got = run_rule(rule, t.text);
        EXPECT_EQ(got.value, t.value);
        EXPECT_EQ(got.pos, t.pos);
    }
}

// Every locale table against the plain ordered choice it stands for, on
// inputs made to sit at the edges of its tables of first bytes: each spelling
// whole, cut short, followed by other bytes, and with one of its first nine
// bytes changed, at the end of the input and inside a longer one.
template <class T, std::size_t MaxSpellings, std::size_t Rows>
void expect_first_match_in_table_order(const c::KeywordRow<T, MaxSpellings> (&table)[Rows]) {
    const auto rule = c::one_of(table);
    std::vector<std::string> inputs;
    for (const auto& row : table) {
        for (const std::string_view spelling : row.spellings) {
            const std::string word(spelling);
            // The cuts are made by bytes and run from nothing up to the whole word, so some of
            // them end inside a character of several bytes.
            for (std::size_t n = 0; n <= word.size(); ++n) inputs.push_back(word.substr(0, n));
            for (const char* tail : {"x", ".", " feira", "-feira", "\xc3", "aaaaaaaaaaaa"}) inputs.push_back(word + tail);
            for (std::size_t i = 0; i < word.size() && i < 9; ++i) {
                // A replacement may equal the byte already there or turn the word into another
                // table entry. Neither matters, because the expected result is worked out afresh
                // for each input.
                for (const char other : {'a', 'z', '.', '\xa1'}) {
                    std::string changed = word;
                    changed[i] = other;
                    inputs.push_back(changed);
                }
            }
        }
    }
    for (const std::string& input : inputs) {
        std::optional<T> expected;
        std::size_t expected_pos = 0;
        for (const auto& row : table) {
            for (const std::string_view spelling : row.spellings) {
                // The test on `expected` freezes the first hit, so a later spelling cannot replace
                // it even if it is longer. When nothing matches, the value stays empty and the
                // position 0, which is what a failed table lookup must give.
                if (!expected && std::string_view(input).starts_with(spelling)) {
                    expected = row.value;
                    expected_pos = spelling.size();
                }
            }
        }
        SCOPED_TRACE(input);
        // A heap block of just the input's size, so that the sanitizer build
        // sees a read past its end (a short input's head is loaded in pieces).
        const std::unique_ptr<char[]> exact(new char[input.size()]);
        std::copy(input.begin(), input.end(), exact.get());
        // The view carries its own length because the block has no terminating zero byte.
        const auto got = run_rule(rule, std::string_view(exact.get(), input.size()));
        EXPECT_EQ(got.value, expected);
        EXPECT_EQ(got.pos, expected_pos);
    }
}

TEST(WordTable, LocaleTablesAreTheirOrderedChoice) {
    // Value type, spelling limit and number of rows are deduced from the array itself, so a table
    // has to be passed as an array and not as a pointer. A table is compared only if it has a line
    // here.
    expect_first_match_in_table_order(locales::pt_br::weekday_spellings);
    expect_first_match_in_table_order(locales::pt_br::month_names);
    expect_first_match_in_table_order(locales::pt_br::number_words);
    expect_first_match_in_table_order(locales::pt_br::ordinal_words);
    expect_first_match_in_table_order(locales::pt_br::relative_day_words);
}

constexpr std::string_view next_words[] = {"prox.", "prox"};

TEST(KeywordList, YieldsTheFirstKeywordThatMatches) {
    // This form takes a plain list and yields the matched keyword itself instead of a row's value.
    // "prox." stands before "prox" in the list; the other way round, "prox. dom" would match
    // without its point and leave it for the next rule to trip over.
    const auto rule = c::one_of(next_words);
    EXPECT_EQ(run_rule(rule, "prox. dom").value, std::optional<std::string_view>("prox."));
    EXPECT_EQ(run_rule(rule, "prox dom").pos, 4u);
    EXPECT_EQ(run_rule(rule, "pro").value, std::nullopt);
    EXPECT_EQ(run_rule(rule, "pro").pos, 0u);
}

}  // namespace
}  // namespace quandora
