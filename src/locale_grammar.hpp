// The one place where a Locale value selects its grammar.
#pragma once

#include <type_traits>
#include <utility>

#include "locales/pt_br.hpp"
#include "quandora/locale.hpp"

namespace quandora {

// Calls fn(std::type_identity<Entry>{}) with the grammar entry of `locale`
// (grammar_entry.hpp), so that the caller's code is made for that grammar.
template <class Fn>
decltype(auto) with_grammar_entry([[maybe_unused]] Locale locale, Fn&& fn) {
    // "pt-BR" is the only locale, so every value selects its grammar.
    return std::forward<Fn>(fn)(std::type_identity<locales::pt_br::Entry>{});
}

// The grammar object of `locale`; grammar objects are stateless, so one is
// made for each call.
inline locales::pt_br::HumanDateParserBrazillianPortugueseParser grammar_for([[maybe_unused]] Locale locale) {
    return {};
}

}  // namespace quandora
