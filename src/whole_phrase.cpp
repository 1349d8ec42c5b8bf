#include "whole_phrase.hpp"

#include <type_traits>

#include "locale_grammar.hpp"
#include "scanning/prefix_set.hpp"

namespace quandora {

// Flattened: the whole grammar entry in one function, as in the scan loop.
[[gnu::flatten]] bool read_whole_phrase(std::string_view input, Locale locale, HumanDateExpr& out) {
    return with_language(locale, [&]<class Language>(std::type_identity<Language>) {
        using Entry = typename Language::Entry;
        Input in{input, 0};
        const scanning::PrefixSet::Kinds kinds = scanning::scalar_tables<Entry::prefixes>.kinds_at(input);
        return kinds != 0 && Entry::read_into(in, kinds, out) && in.at_end();
    });
}

}  // namespace quandora
