// A grammar entry made from data: a locale lists its alternatives, in the
// order they are tried, and everything the scanner needs is derived from that
// one list.
//
// Each alternative is a rule, the expression its value becomes, and the
// four-byte beginnings its phrases can have (a PrefixSet built from the
// keyword tables its first word comes from, and from what may follow a first
// word shorter than four bytes). From the list come:
//
//   prefixes       every beginning, tagged with the alternatives that can
//                  begin with it: bit i stands for the i-th alternative;
//   phrase_bytes   every byte some rule can read;
//   read_at        the ordered choice at a position whose tags are known,
//                  trying only the tagged alternatives;
//   read           the ordered choice at any position.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "combinators.hpp"
#include "grammar.hpp"
#include "quandora/expr.hpp"
#include "scanning/prefix_set.hpp"

namespace quandora::grammar {

using scanning::PrefixSet;

// How an alternative's attempt ended: a failure for good ends the ordered
// choice, as a failure that cannot be recovered from does.
enum class Attempt { Read, Failed, FailedForGood };

template <const auto& Rule, class ToExpr>
struct Alternative {
    std::string_view name;
    ToExpr to_expr;
    PrefixSet first_words;

    // The rule, its value made an expression. Static, and the conversion a
    // stateless function object, so that reading touches no data of the list.
    [[gnu::always_inline]] static Reply<HumanDateExpr> read(Input& in) {
        auto reply = Rule(in);
        if (!reply) return combinators::failed<HumanDateExpr>(std::move(reply));
        return ToExpr{}(std::move(*reply));
    }
    // The same, the expression built in `out` itself; see read_into below.
    [[gnu::always_inline]] static Attempt read_into(Input& in, HumanDateExpr& out) {
        auto reply = Rule(in);
        if (!reply) return combinators::recoverable(reply) ? Attempt::Failed : Attempt::FailedForGood;
        ToExpr::emplace(out, *reply);
        return Attempt::Read;
    }
    constexpr void add_bytes(combinators::ByteSet& set) const { combinators::add_bytes_of(Rule, set); }
    constexpr combinators::Reach reach() const { return combinators::reach_of(Rule); }
};

// `Rule` is named rather than copied, so that its tables exist once.
template <const auto& Rule, class ToExpr>
constexpr Alternative<Rule, ToExpr> alternative(std::string_view name, ToExpr to_expr, PrefixSet first_words) {
    return {name, to_expr, first_words};
}

// Wraps a rule's value into the expression variant V, as a new expression or
// in place of an existing one.
template <class V>
struct AsExpr {
    template <class Value>
    HumanDateExpr operator()(const Value& value) const {
        return V{value};
    }
    template <class Value>
    [[gnu::always_inline]] static void emplace(HumanDateExpr& out, const Value& value) {
        out.template emplace<V>(V{value});
    }
};
template <class V>
inline constexpr AsExpr<V> as_expr{};

// Whether every member of `part` is a member of `whole` tagged with `kinds`.
constexpr bool tags_every_member(const PrefixSet& whole, const PrefixSet& part, PrefixSet::Kinds kinds) {
    for (std::size_t i = 0; i < part.head_count(); ++i) {
        const PrefixSet::Head& head = part.head(i);
        for (unsigned b = 0; b < 256; ++b) {
            if (!head.fourth[b]) continue;
            const char text[] = {static_cast<char>(head.bytes[0]), static_cast<char>(head.bytes[1]),
                                 static_cast<char>(head.bytes[2]), static_cast<char>(b)};
            if ((whole.kinds_at(std::string_view(text, 4)) & kinds) != kinds) return false;
        }
    }
    return true;
}

// `Alternatives` is a std::tuple of Alternative, in the order of the entry.
template <const auto& Alternatives>
struct GrammarEntry {
    using List = std::remove_cvref_t<decltype(Alternatives)>;
    static constexpr std::size_t count = std::tuple_size_v<List>;
    static_assert(count >= 1 && count <= 8 * sizeof(PrefixSet::Kinds), "one tag bit per alternative");

    template <std::size_t I>
    static constexpr PrefixSet::Kinds tag = PrefixSet::Kinds(1u << I);

    static constexpr PrefixSet prefixes = [] {
        PrefixSet set;
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (set.add(std::get<I>(Alternatives).first_words, tag<I>), ...);
        }(std::make_index_sequence<count>{});
        return set;
    }();

    // The scanner jumps to the starts a search gives; an ASCII byte is never
    // inside a multi-byte character, so every such start is a position the
    // character-by-character loop visits too.
    static_assert(prefixes.begins_only_with_ascii());

