// Arbitrary bytes (valid UTF-8 or not) through parse, scan, extract_all and
// report. The scanner is compared with the plain loop it must be equal to:
// the grammar entry at every character position, itself held to its
// alternatives tried in order, directly, with none of the entry's shortcuts. Each
// way the scanner finds candidates (every search this machine can run, and
// scanning in pieces) must give the same. Word mode is compared with a plain
// loop of its own in the same way, reader mode with word mode, a stream fed
// in pieces, or parts cut at line feeds, with the whole text, and the text
// held as code units of each width, as a str holds it, with its UTF-8.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "code_units.hpp"
#include "fuzz_support.hpp"
#include "locales/pt_br.hpp"
#include "quandora/parse.hpp"
#include "quandora/report.hpp"
#include "quandora/stream.hpp"
#include "report_check.hpp"
#include "scan_in_pieces.hpp"
#include "scan_part.hpp"
#include "scanning/letter_case.hpp"
#include "scanning/scan_loop.hpp"
#include "text_escape.hpp"
#include "text_position.hpp"
#include "words.hpp"

namespace {

using namespace quandora;
namespace pt_br = quandora::locales::pt_br;
using scanning::StartSearch;
constexpr const scanning::PrefixSet& starts = pt_br::Entry::prefixes;

struct Attempt {
    std::optional<HumanDateExpr> expr;
    std::size_t pos;  // after the phrase, or where the last rule stopped
};

// Every failure of this grammar is recoverable and carries nothing.
template <class T>
bool is_plain_failure(const Reply<T>& reply) {
    return reply.failure().recoverable && reply.failure().value.empty();
}

// The grammar entry written out as the ordered choice of its alternatives,
// each rule tried wherever it stands, with no test of its beginnings.
Attempt read_directly(std::string_view text, std::size_t start) {
    Input in{text, start};
    Attempt attempt{std::nullopt, start};
    std::apply(
        [&](const auto&... alternative) {
            // Stops at the first success, as the choice does.
            (([&] {
                 in.pos = start;
                 Reply<HumanDateExpr> reply = std::remove_cvref_t<decltype(alternative)>::read(in);
                 attempt.pos = in.pos;
                 if (reply) attempt.expr = *reply;
                 else FUZZ_CHECK(is_plain_failure(reply));
                 return attempt.expr.has_value();
             }()) ||
             ...);
        },
        pt_br::alternatives);
    return attempt;
}

// The grammar object must agree with the plain choice, position included.
Attempt read_by_entry(std::string_view text, std::size_t start) {
    const pt_br::HumanDateParserBrazillianPortugueseParser grammar;
    Input in{text, start};
    const Reply<HumanDateExpr> reply = grammar.read(in);
    if (reply) return {*reply, in.pos};
    FUZZ_CHECK(is_plain_failure(reply));
    return {std::nullopt, in.pos};
}

bool same(const Attempt& a, const Attempt& b) { return a.expr == b.expr && a.pos == b.pos; }

// How far from either end of the text the entry is held to its alternatives at
// every position. What the entry does at a position depends only on the bytes
// from there on and on how near the end is, so the edges of many short and
// long inputs cover every case, and the middle of a long input adds nothing
// but time. 64 bytes is more than any phrase without long runs of blanks
// takes, so the end edge still holds every phrase cut short by the end.
constexpr std::size_t edge = 64;

// Each alternative begins with a keyword, which reads nothing when it
// does not match, and every keyword begins with a lowercase ASCII letter. So
// where any other byte stands, or at the end, every rule fails where it
// started, and the entry must do the same; running the rules there would only
// repeat that.
bool no_rule_can_begin(std::string_view text, std::size_t pos) {
    return pos >= text.size() || text[pos] < 'a' || text[pos] > 'z';
}

// The entry at `pos`, held to its alternatives tried directly wherever `direct`
// asks for it and a rule can begin.
Attempt read_checked(std::string_view text, std::size_t pos, bool direct) {
    const Attempt attempt = read_by_entry(text, pos);
    if (no_rule_can_begin(text, pos)) {
        FUZZ_CHECK(!attempt.expr && attempt.pos == pos);
    } else if (direct || attempt.expr) {
        FUZZ_CHECK(same(attempt, read_directly(text, pos)));
    }
    return attempt;
}

// The scanner as a plain loop: the grammar entry tried at every character
// position; a phrase is recorded and the scan goes on after it; a failure
// steps one whole character (one byte where not well formed). Near the edges
// of the text, and wherever either finds a phrase, the entry must agree with
// its alternatives tried directly.
std::vector<PhraseMatch> scan_directly(std::string_view text) {
    std::vector<PhraseMatch> found;
    std::size_t pos = 0;
    for (;;) {
        const bool near_edge = pos < edge || text.size() - pos < edge;
        const Attempt attempt = read_checked(text, pos, near_edge);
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

bool word_character_at(std::string_view text, std::size_t pos) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    // An ASCII byte is a whole character.
    if (byte < 0x80) return words::is_word_character(byte);
    return words::is_word_character(fuzz::code_point_at(text, pos));
}

// Word mode as a plain loop over the same steps, each character read by the
// fuzzer's own decoder: the entry is tried where a word character follows a
// character that is not one, and a phrase is kept unless both its last
// character and the one after it are word characters.
std::vector<PhraseMatch> word_scan_directly(std::string_view text) {
    std::vector<PhraseMatch> found;
    bool previous_word = false;
    for (std::size_t pos = 0; pos < text.size();) {
        const bool word = word_character_at(text, pos);
        if (word && !previous_word) {
            const Attempt attempt = read_by_entry(text, pos);
            if (attempt.expr) {
                // A phrase is well-formed text, so it ends where a step does.
                std::size_t last = pos;
                std::size_t after = pos;
                while (after < attempt.pos) {
                    last = after;
                    after += fuzz::character_step(text, after);
                }
                FUZZ_CHECK(after == attempt.pos);
                const bool last_word = word_character_at(text, last);
                if (!(last_word && after < text.size() && word_character_at(text, after))) {
                    found.push_back(PhraseMatch{*attempt.expr, pos, after});
                    previous_word = last_word;
                    pos = after;
                    continue;
                }
            }
        }
        previous_word = word;
        pos += fuzz::character_step(text, pos);
    }
    return found;
}

constexpr std::size_t report_check_limit = 512;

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

    // The report of any text at any offset is the report fuzzer's own work;
    // here it is held to the failures of this grammar on texts up to
    // `report_check_limit` bytes, since a longer line only costs more to copy.
    if (text.size() > report_check_limit) return;
    const std::string shown = report(error);
    FUZZ_CHECK(fuzz::is_valid_utf8(shown));
    const std::string_view detail = fuzz::check_report_layout(shown, text, error.failure_offset);
    FUZZ_CHECK(detail.empty());  // so the report ends with "^\n"
    if (text.find('\n') != std::string_view::npos)
        FUZZ_CHECK(shown.rfind("parse error at line 1, column ", 0) == 0);
}

// Every way of marking phrase starts built for this machine marks at least
// the positions the portable marker, which is exact, marks: checked on every
// whole block of 64 positions of the text, marked directly, and by the short
// form on the text's last positions, fewer than a block, which it must mark
// reading nothing past the text's end.
void check_marks_cover_exact_starts(std::string_view text) {
    using Finder = scanning::StartFinder<starts>;
    const auto searches = scanning::start_searches<starts>();
    constexpr std::size_t chunk_blocks = Finder::max_window_blocks;
    // A marker reads three bytes past its last block.
    const std::size_t blocks = text.size() < Finder::lookahead ? 0 : (text.size() - Finder::lookahead) / 64;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    std::uint64_t exact[chunk_blocks];
    std::uint64_t marks[chunk_blocks];
    for (std::size_t first = 0; first < blocks; first += chunk_blocks) {
        const std::size_t count = std::min(chunk_blocks, blocks - first);
        searches.back().mark(p + 64 * first, count, exact);
        for (const StartSearch& search : searches.first(searches.size() - 1)) {
            search.mark(p + 64 * first, count, marks);
            for (std::size_t b = 0; b < count; ++b) FUZZ_CHECK((marks[b] & exact[b]) == exact[b]);
        }
    }
    if (text.size() <= Finder::lookahead) return;
    const std::size_t last = std::min<std::size_t>(63, text.size() - Finder::lookahead);
    const unsigned char* tail = p + text.size() - Finder::lookahead - last;
    const std::uint64_t exact_tail = searches.back().mark_short(tail, last);
    for (const StartSearch& search : searches.first(searches.size() - 1))
        FUZZ_CHECK((search.mark_short(tail, last) & exact_tail) == exact_tail);
}

// The scan with a marker taken in turn from every one built for this machine,
// marking a window of 1 to 64 blocks so that window edges fall at many places
// of the text, gives what scan gives. Each marker's own part is held to the
// exact one above on every text, so one full scan per text is enough for the
// finder's handling of windows and false marks.
//
// Each marker's search for the next start agrees with the portable one from
// the start of the text and from the end of every phrase, where the scanner
// goes on after one. A search marks one window of 64 positions from where it
// starts, so what it does depends only on the bytes up to there and on how
// near the end is: it is compared on texts up to `search_check_limit` bytes.
constexpr std::size_t search_check_limit = 512;

void check_searches_agree(std::string_view text, const std::vector<PhraseMatch>& found) {
    const auto searches = scanning::start_searches<starts>();
    check_marks_cover_exact_starts(text);

    const StartSearch& search = searches[text.size() % searches.size()];
    const std::size_t window_blocks = 1 + text.size() % scanning::StartFinder<starts>::max_window_blocks;
    std::vector<PhraseMatch> scanned;
    scanning::scan_with<pt_br::Language>(text, ScanMode::Anywhere, search, window_blocks, [&](const PhraseMatch& match) {
        scanned.push_back(match);
        return true;
    });
    FUZZ_CHECK(scanned == found);

    const auto agree_from = [&](std::size_t pos) {
        const std::size_t expected = scanning::find_start<starts>(searches.back(), text, pos);  // the portable one
        FUZZ_CHECK(expected >= pos && expected <= text.size());
        for (const StartSearch& other : searches.first(searches.size() - 1))
            FUZZ_CHECK(scanning::find_start<starts>(other, text, pos) == expected);
    };
    if (text.size() > search_check_limit) return;
    agree_from(0);
    for (const PhraseMatch& match : found) agree_from(match.end);
}

// The scan as a caller converting the text piece by piece would run it, with
// pieces of `piece_size` bytes (grown when a piece cannot be scanned at all).
//
// Each piece is scanned afresh, so what happens at a boundary depends only on
// the bytes of the pieces around it: it is compared on texts up to
// `piece_check_limit` bytes, enough for pieces that double up to a marked
// window of 16 blocks. On a longer text it would only repeat the same cases at
// more boundaries, at the cost of a scan call per few bytes.
constexpr std::size_t piece_check_limit = 1024;

std::vector<PhraseMatch> scan_in_pieces(std::string_view text, std::size_t piece_size) {
    std::vector<PhraseMatch> found;
    std::size_t start = 0;
    std::size_t size = piece_size;
    for (;;) {
        const bool last = start + size >= text.size();
        const std::string_view piece = text.substr(start, size);
        const std::size_t scanned =
            for_each_phrase_in_piece(piece, last, Locale::PtBr, [&](const PhraseMatch& match) {
                FUZZ_CHECK(match.end <= piece.size());
                found.push_back(PhraseMatch{match.expr, start + match.start, start + match.end});
                return true;
            });
        FUZZ_CHECK(scanned <= piece.size());
        if (last) {
            FUZZ_CHECK(scanned == piece.size());
            return found;
        }
        start += scanned;
        size = scanned == 0 ? size * 2 : piece_size;
    }
}

std::vector<PhraseMatch> check_scan(std::string_view text) {
    std::vector<PhraseMatch> found = scan(text, Locale::PtBr);
    FUZZ_CHECK(found == scan_directly(text));
    check_searches_agree(text, found);
    if (text.size() <= piece_check_limit) FUZZ_CHECK(scan_in_pieces(text, 1 + text.size() % 29) == found);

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
    return found;
}

std::vector<PhraseMatch> check_word_scan(std::string_view text) {
    std::vector<PhraseMatch> words = scan(text, Locale::PtBr, ScanOptions{.mode = ScanMode::WholeWords});
    FUZZ_CHECK(words == word_scan_directly(text));
    return words;
}

// Reader mode finds a subset of what word mode finds in the text folded to
// lower case, each phrase at the same place, standing as a reader's word and
// written in lower case, with a capital first letter or in capitals, word by
// word. Scanning in pieces of any size gives the same: each piece is scanned
// afresh, so the boundary cases show on short texts, as for the default scan;
// and so does a piece cut short where the runs after the cut are short, with
// bounds on the runs small enough for short texts to be cut.
// The fold chosen for this processor gives what the portable one gives.
void check_reader_scan(std::string_view text) {
    const std::vector<PhraseMatch> read = scan(text, Locale::PtBr, ScanOptions{.mode = ScanMode::Reader});
    std::string folded(text.size(), '\0');
    scanning::letter_case::fold(text, folded.data());
    std::string folded_portably(text.size(), '\0');
    scanning::letter_case::fold_portable(text, folded_portably.data());
    FUZZ_CHECK(folded == folded_portably);
    const std::vector<PhraseMatch> words = scan(folded, Locale::PtBr, ScanOptions{.mode = ScanMode::WholeWords});
    auto in_words = words.begin();
    for (const PhraseMatch& match : read) {
        in_words = std::find(in_words, words.end(), match);
        FUZZ_CHECK(in_words != words.end());
        FUZZ_CHECK(words::reader_word_starts_at(text, match.start) && words::reader_word_ends_at(text, match.end));
        FUZZ_CHECK(scanning::letter_case::is_written_case(text.substr(match.start, match.end - match.start)));
    }
    if (text.size() > piece_check_limit) return;
    std::vector<PhraseMatch> in_pieces;
    const auto searches = scanning::start_searches<starts>();
    scanning::scan_reading<pt_br::Language>(
        text, 0, text.size(), text.size(), searches[text.size() % searches.size()], 1 + text.size() % 64,
        [&](const PhraseMatch& match) {
            in_pieces.push_back(match);
            return true;
        },
        1 + text.size() % 29, 1 + text.size() % 7);
    FUZZ_CHECK(in_pieces == read);
}

// The short word next to each position is what the full walks find there,
// folded, where the gap is blanks and the word short enough, and none
// elsewhere: for every length a reader's list can have.
std::string short_word_directly(const words::Neighbour& n, std::size_t longest) {
    const bool blanks = !n.gap.empty() && n.gap.find_first_not_of(" \t") == std::string_view::npos;
    if (n.word.empty() || !blanks || n.word.size() > longest) return {};
    std::string lower(n.word.size(), '\0');
    scanning::letter_case::fold_portable(n.word, lower.data());
    return lower;
}

void check_short_words(std::string_view text) {
    if (text.size() > piece_check_limit) return;
    for (std::size_t pos = 0; pos <= text.size(); ++pos) {
        for (const std::size_t longest : {1, 2, 4, 7, 13}) {
            FUZZ_CHECK(words::short_word_before(text, pos, longest).lower() ==
                       short_word_directly(words::word_before(text, pos), longest));
            FUZZ_CHECK(words::short_word_after(text, pos, longest).lower() ==
                       short_word_directly(words::word_after(text, pos), longest));
        }
    }
}

// A PhraseStream fed the text in pieces gives the phrases of the whole text,
// in each mode. What happens at a cut depends only on the bytes around it, so
// short texts cut at many places show every case.
void check_streams(std::string_view text) {
    if (text.size() > piece_check_limit) return;
    const std::size_t piece_size = 1 + text.size() % 13;
    for (const ScanMode mode : {ScanMode::Anywhere, ScanMode::WholeWords, ScanMode::Reader}) {
        PhraseStream stream(Locale::PtBr, {.mode = mode});
        std::vector<PhraseMatch> streamed;
        const auto keep = [&](const PhraseMatch& match) {
            streamed.push_back(match);
            return true;
        };
        for (std::size_t at = 0; at < text.size(); at += piece_size) FUZZ_CHECK(stream.feed(text.substr(at, piece_size), keep));
        FUZZ_CHECK(stream.finish(keep));
        FUZZ_CHECK(streamed == scan(text, Locale::PtBr, ScanOptions{.mode = mode}));
    }
}

// A text cut short of its end, before bytes that hold no run of blanks or
// digits as long as a bound, scans up to the cut reading nothing past that
// end, and then on from where that scan stopped, exactly as the whole: in
// each mode, with bounds small enough for short texts to be cut, at a few
// places each.
void check_cuts_short(std::string_view text) {
    if (text.size() > piece_check_limit) return;
    const std::size_t run_bound = 1 + text.size() % 23;
    const std::size_t margin = scanning::cut_margin<pt_br::Language>(run_bound);
    const StartSearch& search = scanning::fastest_search<starts>();
    for (const ScanMode mode : {ScanMode::Anywhere, ScanMode::WholeWords, ScanMode::Reader}) {
        const std::vector<PhraseMatch> whole = scan(text, Locale::PtBr, ScanOptions{.mode = mode});
        for (std::size_t end = margin + text.size() % 7; end < text.size(); end += 1 + text.size() / 5) {
            if (!scanning::may_cut_before_last<pt_br::Language>(text.substr(0, end), margin, run_bound)) continue;
            std::vector<PhraseMatch> found;
            const auto keep = [&](const PhraseMatch& match) {
                found.push_back(match);
                return true;
            };
            const std::size_t next = scanning::scan_part_until<pt_br::Language>(text, 0, end, end - margin, mode,
                                                                                search, 64, keep);
            FUZZ_CHECK(next != scanning::scan_stopped && next >= end - margin && next <= end);
            scanning::scan_part<pt_br::Language>(text, next, text.size(), mode, search, 64, keep);
            FUZZ_CHECK(found == whole);
        }
    }
}

// ---- text held as code units -------------------------------------------------

// A str holds code points, one per unit of one, two or four bytes, and the
// Python module scans the UTF-8 of them, converted a piece at a time. The
// code points are the fuzzer's own reading of the text (an ill-formed
// subpart reads as U+FFFD, since a str holds only characters), and their
// UTF-8 its own encoding of them.
struct CodePoints {
    std::vector<char32_t> points;
    std::string utf8;
};

CodePoints code_points_of(std::string_view text) {
    CodePoints read;
    for (std::size_t pos = 0; pos < text.size(); pos += fuzz::character_step(text, pos)) {
        read.points.push_back(fuzz::code_point_at(text, pos));
        fuzz::append_utf8(read.utf8, read.points.back());
    }
    return read;
}

// Every encoder gives the UTF-8 of the units, or reports a surrogate among
// them, writing only within the room it is given: exactly that room is
// allocated, so that AddressSanitizer sees a byte written past it.
template <code_units::CodeUnit Unit>
void check_encoders(const std::vector<Unit>& units) {
    std::string expected;
    bool surrogate = false;
    for (const Unit unit : units) {
        surrogate = surrogate || fuzz::is_surrogate(unit);
        if (!surrogate) fuzz::append_utf8(expected, unit);
    }
    FUZZ_CHECK(code_units::has_surrogate(units.data(), units.size()) == surrogate);
    for (const auto& encoder : code_units::encoders<Unit>()) {
        std::vector<char> out(units.size() * code_units::max_utf8_bytes<Unit>);
        const std::size_t written = encoder.encode(units.data(), units.size(), out.data());
        if (surrogate) {
            FUZZ_CHECK(written == code_units::surrogate_found);
        } else {
            FUZZ_CHECK(written <= out.size());
            FUZZ_CHECK(std::string_view(out.data(), written) == expected);
        }
    }
}

template <code_units::CodeUnit Unit>
std::vector<PhraseMatch> scan_units(const std::vector<Unit>& units, std::size_t piece_size, UnitsScan expected_end) {
    std::vector<PhraseMatch> found;
    const UnitsScan end = for_each_phrase_in_units(
        std::span<const Unit>(units), Locale::PtBr,
        [&](const PhraseMatch& match) {
            found.push_back(match);
            return true;
        },
        piece_size);
    FUZZ_CHECK(end == expected_end);
    return found;
}

// The units scanned in pieces, of the module's size and of a few bytes (the
// boundary cases show on short texts, as for the scan of UTF-8 in pieces),
// give the phrases of their UTF-8, spans in its bytes. A surrogate in place
// of one unit ends the scan, and what was found before it is what the text
// without it holds there.
template <code_units::CodeUnit Unit>
void check_units(const CodePoints& text, const std::vector<PhraseMatch>& found) {
    const std::vector<Unit> units(text.points.begin(), text.points.end());
    check_encoders(units);
    FUZZ_CHECK(scan_units(units, units_piece_size, UnitsScan::Finished) == found);
    if (text.utf8.size() > piece_check_limit) return;
    const std::size_t piece_size = 1 + text.utf8.size() % 29;
    FUZZ_CHECK(scan_units(units, piece_size, UnitsScan::Finished) == found);
    if constexpr (sizeof(Unit) > 1) {
        if (units.empty()) return;
        std::vector<Unit> with_surrogate = units;
        with_surrogate[text.utf8.size() % units.size()] = static_cast<Unit>(0xD800 + text.utf8.size() % 0x800);
        const std::vector<PhraseMatch> before = scan_units(with_surrogate, piece_size, UnitsScan::FoundSurrogate);
        FUZZ_CHECK(before.size() <= found.size() && std::equal(before.begin(), before.end(), found.begin()));
    }
}

void check_code_units(std::string_view text, bool valid, const std::vector<PhraseMatch>& found) {
    const CodePoints read = code_points_of(text);
    const std::vector<PhraseMatch> expected = valid ? found : scan(read.utf8, Locale::PtBr);
    const char32_t widest = read.points.empty() ? 0 : *std::max_element(read.points.begin(), read.points.end());
    if (widest < 0x100) check_units<std::uint8_t>(read, expected);
    if (widest < 0x10000) check_units<std::uint16_t>(read, expected);
    check_units<std::uint32_t>(read, expected);
    // Units that no text gives, surrogates among them: the bytes two at a time.
    std::vector<std::uint16_t> pairs;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        pairs.push_back(static_cast<std::uint16_t>(static_cast<unsigned char>(text[i]) << 8 |
                                                   static_cast<unsigned char>(text[i + 1])));
    check_encoders(pairs);
}

// The text cut just after each line feed, each part scanned apart with only
// context_bytes() of the text on either side in view, gives the phrases of
// the whole text, in each mode: what the command's threads rely on.
void check_parts(std::string_view text) {
    if (text.size() > piece_check_limit) return;
    for (const ScanMode mode : {ScanMode::Anywhere, ScanMode::WholeWords, ScanMode::Reader}) {
        const std::size_t context = context_bytes(Locale::PtBr, mode);
        std::vector<PhraseMatch> in_parts;
        for (std::size_t begin = 0; begin < text.size();) {
            const std::size_t line_feed = text.find('\n', begin);
            const std::size_t end = line_feed == std::string_view::npos ? text.size() : line_feed + 1;
            const std::size_t from = begin > context ? begin - context : 0;
            const std::string window(text.substr(from, end + context - from));
            FUZZ_CHECK(for_each_phrase_in_part(window, begin - from, end - from, Locale::PtBr,
                                               ScanOptions{.mode = mode}, [&](const PhraseMatch& match) {
                                                   in_parts.push_back({match.expr, from + match.start,
                                                                       from + match.end});
                                                   return true;
                                               }));
            begin = end;
        }
        FUZZ_CHECK(in_parts == scan(text, Locale::PtBr, ScanOptions{.mode = mode}));
    }
}

// The command's line and column of each phrase, counted from the last one
// on (in blocks where the text between allows), are those of the whole text
// before it.
void check_positions(std::string_view text, const std::vector<PhraseMatch>& found) {
    text_position::LineColumnCounter counter(text);
    for (const PhraseMatch& match : found) {
        const text_position::Line line = text_position::line_of(text, match.start);
        const text_position::LineColumn got = counter.at(match.start);
        FUZZ_CHECK(got.line == line.number);
        FUZZ_CHECK(got.column == text_position::count_characters(text.substr(line.start, match.start - line.start)) + 1);
    }
}

// The command's JSON string of any bytes, which takes plain runs eight bytes
// at a time, is the one a character at a time gives: ill-formed sequences
// replaced, quotes, backslashes and controls escaped, the rest as it stands;
// and it stays within its room.
std::string json_string_directly(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out = "\"";
    for (std::size_t pos = 0; pos < text.size();) {
        const utf8::SequenceInfo info = utf8::inspect(text, pos);
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (!info.complete) {
            out += "\xef\xbf\xbd";
        } else if (byte == '"' || byte == '\\') {
            out += '\\';
            out += static_cast<char>(byte);
        } else if (byte == '\n') {
            out += "\\n";
        } else if (byte == '\r') {
            out += "\\r";
        } else if (byte == '\t') {
            out += "\\t";
        } else if (byte < 0x20) {
            out += "\\u00";
            out += hex[byte >> 4];
            out += hex[byte & 0xF];
        } else {
            out += text.substr(pos, info.length);
        }
        pos += info.length;
    }
    return out + '"';
}

void check_json_string(std::string_view text) {
    std::string room(cli::json_string_room(text.size()), '\0');
    const char* end = cli::put_json_string(room.data(), text);
    FUZZ_CHECK(end <= room.data() + room.size());
    FUZZ_CHECK(std::string_view(room.data(), static_cast<std::size_t>(end - room.data())) == json_string_directly(text));
}

bool same_expressions(const std::vector<HumanDateExpr>& extracted,
                      const std::vector<PhraseMatch>& found) {
    return std::equal(extracted.begin(), extracted.end(), found.begin(), found.end(),
                      [](const HumanDateExpr& expr, const PhraseMatch& match) {
                          return expr == match.expr;
                      });
}

// The other entry points collect what the same scans give: extract_all the
// expressions of scan, in both modes, and for_each_phrase the matches of scan
// one by one. Each only collects a stream, the same for a short text as for a
// long one, so they are compared on texts up to this length, which keeps the
// extra scans cheap.
constexpr std::size_t collector_check_limit = 512;

void check_collectors(std::string_view text, const std::vector<PhraseMatch>& found,
                      const std::vector<PhraseMatch>& words) {
    std::vector<PhraseMatch> streamed;
    for_each_phrase(text, Locale::PtBr, [&](const PhraseMatch& match) {
        streamed.push_back(match);
        return true;
    });
    FUZZ_CHECK(streamed == found);
    FUZZ_CHECK(same_expressions(extract_all(text, Locale::PtBr), found));
    const ScanOptions whole_words{.mode = ScanMode::WholeWords};
    FUZZ_CHECK(same_expressions(extract_all(text, Locale::PtBr, whole_words), words));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const bool valid = fuzz::is_valid_utf8(text);
    check_parse(text, valid);
    const std::vector<PhraseMatch> found = check_scan(text);
    check_positions(text, found);
    const std::vector<PhraseMatch> words = check_word_scan(text);
    if (text.size() <= collector_check_limit) check_collectors(text, found, words);
    check_reader_scan(text);
    check_short_words(text);
    check_streams(text);
    check_cuts_short(text);
    check_code_units(text, valid, found);
    check_parts(text);
    check_json_string(text);
    return 0;
}
