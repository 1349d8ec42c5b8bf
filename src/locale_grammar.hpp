// The one place where a Locale value selects its grammar.
#pragma once

#include <type_traits>
#include <utility>

#include "locales/pt_br.hpp"
#include "quandora/locale.hpp"

namespace quandora {

// Calls fn(std::type_identity<Language>{}) with the language of `locale`: its
// grammar entry (Language::Entry, grammar_entry.hpp) and its reader's test of
// the words around a phrase (Language::reads_as_date), so that the caller's
// code is made for that language.
template <class Fn>
decltype(auto) with_language([[maybe_unused]] Locale locale, Fn&& fn) {
    // "pt-BR" is the only locale, so every value selects its language.
    return std::forward<Fn>(fn)(std::type_identity<locales::pt_br::Language>{});
}

// The grammar object of `locale`; grammar objects are stateless, so one is
// made for each call.
inline locales::pt_br::HumanDateParserBrazillianPortugueseParser grammar_for([[maybe_unused]] Locale locale) {
    return {};
}

}  // namespace quandora