    // Every beginning of every alternative is tagged with that alternative's
    // bit; the tags are what read_at uses to pass alternatives over, so a
    // beginning left out would be a phrase the scanner never finds.
    static_assert([]<std::size_t... I>(std::index_sequence<I...>) {
        return (tags_every_member(prefixes, std::get<I>(Alternatives).first_words, tag<I>) && ...);
    }(std::make_index_sequence<count>{}));

    // Every byte that some rule can read as part of a phrase. A phrase never
    // holds any other byte, and no rule looks past the first such byte it meets.
    static constexpr combinators::ByteSet phrase_bytes = [] {
        combinators::ByteSet set;
        std::apply([&](const auto&... alternative) { (alternative.add_bytes(set), ...); }, Alternatives);
        return set;
    }();

    // How far past its start a read of any alternative can look.
    static constexpr combinators::Reach reach = [] {
        return std::apply(
            [](const auto&... alternative) {
                combinators::Reach all;
                ((all = either(all, alternative.reach())), ...);
                return all;
            },
            Alternatives);
    }();

    // The ordered choice at a position that begins a member of `prefixes`
    // with tags `kinds`. An alternative whose tag is clear cannot succeed
    // there and is passed over. It would fail where it started, while the
    // rule itself might have stopped later (after an "em" with no blank
    // behind it), but the choice sets the position back before the next
    // alternative, so only the last one's stopping place counts; for that
    // one the two agree when its first element is a keyword list.
    //
    // Forced inline into the scan loops, which have just found the tags, and
    // into read().
    [[gnu::always_inline]] static Reply<HumanDateExpr> read_at(Input& in, PrefixSet::Kinds kinds) {
        return first_phrase<0>(in, in.pos, kinds);
    }

    // read_at for the scan loops, which want only the phrase and where it
    // ends: the expression is built in `out`, field by field, where the loop
    // hands it on. Returned through a Reply, it would be written in pieces
    // and then copied whole, twice, on the way; a copy read right after
    // narrower writes to the same bytes waits for them to reach the cache,
    // which costs a phrase-dense text more than the grammar itself.
    [[gnu::always_inline]] static bool read_into(Input& in, PrefixSet::Kinds kinds, HumanDateExpr& out) {
        return first_phrase_into<0>(in, in.pos, kinds, out);
    }

    // The ordered choice at any position. Where no phrase can begin, which is
    // most places in a text, it answers at once, without the frame of the
    // whole flattened choice, whose passes would all come to the same.
    static Reply<HumanDateExpr> read(Input& in) {
        const PrefixSet::Kinds kinds = kinds_at(in);
        if (kinds == 0) return PlainFailure{};
        return read_flattened(in, kinds);
    }

    // The same, built in `out` as read_into above does.
    [[gnu::always_inline]] static bool read_into(Input& in, HumanDateExpr& out) {
        const PrefixSet::Kinds kinds = kinds_at(in);
        return kinds != 0 && read_into(in, kinds, out);
    }

private:
    // The kinds of phrase that can begin at in.pos.
    static PrefixSet::Kinds kinds_at(const Input& in) { return scanning::scalar_tables<prefixes>.kinds_at(in.rest()); }

    template <std::size_t I>
    [[gnu::always_inline]] static Reply<HumanDateExpr> first_phrase(Input& in, std::size_t start,
                                                                    PrefixSet::Kinds kinds) {
        constexpr bool last = I + 1 == count;
        if (kinds & tag<I>) {
            Reply<HumanDateExpr> reply = std::tuple_element_t<I, List>::read(in);
            if (reply || !combinators::recoverable(reply) || last) return reply;
            in.pos = start;
        }
        if constexpr (last) {
            return PlainFailure{};
        } else {
            return first_phrase<I + 1>(in, start, kinds);
        }
    }

    template <std::size_t I>
    [[gnu::always_inline]] static bool first_phrase_into(Input& in, std::size_t start, PrefixSet::Kinds kinds,
                                                         HumanDateExpr& out) {
        constexpr bool last = I + 1 == count;
        if (kinds & tag<I>) {
            const Attempt attempt = std::tuple_element_t<I, List>::read_into(in, out);
            if (attempt != Attempt::Failed || last) return attempt == Attempt::Read;
            in.pos = start;
        }
        if constexpr (last) {
            return false;
        } else {
            return first_phrase_into<I + 1>(in, start, kinds, out);
        }
    }

    [[gnu::flatten, gnu::noinline]] static Reply<HumanDateExpr> read_flattened(Input& in, PrefixSet::Kinds kinds) {
        return read_at(in, kinds);
    }
};

}  // namespace quandora::grammar
